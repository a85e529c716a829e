// BMP test images by hand: every depth and compression word, bit-field masks, top-down rows,
// info headers of 12 to 124 bytes, gaps before the pixels, and any header field at any value.
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "imggen.h"

namespace imggen {

namespace {

// Little-endian, like Put32. Both overwrite existing bytes and do not grow the buffer.
void Put16(std::vector<uint8_t>* b, size_t at, uint32_t v) {
    (*b)[at] = uint8_t(v), (*b)[at + 1] = uint8_t(v >> 8);
}
void Put32(std::vector<uint8_t>* b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) (*b)[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Position of the lowest set bit: 5 for 0x03E0. A zero mask must return early, or the loop would
// never end.
int LowBit(uint32_t m) {
    int n = 0;
    if (!m) return 0;
    while (!(m & 1)) m >>= 1, ++n;
    return n;
}
// Length of the run of ones that starts at the lowest set bit: 5 for 0x03E0, 0 for an empty mask.
// Ones above a gap are not counted.
int Width(uint32_t m) {
    m >>= LowBit(m);
    int n = 0;
    while (m & 1) m >>= 1, ++n;
    return n;
}

// A channel value stored in `bits` bits, and what an 8-bit expansion by bit replication gives.
uint32_t Quantise(uint8_t v, int bits) {
    // Keeps the top bits or pads with zeros below: 200 becomes 25 in 5 bits and 800 in 10.
    return bits >= 8 ? uint32_t(v) << (bits - 8) : v >> (8 - bits);
}
// Repeats the bits from the top down until eight are filled. In 5 bits, 25 gives 25 << 3 = 200,
// then its top three bits add 6, making 206. A single set bit gives 255.
uint8_t Expand(uint32_t q, int bits) {
    if (bits == 0) return 0;
    if (bits >= 8) return uint8_t(q >> (bits - 8));
    uint32_t out = 0;
    int dst = 8;
    while (dst > bits) dst -= bits, out |= q << dst;
    if (dst) out |= q >> (bits - dst);
    return uint8_t(out);
}

// A header field that a key of the same name can overwrite. Offsets count from the start of the
// file.
struct Field {
    const char* name;
    size_t offset;
    int size;
};
const Field kFields[] = {
    {"bfType", 0, 2},           {"bfSize", 2, 4},           {"bfReserved1", 6, 2},
    {"bfReserved2", 8, 2},      {"bfOffbits", 10, 4},       {"biSize", 14, 4},
    {"biWidth", 18, 4},         {"biHeight", 22, 4},        {"biPlanes", 26, 2},
    {"biBitCount", 28, 2},      {"biCompression", 30, 4},   {"biSizeImage", 34, 4},
    {"biXPelsPerMeter", 38, 4}, {"biYPelsPerMeter", 42, 4}, {"biClrUsed", 46, 4},
    {"biClrImportant", 50, 4},
};

}  // namespace

bool WriteBmp(const Keys& keys, Generated* out, std::string* error) {
    int w = out->width, h = out->height, seed = int(KeyNumber(keys, "seed", 1));
    int bits = int(KeyNumber(keys, "bits", 24));
    // Goes into the header word, and 3 also adds the masks. The pixels are stored uncompressed
    // whatever it says.
    uint32_t compression = uint32_t(KeyNumber(keys, "compression", 0));
    bool topdown = KeyNumber(keys, "topdown", 0) != 0;
    uint32_t header = uint32_t(KeyNumber(keys, "header", 40));
    long gap = KeyNumber(keys, "gap", 0);
    // In the order red, green, blue: 5 bits each at 16 bits a pixel, 8 each otherwise. The "masks"
    // key replaces them with hex numbers split by commas, and a shorter list leaves the rest at
    // these defaults.
    uint32_t masks[3] = {bits == 16 ? 0x7C00u : 0xFF0000u, bits == 16 ? 0x03E0u : 0xFF00u,
                         bits == 16 ? 0x001Fu : 0xFFu};
    if (keys.count("masks")) {
        std::istringstream in(keys.at("masks"));
        std::string item;
        for (int i = 0; i < 3 && std::getline(in, item, ','); ++i)
            masks[i] = uint32_t(std::strtoul(item.c_str(), nullptr, 16));
    }
    if (w < 0 || h < 0 || header < 12) {
        *error = "a BMP needs a size and a header of at least 12 bytes";
        return false;
    }
    int entries = bits <= 8 ? int(KeyNumber(keys, "clrused", 0)) : 0;
    // A count of 0 means a full palette, 256 entries at 8 bits. The header still stores the 0.
    int palette_entries = bits <= 8 ? (entries ? entries : (1 << bits)) : 0;
    bool mask_fields = compression == 3 && header == 40;
    // 14 is the size of the file header. With a 40-byte info header and compression 3 the palette
    // starts at 14 + 40 + 12 = 66.
    size_t palette_at = 14 + header + (mask_fields ? 12 : 0);
    size_t pixels_at = palette_at + size_t(palette_entries) * 4 + size_t(gap > 0 ? gap : 0);
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits need 15 and take 16.
    size_t stored = (size_t(w) * bits + 31) / 32 * 4;
    std::vector<uint8_t>& b = out->bytes;
    b.assign(pixels_at + stored * size_t(h), 0);
    b[0] = 'B', b[1] = 'M';
    Put32(&b, 2, uint32_t(b.size()));
    Put32(&b, 10, uint32_t(pixels_at));
    Put32(&b, 14, header);
    // Shorter headers take the other branch, where width and height are 16-bit fields and there is
    // no compression word.
    if (header >= 40) {
        Put32(&b, 18, uint32_t(w));
        // A negative height is how BMP marks rows stored top first.
        Put32(&b, 22, uint32_t(topdown ? -h : h));
        Put16(&b, 26, 1);
        Put16(&b, 28, uint32_t(bits));
        Put32(&b, 30, compression);
        Put32(&b, 34, uint32_t(stored * size_t(h)));
        Put32(&b, 46, uint32_t(entries));
        // Masks follow a 40-byte header and lie inside larger ones at the same place.
        if (compression == 3)
            for (int i = 0; i < 3; ++i) Put32(&b, 54 + size_t(i) * 4, masks[i]);
    } else {
        Put16(&b, 18, uint32_t(w)), Put16(&b, 20, uint32_t(h)), Put16(&b, 22, 1),
            Put16(&b, 24, uint32_t(bits));
    }
    if (bits <= 8) {
        for (int i = 0; i < palette_entries; ++i) {
            // The sums wrap at 256, so the colours repeat no simple ramp. The file stores blue,
            // green, red, while out->palette is kept as RGBA.
            uint8_t r = uint8_t(i * 37 + seed), g = uint8_t(i * 91), bl = uint8_t(255 - i * 13);
            size_t at = palette_at + size_t(i) * 4;
            b[at] = bl, b[at + 1] = g, b[at + 2] = r;
            out->palette.insert(out->palette.end(), {r, g, bl, 255});
        }
        out->indices.assign(size_t(w) * h, 0);
    }
    int widths[3] = {Width(masks[0]), Width(masks[1]), Width(masks[2])};
    // Starting at 255 makes every pixel opaque; the 24-bit and mask branches then write only the
    // three colours.
    out->rgba.assign(size_t(w) * h * 4, 255);
    for (int y = 0; y < h; ++y) {
        // Bottom-up files store the picture's last row first: with h = 4, row 0 goes to stored row
        // 3. out->rgba is top first either way.
        int stored_row = topdown ? y : h - 1 - y;
        uint8_t* row = &b[pixels_at + stored * size_t(stored_row)];
        for (int x = 0; x < w; ++x) {
            uint8_t* px = &out->rgba[(size_t(y) * w + x) * 4];
            uint8_t c[3] = {Pattern(x, y, seed, 0), Pattern(x, y, seed, 1), Pattern(x, y, seed, 2)};
            if (bits <= 8) {
                int index = (x + 3 * y + seed) % palette_entries;
                out->indices[size_t(y) * w + x] = uint8_t(index);
                if (bits == 8) row[x] = uint8_t(index);
                // The left pixel of a pair takes the high four bits. OR is enough because the row
                // starts zeroed.
                if (bits == 4) row[x / 2] |= uint8_t(index << ((x & 1) ? 0 : 4));
                // The leftmost of eight pixels goes to the highest bit.
                if (bits == 1) row[x / 8] |= uint8_t((index & 1) << (7 - x % 8));
                std::memcpy(px, &out->palette[size_t(index) * 4], 4);
            } else if (bits == 24) {
                row[x * 3] = c[2], row[x * 3 + 1] = c[1], row[x * 3 + 2] = c[0];
                px[0] = c[0], px[1] = c[1], px[2] = c[2];
            } else {
                uint32_t p = 0;
                for (int i = 0; i < 3; ++i) {
                    // The expected colour is worked out from the quantised value, not from c, so
                    // it shows the precision the file keeps: 200 in a 5-bit channel is expected
                    // back as 206.
                    uint32_t q = Quantise(c[i], widths[i]);
                    p |= (q << LowBit(masks[i])) & masks[i];
                    px[i] = Expand(q & ((1u << widths[i]) - 1), widths[i]);
                }
                if (bits == 16)
                    Put16(&b, size_t(row - b.data()) + size_t(x) * 2, p);
                else
                    Put32(&b, size_t(row - b.data()) + size_t(x) * 4, p);
            }
        }
    }
    // Overrides come last so that nothing above rewrites them. They change header bytes only, so a
    // field may contradict the real layout while the pixels and expected output stay as they are.
    // Base 0 takes decimal or 0x numbers, and -1 becomes 0xFFFFFFFF.
    for (const Field& f : kFields) {
        if (!keys.count(f.name)) continue;
        uint32_t v = uint32_t(std::strtoll(keys.at(f.name).c_str(), nullptr, 0));
        if (f.size == 2)
            Put16(&b, f.offset, v);
        else
            Put32(&b, f.offset, v);
    }
    return true;
}

}  // namespace imggen
