// DxtDecompressor: DXT1, DXT3 and DXT5 blocks to 32-bit pixels.
#pragma once

class DxtDecompressor {
public:
    enum Flags { kDxt1 = 1, kDxt3 = 2, kDxt5 = 4, kBgra = 8, kRgba = 16 };

    // A whole picture of width x height pixels into rgba (width x height x 4 bytes); the
    // pixels of edge blocks outside the picture are dropped.
    static void Decompress(int flags, unsigned char const* blocks, int width, int height,
                           unsigned char* rgba);
    // One block into 16 pixels of 4 bytes, row by row.
    static void DecompressBlock(unsigned char* rgba, void const* block, int flags);
    // One 5:6:5 colour to four bytes with alpha 255; returns the packed value.
    static int Unpack565(unsigned char const* packed, unsigned char* colour, bool rgbOrder);
};
