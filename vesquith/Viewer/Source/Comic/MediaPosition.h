// MediaPosition: a reading position, 48 bytes copied as they stand into the database entry
// and bookmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Holds a reading position as a flat record of fixed-size fields; the assertions after it pin its
// size and main offsets, so a changed layout fails to compile.
struct MediaPosition {
    enum Kind : uint32_t { kAnimation = 0, kFreeNavigation = 1, kSpreadOnly = 2 };

    uint32_t kind;
    uint32_t spreadIndex;
    uint32_t isCover;
    uint32_t firstPage;
    uint32_t pageCount;
    uint32_t reserved;
    int32_t animIndex;
    int32_t animMode;
    uint8_t animAtEnd;
    uint8_t padding[3];
    float x;
    float y;
    float height;

    // Zeroes the whole record, padding included, so no stray bytes reach a stored copy. Kind
    // becomes kAnimation, and height alone is then raised to 1.
    void ClearData() {
        std::memset(this, 0, sizeof *this);
        height = 1.0f;
    }
};
static_assert(sizeof(MediaPosition) == 48, "MediaPosition is stored");
static_assert(offsetof(MediaPosition, animIndex) == 24 &&
                  offsetof(MediaPosition, animAtEnd) == 32 && offsetof(MediaPosition, x) == 36 &&
                  offsetof(MediaPosition, height) == 44,
              "MediaPosition is stored");
