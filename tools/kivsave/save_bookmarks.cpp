// Writes the bookmark file's fixed layout from records.
#include "save_bookmarks.h"

#include <algorithm>
#include <cstring>

namespace kivsave {

namespace {

// Lays the bookmark file out in a zeroed buffer of fixed size, so a field that is not written
// reads as 0 and a text shorter than its field ends in NUL. BuildBookmarks fills the 200 slots
// from the records and clears the rest, then writes the count and one more cleared record. The Put
// helpers do no bounds checks and rely on the offsets lying within the buffer.
void Put(Bytes& out, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[offset + i] = uint8_t(value >> (8 * i));
}

void PutText(Bytes& out, size_t offset, const std::string& text, size_t width) {
    std::memcpy(out.data() + offset, text.data(), std::min(text.size(), width));
}

void PutCleared(Bytes& out, size_t offset) {
    Put(out, offset + 680, uint32_t(-1));
    Put(out, offset + 708 + 44, 0);  // the position's height stays 0 in a cleared record
}

}  // namespace

Bytes BuildBookmarks(const std::vector<BookmarkRecord>& records, uint32_t versionBits,
                     int64_t count, const std::string& magic) {
    Bytes out(kBookmarkFileSize, 0);
    PutText(out, 0, magic, 4);
    Put(out, 4, versionBits);
    // The slots end at 8 + 200 * 768 = 153,608, which is kBookmarkCountOffset. Records past the
    // 200th are dropped, though the default count still includes them.
    for (size_t i = 0; i < 200; ++i) {
        const size_t at = 8 + i * kBookmarkSize;
        if (i >= records.size()) {
            PutCleared(out, at);
            continue;
        }
        const BookmarkRecord& record = records[i];
        PutText(out, at, record.path, 600);
        PutText(out, at + 600, record.archiveName, 80);
        Put(out, at + 680, uint32_t(record.format));
        // The key covers at most 599 bytes, so for a path that fills all 600 the last byte is
        // stored but not hashed.
        Put(out, at + 684, KeyOf(record.path.substr(0, std::min<size_t>(record.path.size(), 599))));
        Put(out, at + 708 + 4, record.spreadIndex);
        Put(out, at + 708 + 12, record.firstPage);
        Put(out, at + 708 + 16, record.pageCount);
        Put(out, at + 760, record.firstPage);
        Put(out, at + 764, record.pageCount);
    }
    // Any negative count means the records' number; an explicit 0 is written as 0.
    Put(out, kBookmarkCountOffset, uint32_t(count < 0 ? int64_t(records.size()) : count));
    PutCleared(out, kBookmarkCountOffset + 12);
    return out;
}

}  // namespace kivsave
