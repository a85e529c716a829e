// Writing the texture containers: headers, file word orders, the SDX1 sub-image layout.
#include "texture_files.h"

#include <cstring>
#include <sstream>

#include "dxt_encode.h"

namespace kivtex {

namespace {

// Appends the value low byte first whatever the host's byte order: 0x0100 becomes 00 01 00 00.
void Put32(Bytes& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}
// Overwrites four bytes in place, also low byte first; at + 4 must not pass the end.
void Set32(Bytes& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(value >> (8 * i));
}

// File blocks keep their 32-bit words in the reverse of the standard order.
void ReverseWords(Bytes& blocks, int wordsPerBlock) {
    // Swaps words from both ends towards the middle and keeps the byte order within each word. Two
    // words trade places; with four, 0 swaps with 3 and 1 with 2. A second call would restore the
    // standard order.
    for (size_t at = 0; at + 4 * wordsPerBlock <= blocks.size(); at += 4 * wordsPerBlock)
        for (int w = 0; w < wordsPerBlock / 2; ++w)
            for (int b = 0; b < 4; ++b)
                std::swap(blocks[at + 4 * w + b], blocks[at + 4 * (wordsPerBlock - 1 - w) + b]);
}

// Builds the 16 bytes that DXT1, DXT3 and SDX1 files share: magic, width, height and one last
// word. That word is the data size for the first two and the packed sub-image size for SDX1.
Bytes BlockHeader(char const* magic, texcodec::Image const& image, uint32_t last) {
    Bytes out(magic, magic + 4);
    Put32(out, image.width);
    Put32(out, image.height);
    Put32(out, last);
    return out;
}

// A power of two comes back unchanged and anything between is rounded up: 64 stays 64, 48 becomes
// 64, 0 gives 1.
uint32_t NextPowerOfTwo(uint32_t value) {
    uint32_t power = 1;
    while (power < value) power <<= 1;
    return power;
}

// A null fourCc selects an uncompressed surface, for which bits and the channel masks are filled
// in; otherwise those fields are 0. Either way the result is 128 bytes, the magic and 31 words, so
// a field added or dropped here shifts all that follow.
Bytes DdsHeader(int width, int height, uint32_t formatFlags, char const* fourCc, uint32_t bits,
                uint32_t caps2) {
    Bytes out = {'D', 'D', 'S', ' '};
    Put32(out, 124);
    Put32(out, 0x1007 | (fourCc ? 0x80000 : 0x8));  // caps, height, width, pixel format, size
    Put32(out, uint32_t(height));
    Put32(out, uint32_t(width));
    // Bytes in one row, without padding: 5 pixels at 24 bits give 15, matching pixels appended
    // back to back.
    Put32(out, fourCc ? 0 : uint32_t(width) * bits / 8);
    for (int i = 0; i < 13; ++i) Put32(out, 0);  // depth, mip count, reserved
    Put32(out, 32);
    Put32(out, formatFlags);
    if (fourCc)
        out.insert(out.end(), fourCc, fourCc + 4);
    else
        Put32(out, 0);
    Put32(out, bits);
    Put32(out, fourCc ? 0 : 0x00FF0000);
    Put32(out, fourCc ? 0 : 0x0000FF00);
    Put32(out, fourCc ? 0 : 0x000000FF);
    // The alpha mask is set for flags 0x41 alone. With 0x40 the fourth byte of a 32-bit pixel is
    // still there but no mask claims it.
    Put32(out, fourCc || formatFlags != 0x41 ? 0 : 0xFF000000);
    Put32(out, 0x1000);
    Put32(out, caps2);
    for (int i = 0; i < 3; ++i) Put32(out, 0);
    return out;
}

bool WriteSdx1(texcodec::Image const& image, int rows, Bytes* out, std::string* error) {
    // Width must divide by 16 so that each of the four sub-images gets whole 4-pixel blocks. This
    // runs before anything is written, so a refused picture leaves out untouched.
    if (image.width % 16 || image.height % 4 || rows < 1 || (image.height / 4) % rows) {
        *error =
            "an SDX1 picture is a multiple of 16 wide and of 4 high, its block rows split "
            "evenly into the sub-image rows";
        return false;
    }
    Bytes blocks = texcodec::EncodeDxt(image, texcodec::DxtKind::kDxt1);
    // A DXT1 block takes 8 bytes. For a 32 x 16 picture there are 8 blocks across, so rowBytes is
    // 64 and quarter, one sub-image's share of a block row, is 16.
    size_t blocksWide = image.width / 4, quarter = blocksWide / 4 * 8, rowBytes = blocksWide * 8;
    int blockRowsPerTile = int(image.height / 4) / rows;
    Bytes tiled;
    for (int tile = 0; tile < rows; ++tile)
        for (int s = 0; s < 4; ++s)
            for (int k = 0; k < blockRowsPerTile; ++k) {
                // Gathers each sub-image's block rows into one run. With 32 x 16 and 2 rows there
                // are 2 block rows per tile, so tile 1, s 2, k 1 reads from (2 + 1) * 64 + 2 * 16
                // = 224.
                size_t from = size_t(tile * blockRowsPerTile + k) * rowBytes + s * quarter;
                tiled.insert(tiled.end(), blocks.begin() + from, blocks.begin() + from + quarter);
            }
    ReverseWords(tiled, 2);
    // The sub-image size comes from the picture's size rounded up to powers of two. 32 x 16 in 2
    // rows gives 8 and 8, packed as 0x00080008 with the width in the low half.
    uint32_t subWidth = NextPowerOfTwo(image.width) / 4;
    uint32_t subHeight = NextPowerOfTwo(image.height) / uint32_t(rows);
    *out = BlockHeader("SDX1", image, (subWidth & 0xFFFF) | (subHeight << 16));
    out->insert(out->end(), tiled.begin(), tiled.end());
    return true;
}

void Damaged(Options const& options, Bytes* out) {
    bool dds = options.container == Container::kDds;
    // Offset of the width field: a DDS file has magic, header size, flags and height before it, a
    // block container the magic alone.
    size_t width = dds ? 16 : 4;
    switch (options.damage) {
        case Damage::kNone:
            break;
        case Damage::kMagic:
            (*out)[0] = 'X';
            break;
        case Damage::kZeroWidth:
            Set32(*out, width, 0);
            break;
        case Damage::kHugeWidth:
            // 65536 is the first value that does not fit in 16 bits.
            Set32(*out, width, 65536);
            break;
        case Damage::kTruncated:
            out->pop_back();
            break;
        // Bytes 12 and 13 are the low half of an SDX1 header's last word, the sub-image width; the
        // height in bytes 14 and 15 stays.
        case Damage::kZeroSubImage:
            (*out)[12] = (*out)[13] = 0;
            break;
    }
}

}  // namespace

// The pixels are appended as they come, so bgra must already be in that byte order and hold width
// * height * 4 bytes.
Bytes Dds32(int width, int height, Bytes const& bgra, bool alpha) {
    Bytes out = DdsHeader(width, height, alpha ? 0x41 : 0x40, nullptr, 32, 0);
    out.insert(out.end(), bgra.begin(), bgra.end());
    return out;
}

bool Write(texcodec::Image const& image, Options const& options, Bytes* out, std::string* error) {
    // The loops and the encoder calls below rely on four bytes for each pixel, so a buffer of
    // another size is refused here.
    if (image.width < 1 || image.height < 1 ||
        image.rgba.size() != size_t(image.width) * image.height * 4) {
        *error = "the picture has no pixels";
        return false;
    }
    using texcodec::DxtKind;
    switch (options.container) {
        case Container::kDxt1:
        case Container::kDxt3: {
            bool dxt1 = options.container == Container::kDxt1;
            Bytes blocks = texcodec::EncodeDxt(image, dxt1 ? DxtKind::kDxt1 : DxtKind::kDxt3);
            // A DXT1 block is two words, a DXT3 block four. The DDS branch skips this step because
            // its blocks keep the standard order.
            ReverseWords(blocks, dxt1 ? 2 : 4);
            *out = BlockHeader(dxt1 ? "DXT1" : "DXT3", image, uint32_t(blocks.size()));
            out->insert(out->end(), blocks.begin(), blocks.end());
            break;
        }
        case Container::kSdx1:
            if (!WriteSdx1(image, options.sdx1Rows, out, error)) return false;
            break;
        case Container::kRaw:
            *out = image.rgba;
            break;
        case Container::kDds: {
            static char const* const kFourCc[] = {"DXT1", "DXT3", "DXT5"};
            // The number serves as index into kFourCc and as DxtKind, so the three compressed
            // formats must stay first in DdsPixels and in the same order in all three places.
            int pixels = int(options.dds);
            if (pixels <= int(DdsPixels::kDxt5)) {
                *out = DdsHeader(int(image.width), int(image.height), 0x4, kFourCc[pixels], 0,
                                 options.caps2);
                Bytes blocks = texcodec::EncodeDxt(image, DxtKind(pixels));
                out->insert(out->end(), blocks.begin(), blocks.end());
                break;
            }
            bool rgb24 = options.dds == DdsPixels::kRgb24;
            *out = DdsHeader(int(image.width), int(image.height),
                             options.dds == DdsPixels::kArgb32 ? 0x41 : 0x40, nullptr,
                             rgb24 ? 24 : 32, options.caps2);
            for (size_t i = 0; i < image.rgba.size(); i += 4) {
                uint8_t const* p = &image.rgba[i];
                out->insert(out->end(), {p[2], p[1], p[0]});
                if (!rgb24) out->push_back(p[3]);
            }
            break;
        }
    }
    // Damage comes last, on the finished file, so the header was computed from the intact picture.
    Damaged(options, out);
    return true;
}

Bytes DefaultTexture() {
    texcodec::Image image;
    image.width = image.height = 64;
    // Each block is one colour: colour 0 = 0, colour 1 the square's, every index 1.
    Bytes out = BlockHeader("DXT1", image, 2048);
    for (uint32_t by = 0; by < 16; ++by)
        for (uint32_t bx = 0; bx < 16; ++bx) {
            // Two blocks make one 8-pixel square, so blocks 0 and 1 share a colour and block 2
            // changes it. The top left square is green.
            bool green = ((bx / 2 + by / 2) & 1) == 0;
            // The index word goes first because the file order is already the reversed one. Each
            // two-bit index in 0x55555555 is 1; colour 1 sits in the upper half of the next word,
            // as RGB565 green or blue.
            Put32(out, 0x55555555u);
            Put32(out, uint32_t(green ? 0x07E0 : 0x001F) << 16);
        }
    return out;
}

bool ParseContainer(std::string const& name, Options* options) {
    // Names outside the dds- group carry kArgb32 merely as a filler, since Write reads dds for the
    // DDS container alone.
    static const struct {
        char const* name;
        Container container;
        DdsPixels dds;
    } kNames[] = {
        {"dxt1", Container::kDxt1, DdsPixels::kArgb32},
        {"dxt3", Container::kDxt3, DdsPixels::kArgb32},
        {"sdx1", Container::kSdx1, DdsPixels::kArgb32},
        {"raw", Container::kRaw, DdsPixels::kArgb32},
        {"dds-dxt1", Container::kDds, DdsPixels::kDxt1},
        {"dds-dxt3", Container::kDds, DdsPixels::kDxt3},
        {"dds-dxt5", Container::kDds, DdsPixels::kDxt5},
        {"dds-argb32", Container::kDds, DdsPixels::kArgb32},
        {"dds-xrgb32", Container::kDds, DdsPixels::kXrgb32},
        {"dds-rgb24", Container::kDds, DdsPixels::kRgb24},
    };
    for (auto const& entry : kNames)
        if (name == entry.name) {
            options->container = entry.container;
            options->dds = entry.dds;
            return true;
        }
    return false;
}

// Exact match, case included; on an unknown name the caller's value is left as it was. No name
// stands for kNone, which is the default in Options.
bool ParseDamage(std::string const& name, Damage* damage) {
    static const struct {
        char const* name;
        Damage damage;
    } kNames[] = {{"magic", Damage::kMagic},
                  {"width0", Damage::kZeroWidth},
                  {"huge", Damage::kHugeWidth},
                  {"truncated", Damage::kTruncated},
                  {"subimage0", Damage::kZeroSubImage}};
    for (auto const& entry : kNames)
        if (name == entry.name) {
            *damage = entry.damage;
            return true;
        }
    return false;
}

std::string CSource(std::string const& ns, std::vector<std::pair<std::string, Bytes>> const& arrays,
                    std::string const& origin) {
    std::ostringstream out;
    out << "// Generated by " << origin << ".\nnamespace " << ns << " {\n";
    for (auto const& [name, bytes] : arrays) {
        // A const at namespace scope has internal linkage in C++; extern makes the array and its
        // size visible to other source files.
        out << "extern unsigned char const " << name << "[] = {";
        // Breaks the line before every 24th value, so 50 bytes give lines of 24, 24 and 2. The
        // unsigned cast prints numbers, where a stream would print a uint8_t as a character.
        for (size_t i = 0; i < bytes.size(); ++i)
            out << (i % 24 ? "" : "\n    ") << unsigned(bytes[i]) << ",";
        out << "\n};\nextern unsigned int const " << name << "Size = " << bytes.size() << ";\n";
    }
    out << "}  // namespace " << ns << "\n";
    return out.str();
}

}  // namespace kivtex
