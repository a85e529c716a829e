// The comic binary's records (header, spread, mip set, mip, panel animation, sample, audio
// clip) as stored, little-endian, with relative offsets resolved in place.
#pragma once

#include <cstddef>
#include <cstdint>

enum ComicDirection : int32_t { kComicBackward = 0, kComicForward = 1 };

// A stored u32 whose target is its own address plus its value; 0 means none.
template <class T>
T const* ResolveRelative(uint32_t const& field) {
    if (field == 0) return nullptr;
    return reinterpret_cast<T const*>(reinterpret_cast<char const*>(&field) + field);
}

struct Mip {
    uint32_t width;
    uint32_t height;
    uint32_t tilesX;
    uint32_t tilesY;
    uint32_t unused;
};

struct MipSet {
    uint32_t reserved[2];
    uint32_t mipCount;
    uint32_t mipOffset;

    Mip const* GetMips() const { return ResolveRelative<Mip>(mipOffset); }
};

struct AnimSample {
    float x;
    float y;
    float height;
};

struct PanelAnim {
    uint32_t sampleCount;
    uint32_t sampleOffset;

    AnimSample const* GetSamples() const { return ResolveRelative<AnimSample>(sampleOffset); }
};

struct AudioClip {
    static constexpr unsigned kNameSize = 32;
    uint32_t playCount;
    uint32_t playForward;
    uint32_t playBackward;
    int32_t animIndex;
    uint32_t sampleIndex;
    char name[kNameSize];
};

struct Spread {
    enum Flags : uint32_t { kBackgroundOnTurn = 0x1, kContinueIntoFirstAnim = 0x2 };
    uint32_t reserved[2];
    uint32_t flags;
    float aspect;
    uint32_t mipSetCount;
    uint32_t mipSetOffset;
    int32_t pageNumber;  // 0 none, -n first page n, +n cover n
    uint32_t pageCount;
    uint32_t animCount;
    uint32_t animOffset;
    uint32_t background[2];  // one DXT1 block
    uint32_t clipCount;
    uint32_t clipOffset;
    uint32_t recordSize;

    MipSet const* GetMipSet() const { return ResolveRelative<MipSet>(mipSetOffset); }
    PanelAnim const* GetAnims() const { return ResolveRelative<PanelAnim>(animOffset); }
    AudioClip const* GetClips() const { return ResolveRelative<AudioClip>(clipOffset); }
};

struct ComicHeaderV0_21 {
    enum Flags : uint32_t { kRightToLeft = 0x4, kReversedTable = 0x8 };
    uint8_t reserved0[8];
    char version[4];
    uint32_t flags;
    uint32_t reserved1;
    uint32_t tileWidth;
    uint32_t tileHeight;
    uint32_t tileDataSize;
    uint32_t tileFormat;
    float sampleInterval;
    uint32_t spreadCount;
    uint32_t spreadTableOffset;

    uint32_t const* GetSpreadTable() const { return ResolveRelative<uint32_t>(spreadTableOffset); }
};
// "0.20" shares the header; its mips are followed by 32-byte tile records.
using ComicHeaderV0_20 = ComicHeaderV0_21;
using ComicHeader = ComicHeaderV0_21;

static_assert(sizeof(Mip) == 20);
static_assert(sizeof(MipSet) == 16 && offsetof(MipSet, mipCount) == 8);
static_assert(sizeof(AnimSample) == 12);
static_assert(sizeof(PanelAnim) == 8);
static_assert(sizeof(AudioClip) == 52 && offsetof(AudioClip, name) == 20);
static_assert(sizeof(Spread) == 60 && offsetof(Spread, aspect) == 12 &&
              offsetof(Spread, pageNumber) == 24 && offsetof(Spread, background) == 40 &&
              offsetof(Spread, recordSize) == 56);
static_assert(sizeof(ComicHeader) == 48 && offsetof(ComicHeader, version) == 8 &&
              offsetof(ComicHeader, tileWidth) == 20 &&
              offsetof(ComicHeader, sampleInterval) == 36 &&
              offsetof(ComicHeader, spreadTableOffset) == 44);

// Bytes a "0.20" file holds per tile of every mip.
constexpr unsigned kV0_20TileRecordSize = 32;
