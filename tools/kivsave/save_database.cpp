// Media database and reading-list images, laid out byte for byte.
#include "save_database.h"

#include <algorithm>
#include <cstring>

namespace kivsave {

namespace {

// Builds database and reading-list images by writing fields at fixed offsets into zeroed buffers,
// where the zeros serve as terminators and padding. BuildDatabase writes the header and passes
// each record to PutRecord, which uses PutField for the two texts that carry a name key.
// BuildListBlocks divides a long list and leaves each block's bytes to BuildListBlock; both
// measure an entry as the name plus 5 bytes against the same limit, so their cuts agree.
constexpr size_t kSeriesOffset = 152, kPublisherOffset = 316, kFieldSize = 164, kHashOffset = 160;
constexpr size_t kListLimit = kListBlockSize - 5;  // entries end before byte 16,379

void Put(uint8_t* at, const std::string& text, size_t size) {
    std::memcpy(at, text.data(), std::min(text.size(), size));
}

void PutWord(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}

// A text of up to 158 bytes gets its key in bytes 160 to 163, and an empty one gets KeyOf's
// 0xFFFFFFFF. For a longer text no key is written, so a text of 164 bytes keeps its own characters
// there.
void PutField(uint8_t* at, const std::string& text) {
    Put(at, text, kFieldSize);
    if (text.size() + 1 < kHashOffset) PutWord(at + kHashOffset, KeyOf(text));
}

void PutRecord(uint8_t* r, const DatabaseRecordText& record) {
    Put(r, record.fileName, 80);
    // The low word of each time goes first: creation at 80 and 84, modification at 88 and 92.
    for (int i = 0; i < 2; ++i) {
        PutWord(r + 80 + 4 * i, uint32_t(record.creationTime >> (32 * i)));
        PutWord(r + 88 + 4 * i, uint32_t(record.modificationTime >> (32 * i)));
    }
    PutWord(r + 96, record.fileSize);
    PutWord(r + 100, record.fileSize);  // archive size
    PutWord(r + 104, uint32_t(record.archiveType));
    PutWord(r + 108, uint32_t(record.format));  // content format
    PutWord(r + 140, record.type);
    uint64_t genres = 0;
    // Each genre is a bit number: {1, 15, 24} gives 0x01008002 in the low word and 0 in the high
    // one. Numbers from 64 up are skipped, because shifting a 64-bit value that far is undefined.
    for (unsigned flag : record.genres)
        if (flag < 64) genres |= uint64_t(1) << flag;
    PutWord(r + 144, uint32_t(genres));
    PutWord(r + 148, uint32_t(genres >> 32));
    PutField(r + kSeriesOffset, record.series);
    PutField(r + kPublisherOffset, record.publisher);
    Put(r + 480, record.language, 8);
    r[488] = uint8_t(record.issue);
    r[489] = uint8_t(record.issue >> 8);
    PutWord(r + 492, record.flags);
    if (record.flags & kRecordHasPosition) {
        PutWord(r + 496, 1767225600u);  // stored at 2026-01-01
        PutWord(r + 504, record.launchDataId);
        PutWord(r + 508, record.positionIndex);
    }
}

}  // namespace

Bytes BuildDatabase(uint32_t dbId, const std::vector<DatabaseRecordText>& records,
                    uint32_t capacity, int64_t count, const std::string& version) {
    Bytes out(kDatabaseHeaderSize + kDatabaseRecordSize * capacity, 0);
    PutWord(out.data(), dbId);
    Put(out.data() + 4, version, 4);
    // An explicit count is written unchecked, so it may exceed the capacity, such as 1001 over
    // 1000 records.
    PutWord(out.data() + 8, count < 0 ? uint32_t(records.size()) : uint32_t(count));
    for (size_t i = 0; i < records.size() && i < capacity; ++i)
        PutRecord(out.data() + kDatabaseHeaderSize + i * kDatabaseRecordSize, records[i]);
    return out;
}

Bytes BuildListBlock(const std::vector<std::string>& names, int64_t used) {
    Bytes out(kListBlockSize, 0);
    size_t at = 4;
    for (const std::string& name : names) {
        // The first name that does not fit ends the block, and the names after it are not tried.
        // Entries can reach offset 4 + 16,379 = 16,383 at most, which keeps the last byte free for
        // the 3.
        if ((at - 4) + name.size() + 5 > kListLimit) break;
        PutWord(out.data() + at, uint32_t(name.size()));
        std::memcpy(out.data() + at + 4, name.data(), name.size());
        at += 4 + name.size() + 1;
    }
    PutWord(out.data(), used < 0 ? uint32_t(at - 4) : uint32_t(used));
    out[kListBlockSize - 1] = 3;
    return out;
}

std::vector<Bytes> BuildListBlocks(const std::vector<std::string>& names) {
    std::vector<Bytes> blocks;
    std::vector<std::string> current;
    size_t used = 0;
    for (const std::string& name : names) {
        // With one 14-byte name (19 bytes) and then 15-byte names (20 bytes each), 818 of the
        // latter fit: 19 + 16,360 is exactly 16,379. The next name starts a new block.
        if (used + name.size() + 5 > kListLimit) {
            blocks.push_back(BuildListBlock(current));
            current.clear();
            used = 0;
        }
        current.push_back(name);
        used += name.size() + 5;
    }
    // The last block is written even when it holds nothing, so an empty list gives one block with
    // a used count of 0.
    blocks.push_back(BuildListBlock(current));
    return blocks;
}

}  // namespace kivsave
