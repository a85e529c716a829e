// The application's services as the renderers see them when no application runs: no banners and
// no bookmarks (locales, options and the empty library are the application's own).
#include "Ui/FrontendServices.h"

FwStd::IntrusivePtr<Texture> NetworkImageLoader::GetImage(unsigned int, int, int, bool) {
    return FwStd::IntrusivePtr<Texture>();
}
Bookmark const* BookmarkManager::GetBookmark(int, int) const {
    return nullptr;
}
