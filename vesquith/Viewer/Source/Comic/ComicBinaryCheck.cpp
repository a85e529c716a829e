// Comic binary checks: offsets are followed in 64-bit arithmetic against the block, records
// must be 4-byte aligned (they are read in place), counts and values must be usable.
#include "Comic/ComicBinaryCheck.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Comic/ComicHeader.h"

namespace ComicBinaryCheck {
namespace {

// The finiteness test is needed because infinity would pass the comparison alone; NaN, zero and
// negative values are refused as well.
bool PositiveFinite(float value) {
    return std::isfinite(value) && value > 0.0f;
}

// Descends from the header through the spread table to spreads, mip sets, mips, animations and
// clips, and stops at the first record that fails. It changes nothing in itself: the running tile
// count is handed down by reference.
class BlockWalker {
public:
    BlockWalker(void const* data, size_t size, bool v0_20)
        : m_base(static_cast<char const*>(data)), m_size(size), m_v0_20(v0_20) {}

    bool Check() const {
        // The size is tested before any header field is read. The 4-byte alignment of the base
        // lets Follow judge a record's alignment from its offset alone.
        if (!m_base || m_size < sizeof(ComicHeader) || (uintptr_t(m_base) & 3) != 0) return false;
        auto const* header = reinterpret_cast<ComicHeader const*>(m_base);
        if (header->tileWidth == 0 || header->tileHeight == 0 || header->tileDataSize == 0 ||
            header->tileDataSize > kMaxTileDataSize || header->tileFormat > kMaxTileFormat ||
            !PositiveFinite(header->sampleInterval) || header->spreadCount == 0)
            return false;
        auto const* table = Follow<uint32_t>(header->spreadTableOffset, header->spreadCount);
        if (!table) return false;
        // Table entries may point at the same spread, which is then counted once per entry, so
        // this total can outgrow the block even when each set fits by itself.
        uint64_t tiles = 0;
        for (uint32_t s = 0; s < header->spreadCount; ++s) {
            auto const* spread = Follow<Spread>(table[s], 1);
            if (!spread || !CheckSpread(*spread, tiles)) return false;
        }
        // The tile records that "0.20" drops cannot outweigh the block.
        return !m_v0_20 || tiles * kV0_20TileRecordSize <= m_size;
    }

private:
    // The target of a relative offset when count records of T fit inside the block there.
    template <class T>
    T const* Follow(uint32_t const& field, uint64_t count) const {
        // The field comes by reference because its own address is the origin of the offset; a copy
        // would give a wrong target. A zero offset means no target.
        if (field == 0) return nullptr;
        // A field at byte 100 holding 20 leads to byte 120. Offsets are unsigned, so targets lie
        // only ahead of their field.
        uint64_t at = uint64_t(reinterpret_cast<char const*>(&field) - m_base) + field;
        // Testing `at` against the size first keeps the subtraction from wrapping, and dividing
        // avoids an overflowing product. With 200 bytes and a target at 120, at most 80 / 4 = 20
        // four-byte records fit.
        if (at % 4 != 0 || at > m_size || count > (m_size - at) / sizeof(T)) return nullptr;
        return reinterpret_cast<T const*>(m_base + at);
    }

    bool CheckSpread(Spread const& spread, uint64_t& tiles) const {
        if (!PositiveFinite(spread.aspect) || spread.mipSetCount == 0 ||
            spread.mipSetCount > kMaxMipSets)
            return false;
        // "0.21" readers reach the first set only; "0.20" holds its sets one after the other.
        uint32_t sets = m_v0_20 ? spread.mipSetCount : 1;
        auto const* mipSets = Follow<MipSet>(spread.mipSetOffset, sets);
        if (!mipSets) return false;
        for (uint32_t j = 0; j < sets; ++j)
            if (!CheckMipSet(mipSets[j], tiles)) return false;
        // The offset is looked at only when the count is non-zero, so a spread without animations
        // passes whatever its offset holds.
        if (spread.animCount != 0) {
            auto const* anims = Follow<PanelAnim>(spread.animOffset, spread.animCount);
            if (!anims) return false;
            for (uint32_t a = 0; a < spread.animCount; ++a)
                if (!CheckAnim(anims[a])) return false;
        }
        if (spread.clipCount != 0) {
            auto const* clips = Follow<AudioClip>(spread.clipOffset, spread.clipCount);
            if (!clips) return false;
            // The terminator must lie inside the fixed name field, or reading the name as a C
            // string would run past it.
            for (uint32_t c = 0; c < spread.clipCount; ++c)
                if (!std::memchr(clips[c].name, '\0', AudioClip::kNameSize)) return false;
        }
        return true;
    }

    bool CheckMipSet(MipSet const& set, uint64_t& tiles) const {
        if (set.mipCount == 0 || set.mipCount > kMaxMips) return false;
        auto const* mips = Follow<Mip>(set.mipOffset, set.mipCount);
        if (!mips) return false;
        uint64_t setTiles = 0;
        for (uint32_t m = 0; m < set.mipCount; ++m) {
            Mip const& mip = mips[m];
            if (mip.width == 0 || mip.height == 0 || mip.tilesX == 0 || mip.tilesY == 0 ||
                mip.tilesX > kMaxTilesPerAxis || mip.tilesY > kMaxTilesPerAxis)
                return false;
            // Widened before multiplying; the limits on mips and tiles per axis keep a set's sum
            // small.
            setTiles += uint64_t(mip.tilesX) * mip.tilesY;
        }
        tiles += setTiles;
        if (!m_v0_20) return true;
        // "0.20" keeps the set's 32-byte tile records right behind its mips.
        uint64_t end = uint64_t(reinterpret_cast<char const*>(mips + set.mipCount) - m_base);
        // Follow has shown that the mips end inside the block, so the subtraction cannot wrap.
        // Mips of 4 by 3 and 2 by 2 tiles make 16 records, which need 512 bytes after them.
        return setTiles * kV0_20TileRecordSize <= m_size - end;
    }

    // At least one sample is required. Its position may be zero or negative, but its height must
    // be above zero.
    bool CheckAnim(PanelAnim const& anim) const {
        if (anim.sampleCount == 0) return false;
        auto const* samples = Follow<AnimSample>(anim.sampleOffset, anim.sampleCount);
        if (!samples) return false;
        for (uint32_t i = 0; i < anim.sampleCount; ++i) {
            AnimSample const& sample = samples[i];
            if (!std::isfinite(sample.x) || !std::isfinite(sample.y) ||
                !PositiveFinite(sample.height))
                return false;
        }
        return true;
    }

    char const* m_base;
    size_t m_size;
    bool m_v0_20;
};

}  // namespace

bool CheckV0_21(void const* data, size_t size) {
    return BlockWalker(data, size, false).Check();
}
bool CheckV0_20(void const* data, size_t size) {
    return BlockWalker(data, size, true).Check();
}

}  // namespace ComicBinaryCheck
