// The application's services as the renderers see them when no application runs: an empty
// library, no banners and no bookmarks (locales and options are the front-end manager's own).
#include "Ui/FrontendServices.h"

unsigned int MetadataInfo::GetThumbImageWidth(char const*) const {
    return 0;
}
unsigned int MetadataInfo::GetThumbImageHeight(char const*) const {
    return 0;
}
int MediaLoadedSet::GetNumFilteredItems() const {
    return 0;
}
int MediaLoadedSet::GetItem(int, MetadataInfo const**, FwStd::IntrusivePtr<Texture>*) {
    return 0;
}
int MediaLoadedSet::GetDisplayItem(bool, int, char const**, FwStd::IntrusivePtr<Texture>*,
                                   unsigned int&) {
    return 0;
}
FwStd::IntrusivePtr<Texture> NetworkImageLoader::GetImage(unsigned int, int, int, bool) {
    return FwStd::IntrusivePtr<Texture>();
}
int MediaLoadedSet::GetFilterItemCount(unsigned int) {
    return -2;
}
int MediaLoadedSet::GetMediaState() const {
    return 1;
}
int MediaLoadedSet::GetFilterType() const {
    return 0;
}
int MediaLoadedSet::GetFilterKeyElement() const {
    return -2;
}
bool MetadataInfo::GetElementLocalised(int, String&, int, bool*) const {
    return false;
}
char const* MetadataInfo::GetElementData(int, int) const {
    return nullptr;
}
void MetadataInfo::MakeDisplayName(String&) const {}
int MetadataInfo::GetCreditCount() const {
    return 0;
}
DateTime const* MetadataInfo::GetFirstPublicationDate() const {
    return nullptr;
}
bool MetadataInfo::IsCleared() const {
    return true;
}
Bookmark const* BookmarkManager::GetBookmark(int, int) const {
    return nullptr;
}
