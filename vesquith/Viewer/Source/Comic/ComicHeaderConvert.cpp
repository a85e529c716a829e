// "0.20" to "0.21": header, spread table, then per spread its head, mip sets with their mips,
// panel animation records, their samples and the audio clips, written one after the other.
#include "Comic/ComicHeaderConvert.h"

#include <cstring>

namespace {

// Sequential writer of the converted file; without a target it only advances.
class Writer {
public:
    explicit Writer(char* target) : m_target(target) {}
    unsigned Position() const { return m_position; }
    char* At(unsigned position) const { return m_target + position; }
    bool Writing() const { return m_target != nullptr; }
    unsigned Copy(void const* source, unsigned size) {
        unsigned at = m_position;
        if (m_target) std::memcpy(m_target + at, source, size);
        m_position += size;
        return at;
    }
    void Skip(unsigned size) { m_position += size; }
    // The relative offset stored at position from that reaches target.
    void Link(unsigned from, unsigned to) {
        if (!m_target) return;
        uint32_t value = to - from;
        std::memcpy(m_target + from, &value, 4);
    }
    void Put(unsigned position, uint32_t value) {
        if (m_target) std::memcpy(m_target + position, &value, 4);
    }

private:
    char* m_target;
    unsigned m_position = 0;
};

constexpr unsigned kMipSetOffsetField = offsetof(Spread, mipSetOffset);
constexpr unsigned kAnimOffsetField = offsetof(Spread, animOffset);
constexpr unsigned kClipOffsetField = offsetof(Spread, clipOffset);
constexpr unsigned kRecordSizeField = offsetof(Spread, recordSize);

void ConvertSpread(Spread const& spread, Writer& out) {
    unsigned head = out.Copy(&spread, sizeof(Spread));
    // One pointer word per extra set precedes the first set; the head's offset reaches that
    // first set (for one set it sits right behind the head).
    unsigned extraWords = 4 * (spread.mipSetCount - 1);
    out.Put(head + kMipSetOffsetField, sizeof(Spread) - kMipSetOffsetField + extraWords);
    out.Skip(extraWords);
    MipSet const* sets = spread.GetMipSet();
    for (uint32_t j = 0; j < spread.mipSetCount; ++j) {
        unsigned set = out.Copy(&sets[j], sizeof(MipSet));
        out.Link(head + sizeof(Spread) + 4 * j, set);
        out.Put(set + offsetof(MipSet, mipOffset), 4);
        out.Copy(sets[j].GetMips(), sets[j].mipCount * sizeof(Mip));
    }
    out.Link(head + kAnimOffsetField, out.Position());
    PanelAnim const* anims = spread.GetAnims();
    unsigned records = out.Position();
    out.Skip(spread.animCount * sizeof(PanelAnim));
    for (uint32_t a = 0; a < spread.animCount; ++a) {
        unsigned record = records + a * sizeof(PanelAnim);
        if (out.Writing()) std::memcpy(out.At(record), &anims[a], sizeof(PanelAnim));
        out.Link(record + offsetof(PanelAnim, sampleOffset), out.Position());
        out.Copy(anims[a].GetSamples(), anims[a].sampleCount * sizeof(AnimSample));
    }
    out.Link(head + kClipOffsetField, out.Position());
    if (spread.clipCount != 0) out.Copy(spread.GetClips(), spread.clipCount * sizeof(AudioClip));
    out.Put(head + kRecordSizeField, out.Position() - head);
}

}  // namespace

unsigned ConvertV0_20ToV0_21(ComicHeaderV0_20 const* source, ComicHeaderV0_21* target) {
    Writer out(reinterpret_cast<char*>(target));
    out.Copy(source, sizeof(ComicHeader));
    if (out.Writing()) {
        std::memcpy(target->version, "0.21", 4);
        target->spreadTableOffset = 4;
    }
    unsigned table = sizeof(ComicHeader);
    out.Skip(4 * source->spreadCount);
    uint32_t const* sourceTable = source->GetSpreadTable();
    for (uint32_t s = 0; s < source->spreadCount; ++s) {
        out.Link(table + 4 * s, out.Position());
        ConvertSpread(*ResolveRelative<Spread>(sourceTable[s]), out);
    }
    return out.Position();
}

unsigned ComputeNeededV0_21HdrSize(ComicHeaderV0_20 const* source, int) {
    return ConvertV0_20ToV0_21(source, nullptr);
}
