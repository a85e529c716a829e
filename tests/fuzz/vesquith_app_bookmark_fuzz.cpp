// Fuzz target of the bookmark file: any bytes as "BKMKDATA.DAT" handed to the load callback,
// then every query of the list and an add and removal on what was loaded. Built by the
// application's fuzz script as one unit with the bookmark manager and the engine calls it
// makes beyond the application's stand-ins.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "App/BookmarkManager.cpp"
#include "Fp/FwMem.h"

bool Reader::GetCurrentPosition(MediaPosition&) const {
    return false;
}
void Reader::GetCurrentPositionPageInfo(bool&, unsigned&, unsigned&) const {}
FileManager::Type FileManager::Current() {
    return Type(-1);
}
bool FileManager::FileExistsFs(Type, const char*) {
    return false;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!FwMem::ms_isInitialised) FwMem::Initialise(&FwMem::ms_defaultMemConfig, false);
    BookmarkManager manager;
    manager.SetSduData(nullptr, ResourcePtr(), ResourcePtr());
    // The file as the save-data layer delivers it: the bytes it read into the block, and the
    // size only when the whole file had exactly the block's size.
    std::memcpy(const_cast<BookmarkManager::Data*>(manager.GetData()), data,
                std::min<size_t>(size, BookmarkManager::kDataSize));
    BookmarkManager::LoadCb(size == BookmarkManager::kDataSize ? int(size) : 0,
                            reinterpret_cast<intptr_t>(&manager));
    manager.Update();

    const int groups = manager.TrawlBookmarks(-1);
    for (int sorted = 0; sorted < 2; ++sorted) {
        manager.SetSortByPosition(sorted != 0);
        for (int m = -1; m <= groups; ++m) {
            manager.TrawlBookmarks(m);
            const int count = manager.GetNumBookmarksForMediaItem(m);
            for (int k = -1; k <= count; ++k) {
                if (const Bookmark* bookmark = manager.GetBookmark(m, k)) {
                    if (strnlen(bookmark->path, Bookmark::kPathSize) == Bookmark::kPathSize ||
                        strnlen(bookmark->archiveName, Bookmark::kArchiveNameSize) ==
                            Bookmark::kArchiveNameSize)
                        __builtin_trap();  // a text without its end
                    manager.BookmarkExistsForMediaItem(bookmark->mediaKey);
                }
                manager.GetOrderedBookmark(m, k);
            }
        }
    }
    int last = 0;
    manager.GetLastAccessed(&last);
    manager.HasLastViewed("comics");
    Bookmark bookmark;
    MediaPosition position;
    position.ClearData();
    bookmark.Init("comics/fuzz", "fuzz.lodex", 1, 0, 0, position, false, 0, 1);
    const int media = manager.Add(bookmark);
    if (media >= 0) manager.RemoveBookmark(media, 0);
    manager.RemoveBookmark(manager.GetCount() - 1);
    return 0;
}
