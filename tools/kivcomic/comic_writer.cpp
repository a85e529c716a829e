// Comic binaries: header, spread table, then each spread's head, mip set, mips (with "0.20"'s
// tile records behind them), panel animations, samples and audio clips.
#include "comic_writer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

namespace kivcomic {
namespace {

// Lays a comic description out front to back in one growing buffer, and makes deliberately bad
// binaries from the same description. WriteComic puts down the header and a zeroed spread table,
// then has WriteSpread append the spreads in order; an offset or size not yet known goes in as 0
// and is patched once its target is reached. Offsets count from the field that holds them, not
// from the start of the data. DamagedComic alters either a copy of the description before writing
// or the finished bytes after it, so the byte damages depend on the exact field positions used
// here.
constexpr uint32_t kHeaderSize = 48;
constexpr uint32_t kSpreadSize = 60;
constexpr uint32_t kTileRecordSize = 32;

// Little-endian buffer whatever the host's byte order: U32(0x01020304) appends 04 03 02 01. Put
// overwrites four bytes that must already have been appended, as it checks no range. Positions are
// 32 bits wide, so the output has to stay under 4 GiB.
class Out {
public:
    uint32_t Size() const { return uint32_t(bytes.size()); }
    void U32(uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
    }
    void F32(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        U32(bits);
    }
    void Raw(const void* data, size_t size) {
        auto const* at = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), at, at + size);
    }
    void Put(uint32_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
    }
    // The relative offset stored at from that reaches to.
    void Link(uint32_t from, uint32_t to) { Put(from, to - from); }
    Bytes bytes;
};

void WriteSpread(const SpreadDesc& spread, uint32_t storedIndex, bool v0_20, Out& out) {
    uint32_t head = out.Size();
    out.U32(0);
    out.U32(0);
    out.U32(spread.flags);
    out.F32(spread.aspect);
    out.U32(1);   // one mip set
    // This word sits at byte 20 of the head and 20 + 40 = 60, where the mip set starts. A field
    // added to the head shifts this value as well as the patch positions 36, 52 and 56.
    out.U32(40);  // right behind the head
    out.U32(uint32_t(spread.pageNumber));
    out.U32(spread.pageCount);
    out.U32(uint32_t(spread.anims.size()));
    out.U32(0);  // animation offset, linked below
    out.U32(spread.background[0]);
    out.U32(spread.background[1]);
    out.U32(uint32_t(spread.clips.size()));
    out.U32(0);  // clip offset, linked below
    out.U32(0);  // record size, set below
    // The set's first word is the one-set conversion's pointer to itself, 0.
    out.U32(0);
    out.U32(0);
    out.U32(uint32_t(spread.mips.size()));
    // Also relative: the mip records start 4 bytes on, directly behind this word.
    out.U32(4);
    for (const MipDesc& mip : spread.mips) {
        out.U32(mip.width);
        out.U32(mip.height);
        out.U32(mip.tilesX);
        out.U32(mip.tilesY);
        out.U32(0);
    }
    if (v0_20) {
        // Each tile's record names its texture.
        for (size_t m = 0; m < spread.mips.size(); ++m)
            for (uint32_t y = 0; y < spread.mips[m].tilesY; ++y)
                for (uint32_t x = 0; x < spread.mips[m].tilesX; ++x) {
                    // Zero-filled so that a short name such as S0M0X1Y0.sdx1 is padded to the
                    // fixed record size; only the first 32 bytes are stored.
                    char name[64] = {};
                    std::snprintf(name, sizeof name, "S%uM%zuX%uY%u.sdx1", storedIndex, m, x, y);
                    out.Raw(name, kTileRecordSize);
                }
    }
    out.Link(head + 36, out.Size());
    uint32_t records = out.Size();
    // A table of (sample count, offset) pairs comes first, 8 bytes a path, and the samples follow
    // in the same order. With two paths the first offset field is at records + 4 and its samples
    // at records + 16, so it holds 12.
    for (size_t a = 0; a < spread.anims.size(); ++a) {
        out.U32(uint32_t(spread.anims[a].size()));
        out.U32(0);
    }
    for (size_t a = 0; a < spread.anims.size(); ++a) {
        out.Link(records + 8 * uint32_t(a) + 4, out.Size());
        for (const Sample& sample : spread.anims[a])
            for (float value : sample) out.F32(value);
    }
    out.Link(head + 52, out.Size());
    for (const ClipDesc& clip : spread.clips) {
        out.U32(clip.playCount);
        out.U32(clip.playForward);
        out.U32(clip.playBackward);
        out.U32(uint32_t(clip.animIndex));
        out.U32(clip.sampleIndex);
        char name[32] = {};
        // A name of 32 characters or more fills the field and leaves no terminating zero, which
        // the "unterminated-name" damage relies on.
        std::memcpy(name, clip.name.data(), std::min<size_t>(clip.name.size(), sizeof name));
        out.Raw(name, sizeof name);
    }
    // The size runs from the head to the end of the clips, so it can only be set after the last
    // clip is out.
    out.Put(head + 56, out.Size() - head);
}

}  // namespace

// DXT1 stores 4 x 4 pixels in 8 bytes: 256 x 256 gives 16 + 64 * 64 * 8 = 32784. The divisions
// round down, so sides should be multiples of 4.
uint32_t Sdx1TileSize(uint32_t tileWidth, uint32_t tileHeight) {
    return 16 + tileWidth / 4 * (tileHeight / 4) * 8;
}

Bytes WriteComic(const ComicDesc& comic, bool v0_20) {
    Out out;
    out.U32(0);
    out.U32(0);
    out.Raw(v0_20 ? "0.20" : "0.21", 4);
    out.U32(comic.flags);
    out.U32(0);
    out.U32(comic.tileWidth);
    out.U32(comic.tileHeight);
    out.U32(comic.tileDataSize ? comic.tileDataSize
                               : Sdx1TileSize(comic.tileWidth, comic.tileHeight));
    out.U32(comic.tileFormat);
    out.F32(comic.sampleInterval);
    out.U32(uint32_t(comic.spreads.size()));
    out.U32(4);
    // The whole table is reserved before the first spread, since the spreads vary in length. With
    // two spreads the first entry, at byte 48, leads to byte 56 and holds 8.
    for (size_t s = 0; s < comic.spreads.size(); ++s) out.U32(0);
    for (size_t s = 0; s < comic.spreads.size(); ++s) {
        out.Link(kHeaderSize + 4 * uint32_t(s), out.Size());
        WriteSpread(comic.spreads[s], uint32_t(s), v0_20, out);
    }
    return out.bytes;
}

namespace {

using DescDamage = void (*)(ComicDesc&);
using ByteDamage = void (*)(Bytes&, uint32_t firstSpread);

// Unlike Out::Put this goes through at(), so a position outside the binary throws instead of
// writing past it.
void PutU32(Bytes& bytes, uint32_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.at(at + i) = uint8_t(value >> (8 * i));
}

uint32_t GetU32(const Bytes& bytes, uint32_t at) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= uint32_t(bytes.at(at + i)) << (8 * i);
    return value;
}

// Gives the sample damages something to spoil: a comic whose first spread has no panel path gets
// one with a single sample. An existing first path must hold at least one sample, or at() throws.
Sample& FirstSample(ComicDesc& comic) {
    SpreadDesc& first = comic.spreads.at(0);
    if (first.anims.empty()) first.anims.push_back({{0.5f, 0.5f, 1.0f}});
    return first.anims[0].at(0);
}

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// Damage made in the description: the writer then lays the bad values out as usual.
const std::vector<std::pair<std::string, DescDamage>>& DescDamages() {
    // Apart from "no-spreads" and the header values, these change the first spread or its first
    // mip, which must exist. Changed tile counts also steer the "0.20" record loop: "huge-tiles"
    // writes 65536 rows of records, "no-tiles" none for that mip.
    static const std::vector<std::pair<std::string, DescDamage>> damages = {
        {"no-spreads", [](ComicDesc& c) { c.spreads.clear(); }},
        {"no-mips", [](ComicDesc& c) { c.spreads.at(0).mips.clear(); }},
        {"many-mips",
         [](ComicDesc& c) { c.spreads.at(0).mips.resize(17, c.spreads[0].mips.at(0)); }},
        {"no-tiles", [](ComicDesc& c) { c.spreads.at(0).mips.at(0).tilesX = 0; }},
        {"huge-tiles", [](ComicDesc& c) { c.spreads.at(0).mips.at(0).tilesY = 0x10000; }},
        {"zero-mip-size", [](ComicDesc& c) { c.spreads.at(0).mips.at(0).height = 0; }},
        {"no-samples", [](ComicDesc& c) { c.spreads.at(0).anims.push_back({}); }},
        {"zero-height", [](ComicDesc& c) { FirstSample(c)[2] = 0.0f; }},
        {"negative-height", [](ComicDesc& c) { FirstSample(c)[2] = -1.0f; }},
        {"nan-height", [](ComicDesc& c) { FirstSample(c)[2] = kNan; }},
        {"nan-x", [](ComicDesc& c) { FirstSample(c)[0] = kNan; }},
        {"zero-aspect", [](ComicDesc& c) { c.spreads.at(0).aspect = 0.0f; }},
        {"nan-interval", [](ComicDesc& c) { c.sampleInterval = kNan; }},
        {"zero-tile-size", [](ComicDesc& c) { c.tileHeight = 0; }},
        {"tile-format-3", [](ComicDesc& c) { c.tileFormat = 3; }},
        {"unterminated-name",
         [](ComicDesc& c) {
             c.spreads.at(0).clips.push_back({1, 1, 0, 0, 0, std::string(32, 'a')});
         }},
    };
    return damages;
}

// Damage made in the written bytes: offsets and counts that point outside.
const std::vector<std::pair<std::string, ByteDamage>>& ByteDamages() {
    // Positions are those of the writer: 40 is the header's spread count, 48 the first table
    // entry, and s + 32 and s + 48 the animation and clip counts of the first spread. They must
    // move together with the layout.
    static const std::vector<std::pair<std::string, ByteDamage>> damages = {
        {"offset-past-end", [](Bytes& b, uint32_t) { PutU32(b, kHeaderSize, uint32_t(b.size())); }},
        {"huge-spread-count", [](Bytes& b, uint32_t) { PutU32(b, 40, 0x40000000); }},
        {"huge-anim-count", [](Bytes& b, uint32_t s) { PutU32(b, s + 32, 0x10000000); }},
        {"huge-clip-count", [](Bytes& b, uint32_t s) { PutU32(b, s + 48, 0x10000000); }},
        {"empty-table-entry", [](Bytes& b, uint32_t) { PutU32(b, kHeaderSize, 0); }},
        {"unaligned-offset",
         [](Bytes& b, uint32_t) { PutU32(b, kHeaderSize, GetU32(b, kHeaderSize) + 2); }},
        {"cut", [](Bytes& b, uint32_t) { b.resize(b.size() - 8); }},
    };
    return damages;
}

}  // namespace

const std::vector<std::string>& DamageKinds() {
    // Built once, on the first call, so the returned reference stays valid. Description kinds come
    // before byte kinds, the order in which DamagedComic searches them.
    static const std::vector<std::string> kinds = [] {
        std::vector<std::string> all;
        for (const auto& damage : DescDamages()) all.push_back(damage.first);
        for (const auto& damage : ByteDamages()) all.push_back(damage.first);
        return all;
    }();
    return kinds;
}

Bytes DamagedComic(const ComicDesc& source, bool v0_20, const std::string& kind) {
    // Works on a copy, so the caller's comic keeps its good values.
    ComicDesc comic = source;
    for (const auto& damage : DescDamages())
        if (damage.first == kind) {
            damage.second(comic);
            return WriteComic(comic, v0_20);
        }
    for (const auto& damage : ByteDamages())
        if (damage.first == kind) {
            Bytes bytes = WriteComic(comic, v0_20);
            // The first spread's position is read from the table before the damage runs, because
            // several kinds overwrite that very entry.
            damage.second(bytes, kHeaderSize + GetU32(bytes, kHeaderSize));
            return bytes;
        }
    return {};
}

std::vector<MipDesc> MipPyramid(uint32_t width, uint32_t height, uint32_t tileWidth,
                                uint32_t tileHeight) {
    std::vector<MipDesc> mips;
    for (;;) {
        // Tile counts round up, so a partly filled tile still counts: 300 pixels in tiles of 256
        // take 2. Tile sides must not be 0.
        MipDesc mip{width, height, (width + tileWidth - 1) / tileWidth,
                    (height + tileHeight - 1) / tileHeight};
        mips.push_back(mip);
        // With 256-pixel tiles, 2048 x 1024 gives 8 x 4, 4 x 2 and 2 x 1 tiles, and stops there
        // with three levels.
        if (mip.tilesY <= 1 && mip.tilesX <= 2) break;
        // Halving a side of 1 would give 0, so a very narrow or flat picture ends here even when
        // it still needs many tiles.
        if (width < 2 || height < 2) break;
        width /= 2;
        height /= 2;
    }
    return mips;
}

}  // namespace kivcomic
