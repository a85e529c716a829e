// Byte images of the media database ("DBID.DAT": a 12-byte header and 560-byte records) and of
// the older format's reading-list blocks, for tests and fuzz seeds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "save_images.h"

namespace kivsave {

constexpr size_t kDatabaseHeaderSize = 12;
constexpr size_t kDatabaseRecordSize = 560;
constexpr uint32_t kDatabaseCapacity = 1000;
constexpr size_t kListBlockSize = 16384;
constexpr uint32_t kRecordValid = 0x1, kRecordHasPosition = 0x2, kRecordLastRead = 0x4;

struct DatabaseRecordText {
    // Texts are written as given and cut to their fields (no NUL when they fill them).
    std::string fileName;  // 80 bytes
    std::string series;    // 164 bytes, its name key in bytes 160 to 163 when it is shorter
    std::string publisher;
    std::string language;  // 8 bytes
    uint32_t issue = 1;    // stored as its low 16 bits
    uint32_t type = 2;
    std::vector<unsigned> genres;  // flags 0 to 63
    uint32_t flags = kRecordValid;
    uint32_t fileSize = 1000;
    uint64_t creationTime = 1, modificationTime = 2;
    int32_t format = 1;          // the archive description's content format (1 comic)
    int32_t archiveType = 0;     // its archive type (0 packed archive, 3 unknown: read again)
    uint32_t launchDataId = 0;   // with kRecordHasPosition: the stored position's launch id
    uint32_t positionIndex = 0;  // the stored position's first word
};

// The header (id, version, count: the records' number unless given) and `capacity` records.
Bytes BuildDatabase(uint32_t dbId, const std::vector<DatabaseRecordText>& records,
                    uint32_t capacity = kDatabaseCapacity, int64_t count = -1,
                    const std::string& version = "0.3");

// One block: the used count (the entries' bytes unless given), the entries, the last byte 3.
Bytes BuildListBlock(const std::vector<std::string>& names, int64_t used = -1);
// A list as its writer cuts it into blocks: a block is full when the next entry would pass
// byte 16,379.
std::vector<Bytes> BuildListBlocks(const std::vector<std::string>& names);

}  // namespace kivsave
