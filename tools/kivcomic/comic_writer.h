// Writer of comic binaries: the "0.21" layout the reader reads, the older "0.20" layout with
// per-tile records, and the damaged variants the reader must refuse.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kivcomic {

using Bytes = std::vector<uint8_t>;

struct MipDesc {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t tilesX = 0;
    uint32_t tilesY = 0;
};

struct ClipDesc {
    uint32_t playCount = 1;
    uint32_t playForward = 1;
    uint32_t playBackward = 0;
    int32_t animIndex = 0;
    uint32_t sampleIndex = 0;
    std::string name;  // at most 31 characters are stored with a terminator
};

using Sample = std::array<float, 3>;  // x, y, height in spread-height units

struct SpreadDesc {
    uint32_t flags = 0;
    float aspect = 1.0f;
    int32_t pageNumber = 0;
    uint32_t pageCount = 1;
    std::array<uint32_t, 2> background{};
    std::vector<MipDesc> mips;
    std::vector<std::vector<Sample>> anims;
    std::vector<ClipDesc> clips;
};

struct ComicDesc {
    uint32_t flags = 0;  // 0x4 right to left, 0x8 reversed table
    uint32_t tileWidth = 256;
    uint32_t tileHeight = 256;
    uint32_t tileDataSize = 0;  // 0: the size of one SDX1 tile file
    uint32_t tileFormat = 2;
    float sampleInterval = 1.0f / 30.0f;
    std::vector<SpreadDesc> spreads;  // in stored order
};

// Bytes of one SDX1 tile file (a 16-byte header and DXT1 blocks).
uint32_t Sdx1TileSize(uint32_t tileWidth, uint32_t tileHeight);

// The binary of the comic in version "0.21", or "0.20" with its tile records.
Bytes WriteComic(const ComicDesc& comic, bool v0_20);

// The names of the damage kinds, and the damaged binary of a kind (empty for an unknown one).
const std::vector<std::string>& DamageKinds();
Bytes DamagedComic(const ComicDesc& comic, bool v0_20, const std::string& kind);

// Mip levels halving down to one tile row of two tiles.
std::vector<MipDesc> MipPyramid(uint32_t width, uint32_t height, uint32_t tileWidth,
                                uint32_t tileHeight);

}  // namespace kivcomic
