// What the bookmark cover renderers ask the selector: a group's cover, its size and title.
#include "Frontend/BookmarkSelectorGadget.h"

// Answers cover queries from the state EntryState gives. Covers and sizes are written on kReady
// alone, so in other states the caller's variables keep their old values and the returned state
// has to be checked first. The float size goes through the unsigned overload, and the title is
// null unless the entry is ready and its text is not empty.
int BookmarkSelectorGadget::GetBookmarkMediaItem(int group, TexturePtr* cover) const {
    BookmarkCoverSource::Entry* entry = nullptr;
    const int state = EntryState(group, &entry);
    if (state == kReady && cover) *cover = entry->cover;
    return state;
}

int BookmarkSelectorGadget::GetBookmarkMediaItemSize(int group, float& width, float& height) const {
    unsigned w = 0, h = 0;
    const int state = GetBookmarkMediaItemSize(group, w, h);
    if (state == kReady) {
        width = float(w);
        height = float(h);
    }
    return state;
}

int BookmarkSelectorGadget::GetBookmarkMediaItemSize(int group, unsigned& width,
                                                     unsigned& height) const {
    BookmarkCoverSource::Entry* entry = nullptr;
    const int state = EntryState(group, &entry);
    if (state == kReady) {
        width = entry->width;
        height = entry->height;
    }
    return state;
}

const char* BookmarkSelectorGadget::GetBookmarkTitle(int group) const {
    BookmarkCoverSource::Entry* entry = nullptr;
    return EntryState(group, &entry) == kReady && entry->title[0] ? entry->title : nullptr;
}
