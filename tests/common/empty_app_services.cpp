// The application's services as the renderers see them when no application runs: an empty
// library (locales, options, bookmarks and banners are the application's own).
#include "Ui/FrontendServices.h"

// Fixed answers that let code using the library's metadata and media set link and run without
// either behind it. No method reads its object or its arguments, so results never vary with the
// index, filter or element asked for.
unsigned int MetadataInfo::GetThumbImageWidth(char const*) const {
    return 0;
}
unsigned int MetadataInfo::GetThumbImageHeight(char const*) const {
    return 0;
}
int MediaLoadedSet::GetNumFilteredItems() const {
    return 0;
}
// Returns 0 without writing either output pointer, so the caller's variables keep what they held.
int MediaLoadedSet::GetItem(int, MetadataInfo const**, FwStd::IntrusivePtr<Texture>*) {
    return 0;
}
int MediaLoadedSet::GetDisplayItem(bool, int, char const**, FwStd::IntrusivePtr<Texture>*,
                                   unsigned int&) {
    return 0;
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
// Leaves the string as the caller passed it, rather than clearing it.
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
