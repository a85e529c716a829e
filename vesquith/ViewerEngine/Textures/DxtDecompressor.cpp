// Block decoding with the roundings the texture files were made for (truncating divisions).
#include "Textures/DxtDecompressor.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// Without a byte-order flag the output is RGBA, so callers may pass the block format alone.
int NormaliseFlags(int flags) {
    if (!(flags & (DxtDecompressor::kBgra | DxtDecompressor::kRgba)))
        flags |= DxtDecompressor::kRgba;
    return flags;
}

// The four colours of a colour block, each as its four bytes in output order.
void ColourPalette(unsigned char const* block, bool dxt1, bool rgbOrder, uint32_t palette[4]) {
    unsigned char codes[16];
    // Unpack565 also returns the packed 16-bit value, because the mode test below compares the
    // stored numbers and not the expanded colours.
    int a = DxtDecompressor::Unpack565(block, codes, rgbOrder);
    int b = DxtDecompressor::Unpack565(block + 2, codes + 4, rgbOrder);
    // A DXT1 block whose first colour is not greater, equality included, has three colours and a
    // transparent black. DXT3 and DXT5 colour blocks have four in either order.
    bool fourColours = !dxt1 || a > b;
    for (int i = 0; i < 3; ++i) {
        int c = codes[i], d = codes[4 + i];
        if (fourColours) {
            // Integer division drops the fraction: 255 and 0 give 170 and 85.
            codes[8 + i] = static_cast<unsigned char>((2 * c + d) / 3);
            codes[12 + i] = static_cast<unsigned char>((c + 2 * d) / 3);
        } else {
            codes[8 + i] = static_cast<unsigned char>((c + d) / 2);
            codes[12 + i] = 0;
        }
    }
    codes[11] = 255;
    codes[15] = fourColours ? 255 : 0;
    std::memcpy(palette, codes, 16);
}

// The 16 alpha values of a DXT3 or DXT5 block, row by row.
void Alphas(unsigned char const* block, bool dxt3, unsigned char alpha[16]) {
    if (dxt3) {
        for (int i = 0; i < 8; ++i) {
            // Multiplying by 17 spreads 0 to 15 evenly over 0 to 255, so 8 becomes 136 and 15
            // becomes 255. The low half of each byte is the left pixel of its pair.
            alpha[2 * i] = static_cast<unsigned char>((block[i] & 0x0F) * 17);
            alpha[2 * i + 1] = static_cast<unsigned char>((block[i] >> 4) * 17);
        }
        return;
    }
    int alpha0 = block[0], alpha1 = block[1];
    unsigned char codes[8] = {static_cast<unsigned char>(alpha0),
                              static_cast<unsigned char>(alpha1)};
    // The order of the two end values selects the table: six steps between them, or four steps
    // plus fixed 0 and 255. With 255 and 0, the first step is 6 * 255 / 7 = 218.
    if (alpha0 > alpha1) {
        for (int k = 0; k < 6; ++k)
            codes[k + 2] = static_cast<unsigned char>(((6 - k) * alpha0 + (1 + k) * alpha1) / 7);
    } else {
        for (int k = 0; k < 4; ++k)
            codes[k + 2] = static_cast<unsigned char>(((4 - k) * alpha0 + (1 + k) * alpha1) / 5);
        codes[6] = 0;
        codes[7] = 255;
    }
    uint64_t value = 0;
    // The six index bytes are joined with the last one highest, giving 48 bits. Pixel i then reads
    // three bits from bit 3 * i, so pixel 15 ends at bit 47.
    for (int k = 5; k >= 0; --k) value = (value << 8) | block[2 + k];
    for (int i = 0; i < 16; ++i) alpha[i] = codes[(value >> (3 * i)) & 7];
}

// Decodes one block into the pixels of `columns` x `rows` at `out`, rows `pitch` bytes apart.
void DecodeBlock(unsigned char* out, size_t pitch, unsigned char const* block, int flags,
                 int columns, int rows) {
    bool dxt1 = (flags & DxtDecompressor::kDxt1) != 0;
    // DXT3 and DXT5 blocks hold 8 bytes of alpha before their colours.
    unsigned char const* colours = dxt1 ? block : block + 8;
    uint32_t palette[4];
    ColourPalette(colours, dxt1, (flags & DxtDecompressor::kRgba) != 0, palette);
    // Built byte by byte, so the result does not depend on the host's byte order. Each pixel takes
    // two bits: row 1, column 2 is pixel 6 and reads bits 12 and 13.
    uint32_t indices = uint32_t(colours[4]) | uint32_t(colours[5]) << 8 |
                       uint32_t(colours[6]) << 16 | uint32_t(colours[7]) << 24;
    bool withAlpha = !dxt1 && (flags & (DxtDecompressor::kDxt3 | DxtDecompressor::kDxt5));
    unsigned char alpha[16];
    if (withAlpha) Alphas(block, (flags & DxtDecompressor::kDxt3) != 0, alpha);
    if (!withAlpha) {
        for (int row = 0; row < rows; ++row, out += pitch)
            for (int column = 0; column < columns; ++column)
                std::memcpy(out + 4 * column, &palette[(indices >> (2 * (4 * row + column))) & 3],
                            4);
        return;
    }
    // The fourth byte of each pixel is its alpha.
    constexpr bool kLittle = std::endian::native == std::endian::little;
    // Palette entries are four output bytes viewed as one word, so the alpha byte is the top of
    // the word on a little-endian host and the bottom on a big-endian one.
    constexpr uint32_t kColourMask = kLittle ? 0x00FFFFFFu : 0xFFFFFF00u;
    constexpr int kAlphaShift = kLittle ? 24 : 0;
    for (int row = 0; row < rows; ++row, out += pitch)
        for (int column = 0; column < columns; ++column) {
            int i = 4 * row + column;
            uint32_t pixel = (palette[(indices >> (2 * i)) & 3] & kColourMask) | uint32_t(alpha[i])
                                                                                     << kAlphaShift;
            std::memcpy(out + 4 * column, &pixel, 4);
        }
}

}  // namespace

int DxtDecompressor::Unpack565(unsigned char const* packed, unsigned char* colour, bool rgbOrder) {
    int value = packed[0] | (packed[1] << 8);
    int red = (value >> 11) & 0x1F, green = (value >> 5) & 0x3F, blue = value & 0x1F;
    // The top bits are repeated below, so the full range is reached: 31 becomes 248 + 7 = 255, and
    // 16 becomes 128 + 4 = 132. Green does the same from six bits.
    unsigned char r = static_cast<unsigned char>(red * 8 + red / 4);
    unsigned char g = static_cast<unsigned char>(green * 4 + green / 16);
    unsigned char b = static_cast<unsigned char>(blue * 8 + blue / 4);
    colour[0] = rgbOrder ? r : b;
    colour[1] = g;
    colour[2] = rgbOrder ? b : r;
    colour[3] = 255;
    return value;
}

// Writes a full 4 x 4 tile with rows 16 bytes apart, so the target needs 64 bytes.
void DxtDecompressor::DecompressBlock(unsigned char* rgba, void const* block, int flags) {
    DecodeBlock(rgba, 16, static_cast<unsigned char const*>(block), NormaliseFlags(flags), 4, 4);
}

// Reads blocks row by row, with partial ones at the right and bottom edges stored whole, so the
// source must hold the width and height in blocks, each rounded up.
void DxtDecompressor::Decompress(int flags, unsigned char const* blocks, int width, int height,
                                 unsigned char* rgba) {
    flags = NormaliseFlags(flags);
    int blockSize = (flags & kDxt1) ? 8 : 16;
    size_t pitch = size_t(width) * 4;
    for (int y = 0; y < height; y += 4) {
        // Edge blocks are clipped to the picture so that nothing is written past it: at height 10,
        // the blocks at y 8 give only 2 rows.
        int rows = height - y < 4 ? height - y : 4;
        unsigned char* line = rgba + size_t(y) * pitch;
        for (int x = 0; x < width; x += 4, blocks += blockSize)
            DecodeBlock(line + size_t(x) * 4, pitch, blocks, flags, width - x < 4 ? width - x : 4,
                        rows);
    }
}
