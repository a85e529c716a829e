// DatabaseHeader and DatabaseEntry: the media database image, a 12-byte header followed by
// fixed 560-byte records, stored byte for byte as save data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Archive/ArchiveHandle.h"
#include "Comic/MediaPosition.h"

// Records start 12 bytes into the image, so their 64-bit fields sit on 4-byte boundaries.
#pragma pack(push, 4)

struct DatabaseHeader {
    uint32_t dbId;
    char version[4];  // "0.3"
    uint32_t count;
};

struct DatabaseEntry {
    static constexpr uint32_t kFlagValid = 0x1;
    static constexpr uint32_t kFlagHasLastPosition = 0x2;
    static constexpr uint32_t kFlagLastRead = 0x4;
    // An entry-metadata field: the text, then the name hash in bytes 160 to 163.
    static constexpr unsigned kMetadataFieldSize = 164;
    static constexpr unsigned kMetadataHashOffset = 160;

    struct Position {
        uint64_t time;  // POSIX seconds of the local time when stored
        uint32_t launchDataId;
        MediaPosition position;
        uint8_t padding[4];
    };

    char fileName[80];
    uint64_t creationTime;
    uint64_t modificationTime;
    uint32_t fileSize;
    ArchiveInfo archiveInfo;
    uint32_t type;
    uint64_t genres;
    char series[kMetadataFieldSize];
    char publisher[kMetadataFieldSize];
    char language[8];
    uint16_t issue;
    uint8_t ageRating;
    uint8_t reserved;
    uint32_t flags;
    Position lastPosition;
};

#pragma pack(pop)

// Records are plain bytes: zero means empty, whatever ArchiveInfo's constructor writes.
inline void ZeroEntry(DatabaseEntry& entry) {
    std::memset(static_cast<void*>(&entry), 0, sizeof entry);
}

static_assert(sizeof(DatabaseHeader) == 12);
static_assert(sizeof(MediaPosition) == 48);
static_assert(sizeof(ArchiveInfo) == 40);
static_assert(sizeof(DatabaseEntry::Position) == 64);
static_assert(offsetof(DatabaseEntry::Position, launchDataId) == 8);
static_assert(offsetof(DatabaseEntry::Position, position) == 12);
static_assert(sizeof(DatabaseEntry) == 560);
static_assert(offsetof(DatabaseEntry, creationTime) == 80);
static_assert(offsetof(DatabaseEntry, modificationTime) == 88);
static_assert(offsetof(DatabaseEntry, fileSize) == 96);
static_assert(offsetof(DatabaseEntry, archiveInfo) == 100);
static_assert(offsetof(DatabaseEntry, type) == 140);
static_assert(offsetof(DatabaseEntry, genres) == 144);
static_assert(offsetof(DatabaseEntry, series) == 152);
static_assert(offsetof(DatabaseEntry, publisher) == 316);
static_assert(offsetof(DatabaseEntry, language) == 480);
static_assert(offsetof(DatabaseEntry, issue) == 488);
static_assert(offsetof(DatabaseEntry, ageRating) == 490);
static_assert(offsetof(DatabaseEntry, flags) == 492);
static_assert(offsetof(DatabaseEntry, lastPosition) == 496);
