// Byte images of the bookmark file "BKMKDATA.DAT" for tests and fuzz seeds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "save_images.h"

namespace kivsave {

constexpr size_t kBookmarkSize = 768;
constexpr size_t kBookmarkFileSize = 154388;
constexpr size_t kBookmarkCountOffset = 153608;
constexpr uint32_t kBookmarkVersion07 = 0x3F333333;  // the float 0.7

struct BookmarkRecord {
    std::string path;         // written as given, cut to 600 bytes; no NUL when it fills them
    std::string archiveName;  // the same within 80 bytes
    int32_t format = 1;
    uint32_t spreadIndex = 0;
    uint32_t firstPage = 0;
    uint32_t pageCount = 1;
};

// The magic, the version bits, the records from the first (their keys computed from the
// paths), `count` (the records' number unless given), the last access and a cleared
// last-viewed record.
Bytes BuildBookmarks(const std::vector<BookmarkRecord>& records,
                     uint32_t versionBits = kBookmarkVersion07, int64_t count = -1,
                     const std::string& magic = "BKMK");

}  // namespace kivsave
