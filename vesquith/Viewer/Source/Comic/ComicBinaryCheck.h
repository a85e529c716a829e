// Range and value checks of a comic binary held in memory: every record the engine or the
// "0.20" conversion reads must lie inside the block and hold usable values.
#pragma once

#include <cstddef>

namespace ComicBinaryCheck {

// Limits of what a comic may declare; anything beyond is refused as damaged.
constexpr unsigned kMaxMipSets = 16;
constexpr unsigned kMaxMips = 16;
constexpr unsigned kMaxTilesPerAxis = 1024;
constexpr unsigned kMaxTileDataSize = 16u << 20;
constexpr unsigned kMaxTileFormat = 2;

// A block read as version "0.21" (the layout the engine reads; the first mip set only).
bool CheckV0_21(void const* data, size_t size);
// A block read as version "0.20": every mip set with its tile records, as the conversion reads.
bool CheckV0_20(void const* data, size_t size);

}  // namespace ComicBinaryCheck
