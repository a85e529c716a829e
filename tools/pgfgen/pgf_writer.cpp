// Bitmap font file writer: lays out header, palettes, tables and block-aligned glyph records.
#include "pgf_writer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace pgfgen {

namespace {

// Write turns a Font into file bytes in one pass: it sorts the glyphs, gathers repeated metrics
// into palettes, encodes the glyph records, and then builds the lookup tables from the positions
// those records took. Character map 0 leads from a code to a glyph's sorted index, and map 1 from
// that index to the block where its record starts. The header is filled last because it needs the
// counts and field widths found on the way. Bit-packed fields all pass through PutBits, which
// places the lowest bit first.
uint32_t BitLength(uint64_t v) {
    uint32_t n = 0;
    while (v) {
        ++n;
        v >>= 1;
    }
    return n ? n : 1;
}

// Stores the low 16 bits, low byte first. The vector must already reach past at + 1, since nothing
// is grown here.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Units 0 and 1 both mean no alignment; testing for them first also avoids a remainder by zero.
void Pad(std::vector<uint8_t>& b, size_t unit) {
    if (unit > 1)
        while (b.size() % unit) b.push_back(0);
}

using Pair = std::pair<int32_t, int32_t>;

// A bit stream written field by field.
struct Bits {
    std::vector<uint8_t> bytes;
    // Position of the next field. It can be set by hand to continue after bits that are already in
    // the vector, as Write does with the glyph header.
    uint64_t bit = 0;
    void Add(uint32_t width, uint32_t value) {
        PutBits(bytes, bit, width, value);
        bit += width;
    }
    void Finish() { bytes.resize((bit + 7) / 8); }
};

// An explicit mode wins. Otherwise the row order (1) and column order (2) are both encoded and the
// shorter is taken, with a tie going to rows. An image without area gets mode 0 and no pixel data.
int ChooseMode(const Image& image) {
    if (image.compressMode) return image.compressMode;
    if (image.width == 0 || image.height == 0) return 0;
    return EncodeRle(image, 2).size() < EncodeRle(image, 1).size() ? 2 : 1;
}

// The fields fill 14 + 7 + 7 + 7 + 7 + 2 = 44 bits, and the resize leaves zeros behind them. A
// glyph record uses 8 bytes and adds more fields there; a shadow record uses 6.
std::vector<uint8_t> Header(uint32_t size, const Image& image, int mode, uint32_t bytes) {
    Bits h;
    h.Add(14, size);
    h.Add(7, image.width);
    h.Add(7, image.height);
    // Signed offsets are kept as seven-bit two's complement, so -3 is stored as 0x7D.
    h.Add(7, static_cast<uint32_t>(image.left) & 0x7F);
    h.Add(7, static_cast<uint32_t>(image.top) & 0x7F);
    h.Add(2, static_cast<uint32_t>(mode));
    h.bytes.resize(bytes);
    return h.bytes;
}

}  // namespace

// Grows the vector as needed but only ever sets bits, so the target field must hold zeros
// beforehand. Writing 5 in four bits at bit 6 sets bits 6 and 8, giving the bytes 0x40 0x01.
void PutBits(std::vector<uint8_t>& out, uint64_t bit, uint32_t width, uint32_t value) {
    if (out.size() < (bit + width + 7) / 8) out.resize((bit + width + 7) / 8);
    for (uint32_t i = 0; i < width; ++i) {
        uint64_t at = bit + i;
        if (value >> i & 1) out[at >> 3] |= static_cast<uint8_t>(1u << (at & 7));
    }
}

// Returns one 4-bit value per byte, which the caller packs. A count of 1 to 7 repeats the next
// value 2 to 8 times, and a count of 8 to 15 introduces 16 minus that many literal values. The
// levels 5 5 5 1 2 2 become 2 5, 15 1, 1 2.
std::vector<uint8_t> EncodeRle(const Image& image, int mode) {
    std::vector<uint8_t> seq;
    for (uint32_t n = 0; n < image.width * image.height; ++n) {
        // Modes other than 1 walk down the columns: a 3 x 2 image is read at positions 0, 3, 1, 4,
        // 2, 5.
        uint32_t at = mode == 1 ? n : (n % image.height) * image.width + n / image.height;
        seq.push_back(image.pixels.at(at) & 15);
    }
    std::vector<uint8_t> out;
    size_t p = 0;
    while (p < seq.size()) {
        size_t run = 1;
        while (p + run < seq.size() && run < 8 && seq[p + run] == seq[p]) ++run;
        if (run >= 2) {
            out.push_back(static_cast<uint8_t>(run - 1));
            out.push_back(seq[p]);
            p += run;
            continue;
        }
        // The literal stretch ends just before two equal values, so that they can start a run, or
        // at eight values, the most its count can express.
        size_t lit = 1;
        while (p + lit < seq.size() && lit < 8 &&
               !(p + lit + 1 < seq.size() && seq[p + lit] == seq[p + lit + 1]))
            ++lit;
        out.push_back(static_cast<uint8_t>(16 - lit));
        for (size_t i = 0; i < lit; ++i) out.push_back(seq[p + i]);
        p += lit;
    }
    return out;
}

Written Write(const Font& font) {
    // Sorted in a copy, leaving the caller's font as it was. The position in this order is the
    // glyph index that both character maps rely on, so it must not change from here on.
    std::vector<Glyph> glyphs = font.glyphs;
    std::sort(glyphs.begin(), glyphs.end(),
              [](const Glyph& a, const Glyph& b) { return a.code < b.code; });
    uint16_t start = font.startCode, end = font.endCode;
    // With both ends of the range at zero, the lowest and highest glyph codes are used instead.
    if (start == 0 && end == 0 && !glyphs.empty()) {
        start = glyphs.front().code;
        end = glyphs.back().code;
    }
    const bool v3 = font.version >= 3;
    const bool packed = v3 && !font.packing.empty();
    const uint32_t hdrSize = v3 ? 412 : 392;

    // Character map 0 index space.
    uint64_t numCm0 = 0;
    if (packed)
        for (const Region& r : font.packing) numCm0 += r.num;
    else
        numCm0 = end >= start ? uint64_t{end} - start + 1 : 0;
    // Finds a code's slot in map 0, and the index counts only when the result is true. Packed
    // regions lie end to end: with 95 codes from 0x20 and 96 from 0xA0, code 0xA1 gets slot 95 + 1
    // = 96.
    auto indexOf = [&](uint16_t code, uint64_t* index) {
        if (!packed) {
            *index = code - start;
            return code >= start && code <= end;
        }
        uint64_t total = 0;
        for (const Region& r : font.packing) {
            if (code >= r.start && code < r.start + r.num) {
                *index = total + code - r.start;
                return true;
            }
            total += r.num;
        }
        return false;
    };

    // Palettes.
    std::vector<Pair> palettes[4];
    bool indexed[4] = {};
    auto metric = [](const Glyph& g, int m) {
        const int32_t* v[] = {g.rect, g.bearingX, g.bearingY, g.advance};
        return Pair{v[m][0], v[m][1]};
    };
    for (int m = 0; m < 4; ++m) {
        if (!(font.paletteMask >> m & 1)) continue;
        for (const Glyph& g : glyphs)
            if (std::find(palettes[m].begin(), palettes[m].end(), metric(g, m)) ==
                palettes[m].end())
                palettes[m].push_back(metric(g, m));
        // A palette index is one byte in the record and the palette's size one byte in the header.
        // With more than 255 distinct pairs the palette is dropped and each record carries the
        // values itself.
        indexed[m] = palettes[m].size() <= 255;
        if (!indexed[m]) palettes[m].clear();
    }

    // Glyph data area.
    Written w;
    std::vector<uint8_t> data;
    std::vector<uint64_t> blocks;
    const uint32_t boundary = font.blockBoundary ? font.blockBoundary : 1;
    for (const Glyph& g : glyphs) {
        // Records start on a multiple of the boundary because map 1 stores block numbers, not byte
        // offsets. With a boundary of 4, a 13-byte record at 0 is followed by one at 16, which is
        // block 4.
        Pad(data, boundary);
        blocks.push_back(data.size() / boundary);
        Bits s;
        for (int m = 0; m < 4; ++m) {
            Pair p = metric(g, m);
            if (indexed[m]) {
                // A palette index takes 8 bits where the pair written in full takes 64. The choice
                // per metric is recorded in the four flags added to the glyph header below.
                s.Add(8,
                      static_cast<uint32_t>(std::find(palettes[m].begin(), palettes[m].end(), p) -
                                            palettes[m].begin()));
            } else {
                s.Add(32, static_cast<uint32_t>(p.first));
                s.Add(32, static_cast<uint32_t>(p.second));
            }
        }
        int mode;
        if (!g.components.empty()) {
            mode = 3;
            // Each composed record has the same number of 16-bit slots. Unused ones are zero, and
            // components beyond numMaxJamoPair are not written.
            for (uint32_t i = 0; i < font.numMaxJamoPair; ++i)
                s.Add(16, i < g.components.size() ? g.components[i] : 0);
        } else {
            mode = ChooseMode(g.image);
            if (mode == 1 || mode == 2)
                for (uint8_t n : EncodeRle(g.image, mode)) s.Add(4, n);
        }
        s.Finish();
        // Counts the 8 header bytes and the body, but not a shadow record that follows. The field
        // has 14 bits, hence the limit of 16383.
        uint32_t size = static_cast<uint32_t>(8 + s.bytes.size());
        if (size >= 1u << 14) throw std::runtime_error("a glyph record is larger than 16383 bytes");
        std::vector<uint8_t> h = Header(size, g.image, mode, 8);
        Bits rest;
        rest.bytes = h;
        // Continues behind the 44 bits from Header. The flags and fields below add 4 + 2 + 2 + 3 +
        // 9 = 20 bits and so fill the 8 bytes exactly.
        rest.bit = 44;
        for (int m = 0; m < 4; ++m) rest.Add(1, indexed[m] ? 1 : 0);
        rest.Add(2, g.kinsokuL);
        rest.Add(2, g.kinsokuR);
        rest.Add(3, g.category);
        rest.Add(9, g.shadowIndex);
        // Relative to the glyph data for now; the start of that data is added once the header,
        // palettes and tables have their final size.
        w.recordOffset[g.code] = data.size();
        data.insert(data.end(), rest.bytes.begin(), rest.bytes.begin() + 8);
        data.insert(data.end(), s.bytes.begin(), s.bytes.end());
        // The shadow record follows its glyph without padding, so it begins at the glyph record's
        // start plus its size.
        if (g.hasShadow) {
            int smode = ChooseMode(g.shadow);
            Bits ss;
            if (smode == 1 || smode == 2)
                for (uint8_t n : EncodeRle(g.shadow, smode)) ss.Add(4, n);
            ss.Finish();
            uint32_t ssize = static_cast<uint32_t>(6 + ss.bytes.size());
            std::vector<uint8_t> sh = Header(ssize, g.shadow, smode, 6);
            data.insert(data.end(), sh.begin(), sh.end());
            data.insert(data.end(), ss.bytes.begin(), ss.bytes.end());
        }
    }

    // Tables.
    const uint32_t b0 = BitLength(glyphs.size());
    // Shifting a 32-bit value by 32 is undefined, so that width is handled apart.
    const uint32_t allOnes = b0 >= 32 ? UINT32_MAX : (1u << b0) - 1;
    std::vector<uint8_t> cm0, cm1, shadowTable, packList, jamoList;
    for (uint64_t i = 0; i < numCm0; ++i) PutBits(cm0, i * b0, b0, allOnes);
    for (size_t g = 0; g < glyphs.size(); ++g) {
        uint64_t index;
        if (indexOf(glyphs[g].code, &index)) {
            // The slot still holds the all-ones mark, and PutBits cannot clear bits, so they are
            // zeroed before the index goes in.
            for (uint32_t k = 0; k < b0; ++k)
                cm0[(index * b0 + k) >> 3] &= static_cast<uint8_t>(~(1u << ((index * b0 + k) & 7)));
            PutBits(cm0, index * b0, b0, static_cast<uint32_t>(g));
        }
    }
    // The highest block number sets the width of every map 1 entry; a font without glyphs falls
    // back to one bit.
    uint64_t maxBlock = blocks.empty() ? 0 : *std::max_element(blocks.begin(), blocks.end());
    const uint32_t b1 = BitLength(maxBlock);
    for (size_t g = 0; g < glyphs.size(); ++g)
        PutBits(cm1, g * b1, b1, static_cast<uint32_t>(blocks[g]));
    for (size_t i = 0; i < font.shadowOwners.size(); ++i)
        PutBits(shadowTable, i * 16, 16, font.shadowOwners[i]);
    for (size_t i = 0; i < font.packing.size(); ++i) {
        PutBits(packList, i * 32, 16, font.packing[i].start);
        PutBits(packList, i * 32 + 16, 16, font.packing[i].num);
    }
    for (size_t i = 0; i < font.jamo.size(); ++i) {
        PutBits(jamoList, i * 32, 16, font.jamo[i].start);
        PutBits(jamoList, i * 32 + 16, 16, font.jamo[i].num);
    }
    // The reader sizes packed lists as twice the bytes of one field per entry.
    packList.resize((16 * font.packing.size() + 7) / 8 * 2);
    jamoList.resize((16 * font.jamo.size() + 7) / 8 * 2);
    cm0.resize((numCm0 * b0 + 7) / 8);
    cm1.resize((glyphs.size() * b1 + 7) / 8);
    // Each table is padded by itself, and the same unit is repeated in the header fields that
    // describe the tables.
    for (auto* t : {&shadowTable, &packList, &jamoList, &cm0, &cm1}) Pad(*t, font.padding);

    // Header.
    std::vector<uint8_t> out(hdrSize, 0);
    out[0] = 1;
    Put16(out, 2, hdrSize);
    std::memcpy(&out[4], "PGF0", 4);
    Put16(out, 8, font.version);
    Put16(out, 10, 1);
    out[12] = 1;
    Put32(out, 16, static_cast<uint32_t>(numCm0));
    Put32(out, 20, static_cast<uint32_t>(glyphs.size()));
    Put32(out, 24, b0);
    Put32(out, 28, b1);
    out[32] = out[33] = font.padding;
    out[34] = 4;
    Put32(out, 36, font.charSizeH64);
    Put32(out, 40, font.charSizeV64);
    Put32(out, 44, font.hResolution64);
    Put32(out, 48, font.vResolution64);
    out[52] = 16;
    // At most 63 bytes are copied into each 64-byte name field, so the zero fill always leaves a
    // terminator.
    std::memcpy(&out[53], font.familyName.data(), std::min<size_t>(63, font.familyName.size()));
    std::memcpy(&out[117], font.styleName.data(), std::min<size_t>(63, font.styleName.size()));
    Put16(out, 182, start);
    Put16(out, 184, end);
    Put32(out, 188, 65536);
    Put32(out, 200, 65536);
    // Maxima start at the lowest integer so that all-negative metrics survive. The second entry is
    // a minimum, the lowest bottom edge: a top of 640 with a height of 768 gives -128. It starts
    // at 0 and so never rises above the baseline.
    int32_t mx[10] = {INT32_MIN, 0,         INT32_MIN, INT32_MIN, INT32_MIN,
                      INT32_MIN, INT32_MIN, INT32_MIN, 0,         0};
    uint32_t maxW = 0, maxH = 0, maxBw = 0, maxBh = 0;
    for (const Glyph& g : glyphs) {
        mx[0] = std::max(mx[0], g.bearingY[0]);
        mx[1] = std::min(mx[1], g.bearingY[0] - g.rect[1]);
        mx[2] = std::max(mx[2], g.bearingX[0]);
        mx[3] = std::max(mx[3], g.bearingY[0]);
        mx[4] = std::max(mx[4], g.bearingX[1]);
        mx[5] = std::max(mx[5], g.bearingY[1]);
        mx[6] = std::max(mx[6], g.advance[0]);
        mx[7] = std::max(mx[7], g.advance[1]);
        maxW = std::max<uint32_t>(maxW, static_cast<uint32_t>(g.rect[0]));
        maxH = std::max<uint32_t>(maxH, static_cast<uint32_t>(g.rect[1]));
        maxBw = std::max(maxBw, g.image.width);
        maxBh = std::max(maxBh, g.image.height);
    }
    // Without glyphs the starting values would remain, so zeros are written instead.
    for (int i = 0; i < 8; ++i) Put32(out, 212 + 4 * i, glyphs.empty() ? 0 : mx[i]);
    Put32(out, 244, maxW);
    Put32(out, 248, maxH);
    Put16(out, 252, maxBw);
    Put16(out, 254, maxBh);
    Put16(out, 256, font.blockBoundary);
    for (int m = 0; m < 4; ++m) out[258 + m] = static_cast<uint8_t>(palettes[m].size());
    Put32(out, 364, static_cast<uint32_t>(font.shadowOwners.size()));
    Put32(out, 368, font.shadowOwners.empty() ? 0 : 16);
    out[372] = font.padding;
    Put32(out, 376, 32);
    Put32(out, 380, 32);
    Put32(out, 384, 64);
    Put32(out, 388, 64);
    // These fields lie in the 20 bytes that only the 412-byte header has; the shorter one ends at
    // 392.
    if (v3) {
        Put32(out, 392, 16);
        Put16(out, 396, static_cast<uint32_t>(font.packing.size()));
        out[398] = font.padding;
        Put32(out, 400, 16);
        Put16(out, 404, static_cast<uint32_t>(font.jamo.size()));
        out[406] = font.padding;
        Put16(out, 408, font.numMaxJamoPair);
    }
    // Pairs are written in the order they were first met, which is the order the one-byte indices
    // in the records refer to.
    for (int m = 0; m < 4; ++m)
        for (const Pair& p : palettes[m]) {
            size_t at = out.size();
            out.resize(at + 8);
            Put32(out, at, static_cast<uint32_t>(p.first));
            Put32(out, at + 4, static_cast<uint32_t>(p.second));
        }
    for (auto* t : {&shadowTable, &packList, &jamoList, &cm0, &cm1})
        out.insert(out.end(), t->begin(), t->end());
    // Must be read after the tables are appended and before the glyph data is, since it turns the
    // relative record offsets into file offsets.
    w.dataOffset = out.size();
    for (auto& [code, offset] : w.recordOffset) offset += w.dataOffset;
    out.insert(out.end(), data.begin(), data.end());
    w.bytes = std::move(out);
    return w;
}

}  // namespace pgfgen
