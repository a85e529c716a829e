// Block decoding with the roundings the texture files were made for (truncating divisions).
#include "Textures/DxtDecompressor.h"

#include <cstring>

namespace {

int NormaliseFlags(int flags) {
    if (!(flags & (DxtDecompressor::kBgra | DxtDecompressor::kRgba)))
        flags |= DxtDecompressor::kRgba;
    return flags;
}

void DecompressColours(unsigned char* rgba, unsigned char const* block, bool dxt1, bool rgbOrder) {
    unsigned char codes[16];
    int a = DxtDecompressor::Unpack565(block, codes, rgbOrder);
    int b = DxtDecompressor::Unpack565(block + 2, codes + 4, rgbOrder);
    for (int i = 0; i < 3; ++i) {
        int c = codes[i], d = codes[4 + i];
        if (!dxt1 || a > b) {
            codes[8 + i] = static_cast<unsigned char>((2 * c + d) / 3);
            codes[12 + i] = static_cast<unsigned char>((c + 2 * d) / 3);
        } else {
            codes[8 + i] = static_cast<unsigned char>((c + d) / 2);
            codes[12 + i] = 0;
        }
    }
    codes[11] = 255;
    codes[15] = (!dxt1 || a > b) ? 255 : 0;
    for (int i = 0; i < 16; ++i) {
        int index = (block[4 + i / 4] >> (2 * (i % 4))) & 3;
        std::memcpy(rgba + 4 * i, codes + 4 * index, 4);
    }
}

void DecompressAlphaDxt3(unsigned char* rgba, unsigned char const* block) {
    for (int i = 0; i < 8; ++i) {
        rgba[8 * i + 3] = static_cast<unsigned char>((block[i] & 0x0F) * 17);
        rgba[8 * i + 7] = static_cast<unsigned char>((block[i] >> 4) * 17);
    }
}

void DecompressAlphaDxt5(unsigned char* rgba, unsigned char const* block) {
    int alpha0 = block[0], alpha1 = block[1];
    unsigned char codes[8] = {static_cast<unsigned char>(alpha0),
                              static_cast<unsigned char>(alpha1)};
    if (alpha0 > alpha1) {
        for (int k = 0; k < 6; ++k)
            codes[k + 2] = static_cast<unsigned char>(((6 - k) * alpha0 + (1 + k) * alpha1) / 7);
    } else {
        for (int k = 0; k < 4; ++k)
            codes[k + 2] = static_cast<unsigned char>(((4 - k) * alpha0 + (1 + k) * alpha1) / 5);
        codes[6] = 0;
        codes[7] = 255;
    }
    for (int group = 0; group < 2; ++group) {
        unsigned char const* bytes = block + 2 + 3 * group;
        unsigned value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16);
        for (int j = 0; j < 8; ++j) rgba[4 * (8 * group + j) + 3] = codes[(value >> (3 * j)) & 7];
    }
}

}  // namespace

int DxtDecompressor::Unpack565(unsigned char const* packed, unsigned char* colour, bool rgbOrder) {
    int value = packed[0] | (packed[1] << 8);
    int red = (value >> 11) & 0x1F, green = (value >> 5) & 0x3F, blue = value & 0x1F;
    unsigned char r = static_cast<unsigned char>(red * 8 + red / 4);
    unsigned char g = static_cast<unsigned char>(green * 4 + green / 16);
    unsigned char b = static_cast<unsigned char>(blue * 8 + blue / 4);
    colour[0] = rgbOrder ? r : b;
    colour[1] = g;
    colour[2] = rgbOrder ? b : r;
    colour[3] = 255;
    return value;
}

void DxtDecompressor::DecompressBlock(unsigned char* rgba, void const* block, int flags) {
    flags = NormaliseFlags(flags);
    auto bytes = static_cast<unsigned char const*>(block);
    bool dxt1 = (flags & kDxt1) != 0;
    DecompressColours(rgba, dxt1 ? bytes : bytes + 8, dxt1, (flags & kRgba) != 0);
    if (flags & kDxt1) return;
    if (flags & kDxt3)
        DecompressAlphaDxt3(rgba, bytes);
    else if (flags & kDxt5)
        DecompressAlphaDxt5(rgba, bytes);
}

void DxtDecompressor::Decompress(int flags, unsigned char const* blocks, int width, int height,
                                 unsigned char* rgba) {
    flags = NormaliseFlags(flags);
    int blockSize = (flags & kDxt1) ? 8 : 16;
    unsigned char pixels[64];
    for (int y = 0; y < height; y += 4) {
        int rows = height - y < 4 ? height - y : 4;
        for (int x = 0; x < width; x += 4, blocks += blockSize) {
            DecompressBlock(pixels, blocks, flags);
            int columns = width - x < 4 ? width - x : 4;
            for (int row = 0; row < rows; ++row)
                std::memcpy(rgba + (size_t(y + row) * width + x) * 4, pixels + 16 * row,
                            size_t(columns) * 4);
        }
    }
}
