// Texture containers by hand: DDS (flags, bit counts, masks, FourCC, mips, cube and volume
// words), GIM (a chunk tree with one or more pictures, levels, frames and a palette) and GXT
// (one or two textures of any type and format word).
#include <cstring>

#include "imggen.h"

namespace imggen {

namespace {

// Builds three texture containers byte by byte, with multi-byte fields in little-endian order
// whatever the host. WriteDds and WriteGxt work out the full size first, allocate it zeroed, and
// then set fields at fixed offsets. WriteGim lets the buffer grow as chunks are appended and fills
// in sizes and offsets once they are known. Put16 and Put32 overwrite existing bytes and never
// extend the buffer, so room must be made before they are called. Element data is a byte ramp from
// Fill, and no expected pixels are recorded.
void Put16(std::vector<uint8_t>* b, size_t at, uint32_t v) {
    (*b)[at] = uint8_t(v), (*b)[at + 1] = uint8_t(v >> 8);
}
void Put32(std::vector<uint8_t>* b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) (*b)[at + size_t(i)] = uint8_t(v >> (8 * i));
}
// Values follow the position in the whole buffer, not the distance from `from`, so equal levels at
// different offsets can differ. Everything from `from` to the end is overwritten, so it must run
// before anything is appended behind.
void Fill(std::vector<uint8_t>* b, size_t from, int seed) {
    for (size_t i = from; i < b->size(); ++i) (*b)[i] = uint8_t(i * 7 + size_t(seed));
}
// Never drops below 1, so a long mip chain keeps a size: 5, 2, 1, 1.
uint32_t Half(uint32_t v) {
    return v > 1 ? v / 2 : 1;
}

// Compressed levels count whole 4x4 blocks: 5x5 takes 2 * 2 = 4 blocks, 32 bytes as DXT1 and 64
// with any other FourCC. Without one, `bits` is divided down to whole bytes per pixel.
uint64_t DdsLevelBytes(uint32_t w, uint32_t h, const std::string& fourcc, uint32_t bits) {
    uint64_t blocks = ((uint64_t(w) + 3) / 4) * ((uint64_t(h) + 3) / 4);
    if (fourcc == "DXT1") return blocks * 8;
    if (!fourcc.empty()) return blocks * 16;
    return uint64_t(w) * h * (bits / 8);
}

}  // namespace

bool WriteDds(const Keys& keys, Generated* out, std::string*) {
    uint32_t w = uint32_t(out->width), h = uint32_t(out->height);
    std::string fourcc = keys.count("fourcc") ? keys.at("fourcc") : "";
    uint32_t bits = uint32_t(KeyNumber(keys, "bits", 32));
    uint32_t flags = uint32_t(KeyNumber(keys, "flags", fourcc.empty() ? 0x41 : 0x4));
    uint32_t mips = uint32_t(KeyNumber(keys, "mips", 1));
    uint32_t caps2 = uint32_t(KeyNumber(keys, "caps2", 0));
    // The cube bit in caps2 makes room for six faces, each with its own full mip chain.
    uint32_t surfaces = (caps2 & 0x200) ? 6 : 1;
    uint64_t data = 0;
    for (uint32_t s = 0; s < surfaces; ++s) {
        uint32_t lw = w, lh = h;
        // mips=0 still gets data for one level, while the header keeps the 0. The limit of 32
        // bounds the loop when a huge count is asked for.
        for (uint32_t l = 0; l < (mips ? mips : 1) && l < 32; ++l, lw = Half(lw), lh = Half(lh))
            data += DdsLevelBytes(lw, lh, fourcc, bits);
    }
    std::vector<uint8_t>& b = out->bytes;
    // The 4-byte magic and the 124-byte header make up the 128 bytes ahead of the data.
    b.assign(128 + data, 0);
    std::memcpy(b.data(), "DDS ", 4);
    Put32(&b, 4, 124);
    Put32(&b, 12, h);
    Put32(&b, 16, w);
    Put32(&b, 24, uint32_t(KeyNumber(keys, "depth", 0)));
    Put32(&b, 28, mips);
    Put32(&b, 76, 32);
    Put32(&b, 80, flags);
    if (!fourcc.empty()) std::memcpy(&b[84], fourcc.data(), 4);
    Put32(&b, 88, bits);
    Put32(&b, 92, uint32_t(KeyNumber(keys, "rmask", 0x000000FF)));
    Put32(&b, 112, caps2);
    Fill(&b, 128, int(KeyNumber(keys, "seed", 1)));
    return true;
}

// A GIM: header, file chunk, `pictures` picture chunks each with an image chunk (and a
// palette chunk), descriptors of 48 bytes, offset tables and element data.
bool WriteGim(const Keys& keys, Generated* out, std::string*) {
    uint16_t w = uint16_t(out->width), h = uint16_t(out->height);
    uint16_t format = uint16_t(KeyNumber(keys, "format", 5));
    uint16_t levels = uint16_t(KeyNumber(keys, "levels", 1)),
             frames = uint16_t(KeyNumber(keys, "frames", 1));
    uint16_t pitchalign = uint16_t(KeyNumber(keys, "pitchalign", 16));
    uint16_t heightalign = uint16_t(KeyNumber(keys, "heightalign", 1));
    int entries = int(KeyNumber(keys, "entries", format == 4 ? 16 : format == 5 ? 256 : 0));
    int pictures = int(KeyNumber(keys, "pictures", 1));
    int bpp = format == 3 ? 32 : format <= 2 ? 16 : format == 4 ? 4 : 8;
    std::vector<uint8_t>& b = out->bytes;
    b.assign(16, 0);
    std::memcpy(b.data(), "MIG.00.1TESK", 12);
    // Appends a 16-byte chunk header and returns its offset, not a pointer, since later growth may
    // move the buffer. The size at +4 stays 0 until the caller knows where the chunk ends.
    auto chunk = [&](uint16_t type) {
        size_t at = b.size();
        b.resize(at + 16, 0);
        Put16(&b, at, type);
        Put32(&b, at + 8, 16);   // child right after
        Put32(&b, at + 12, 16);  // data right after
        return at;
    };
    // One descriptor, its table and its elements; element sizes by the level rules.
    auto descriptor = [&](uint16_t fmt, uint16_t dw, uint16_t dh, int dbpp, uint16_t lv,
                          uint16_t fr) {
        size_t d = b.size();
        b.resize(d + 48, 0);
        Put16(&b, d, 48);
        Put16(&b, d + 4, fmt);
        Put16(&b, d + 8, dw);
        Put16(&b, d + 10, dh);
        Put16(&b, d + 12, uint16_t(dbpp));
        Put16(&b, d + 14, pitchalign);
        Put16(&b, d + 16, heightalign);
        Put32(&b, d + 24, 48);
        Put16(&b, d + 40, lv > 1 ? 1 : 2);
        Put16(&b, d + 42, lv);
        Put16(&b, d + 44, 3);
        Put16(&b, d + 46, fr);
        size_t table = b.size();
        // The table is reserved in full before the first element, so the elements follow it
        // without a gap and their offsets can be filled in as they are placed.
        b.resize(table + size_t(lv) * fr * 4, 0);
        for (uint16_t f = 0; f < fr; ++f) {
            uint32_t lw = dw, lh = dh;
            // Sizes halve rounding up here, unlike in the DDS chain: 5, 3, 2, 1.
            for (uint16_t l = 0; l < lv; ++l, lw = (lw + 1) / 2, lh = (lh + 1) / 2) {
                // Bits are rounded up to bytes, then to the alignment: 20 pixels of 4 bits are 10
                // bytes, and a pitchalign of 16 makes that 16.
                size_t pitch =
                    ((size_t(lw) * dbpp + 7) / 8 + pitchalign - 1) / pitchalign * pitchalign;
                size_t rows = (size_t(lh) + heightalign - 1) / heightalign * heightalign;
                // Offsets count from the descriptor, not from the file. Entries are grouped by
                // frame: with 3 levels, level 2 of frame 1 is entry 5.
                Put32(&b, table + (size_t(l) + size_t(f) * lv) * 4, uint32_t(b.size() - d));
                size_t at = b.size();
                b.resize(at + pitch * rows);
                Fill(&b, at, int(l + f * 31));
            }
        }
    };
    size_t file = chunk(2);
    for (int p = 0; p < pictures; ++p) {
        size_t picture = chunk(3);
        size_t image = chunk(4);
        descriptor(format, w, h, bpp, levels, frames);
        // Sizes are set from the inside out: each chunk's size runs from its own header to the
        // current end, so it includes the chunks nested in it.
        Put32(&b, image + 4, uint32_t(b.size() - image));
        if (entries) {
            size_t palette = chunk(5);
            // The palette is stored as an image one row high, with one 32-bit element per entry.
            descriptor(3, uint16_t(entries), 1, 32, 1, 1);
            Put32(&b, palette + 4, uint32_t(b.size() - palette));
        }
        Put32(&b, picture + 4, uint32_t(b.size() - picture));
    }
    Put32(&b, file + 4, uint32_t(b.size() - file));
    return true;
}

// A GXT of `textures` textures, each of `type` and `format`, with data room for every level.
bool WriteGxt(const Keys& keys, Generated* out, std::string*) {
    uint32_t w = uint32_t(out->width), h = uint32_t(out->height);
    uint32_t textures = uint32_t(KeyNumber(keys, "textures", 1));
    uint32_t type = uint32_t(KeyNumber(keys, "type", 0x60000000));
    uint32_t format = uint32_t(KeyNumber(keys, "format", 0x0C000000));
    uint32_t mips = uint32_t(KeyNumber(keys, "mips", 1));
    uint32_t bpp = uint32_t(KeyNumber(keys, "bpp", 32));
    // Rows aligned to the pixel's bit count in bytes, as the layer links them.
    uint64_t pitch = (uint64_t(w) * bpp / 8 + bpp - 1) / bpp * bpp;
    // Room for a texture is twice its top level and does not depend on `mips`, which only goes
    // into the header.
    uint64_t one = pitch * h * 2;
    // Each texture adds a 32-byte info record behind the 32-byte file header, so two textures put
    // the data at 96.
    uint32_t header = 32 + 32 * textures;
    std::vector<uint8_t>& b = out->bytes;
    b.assign(header + one * textures, 0);
    std::memcpy(b.data(), "GXT\0", 4);
    Put32(&b, 4, 1);
    Put32(&b, 8, textures);
    Put32(&b, 12, header);
    Put32(&b, 16, uint32_t(one * textures));
    for (uint32_t t = 0; t < textures; ++t) {
        size_t info = 32 + size_t(t) * 32;
        // The data offset counts from the start of the file, and textures lie `one` bytes apart.
        Put32(&b, info, uint32_t(header + one * t));
        Put32(&b, info + 4, uint32_t(one));
        Put32(&b, info + 8, 0xFFFFFFFF);
        Put32(&b, info + 12, type);
        Put32(&b, info + 16, format);
        Put16(&b, info + 20, w);
        Put16(&b, info + 22, h);
        Put16(&b, info + 24, mips);
    }
    // Runs over the data of all textures in one go, leaving the headers as written.
    Fill(&b, header, int(KeyNumber(keys, "seed", 1)));
    return true;
}

}  // namespace imggen
