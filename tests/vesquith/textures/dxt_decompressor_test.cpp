// Block decoding: colour modes, alpha modes, byte orders, and pictures whose sides are not
// multiples of 4.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "Textures/DxtDecompressor.h"

namespace {

using Pixel = std::array<uint8_t, 4>;

// Colour block: red (0xF800) and blue (0x001F) in the given order, the indices 0, 1, 2, 3 in
// the first row, pixel 0 lowest.
std::array<uint8_t, 8> ColourBlock(uint16_t c0, uint16_t c1) {
    // Endpoints are stored low byte first. 0xE4 is 11 10 01 00 in binary, which gives indices 0,
    // 1, 2, 3 from the lowest bits up. All four rows are alike, so the column alone picks the
    // colour.
    return {uint8_t(c0), uint8_t(c0 >> 8), uint8_t(c1), uint8_t(c1 >> 8), 0xE4, 0xE4, 0xE4, 0xE4};
}

Pixel PixelAt(const std::vector<uint8_t>& rgba, int index) {
    return {rgba[4 * index], rgba[4 * index + 1], rgba[4 * index + 2], rgba[4 * index + 3]};
}

// Four colours need colour 0 strictly greater than colour 1. Then index 2 is (2 * 255 + 0) / 3 =
// 170 in the first case, and index 3 is 85. Otherwise index 2 is the truncated mean, 127, and
// index 3 is transparent black. Equal endpoints fall in this second group, while DXT3 ignores the
// order altogether.
TEST(DxtDecompressorTest, ColourModesFollowTheOrderOfTheTwoEndpoints) {
    struct Case {
        const char* name;
        int flags;
        uint16_t c0, c1;
        Pixel expected[4];  // indices 0 to 3
    };
    const Case cases[] = {
        {"DXT1 four colours",
         1,
         0xF800,
         0x001F,
         {{255, 0, 0, 255}, {0, 0, 255, 255}, {170, 0, 85, 255}, {85, 0, 170, 255}}},
        {"DXT1 three colours and transparent black",
         1,
         0x001F,
         0xF800,
         {{0, 0, 255, 255}, {255, 0, 0, 255}, {127, 0, 127, 255}, {0, 0, 0, 0}}},
        {"DXT1 equal endpoints",
         1,
         0x07E0,
         0x07E0,
         {{0, 255, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}, {0, 0, 0, 0}}},
        {"DXT3 always four colours",
         2,
         0x001F,
         0xF800,
         {{0, 0, 255, 255}, {255, 0, 0, 255}, {85, 0, 170, 255}, {170, 0, 85, 255}}},
        {"BGRA order",
         1 | 8,
         0xF800,
         0x001F,
         {{0, 0, 255, 255}, {255, 0, 0, 255}, {85, 0, 170, 255}, {170, 0, 85, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The array has room for the 16-byte formats. A DXT1 block uses only the first 8 bytes.
        std::array<uint8_t, 16> block{};
        auto colour = ColourBlock(c.c0, c.c1);
        // DXT3 keeps fully opaque alpha in its first 8 bytes here.
        if (c.flags & 2) {
            block.fill(0xFF);
            std::copy(colour.begin(), colour.end(), block.begin() + 8);
        } else {
            std::copy(colour.begin(), colour.end(), block.begin());
        }
        std::vector<uint8_t> rgba(64);
        DxtDecompressor::DecompressBlock(rgba.data(), block.data(), c.flags);
        // Each row repeats indices 0 to 3, so i % 4 finds the expected colour for all 16 pixels.
        for (int i = 0; i < 16; ++i) EXPECT_EQ(PixelAt(rgba, i), c.expected[i % 4]) << i;
    }
}

// Copying the high bits into the low ones lets the largest value reach 255: 31 * 8 + 31 / 4 = 255.
// A plain shift would stop at 248.
TEST(DxtDecompressorTest, UnpackRoundsByRepeatingTheHighBits) {
    const uint8_t packed[2] = {0x10, 0x84};  // r 16, g 32, b 16
    uint8_t colour[4];
    // The bytes are read low first, 0x10 then 0x84, and the packed value is returned beside the
    // unpacked colour.
    EXPECT_EQ(DxtDecompressor::Unpack565(packed, colour, true), 0x8410);
    EXPECT_EQ(colour[0], 16 * 8 + 4);
    EXPECT_EQ(colour[1], 32 * 4 + 2);
    EXPECT_EQ(colour[2], 16 * 8 + 4);
    EXPECT_EQ(colour[3], 255);
}

// DXT5 codes take 3 bits each and run across byte borders, so three bytes hold eight pixels. With
// 200 and 100, code 2 is (6 * 200 + 100) / 7 = 185, truncated. With 100 and 200 the steps are
// fifths: code 2 is (4 * 100 + 200) / 5 = 120, and codes 6 and 7 are 0 and 255.
TEST(DxtDecompressorTest, AlphaModes) {
    struct Case {
        const char* name;
        int flags;
        std::array<uint8_t, 8> alpha;
        uint8_t expected[16];
    };
    const Case cases[] = {
        // Four bits per pixel, low nibble first, times 17.
        {"DXT3",
         2,
         {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE},
         {0, 17, 34, 51, 68, 85, 102, 119, 136, 153, 170, 187, 204, 221, 238, 255}},
        // 200 > 100: eight interpolated codes; indices 0..7 then 7..0.
        {"DXT5 eight codes",
         4,
         {200, 100, 0x88, 0xC6, 0xFA, 0x77, 0x39, 0x05},
         {200, 100, 185, 171, 157, 142, 128, 114, 114, 128, 142, 157, 171, 185, 100, 200}},
        // 100 <= 200: six codes, then 0 and 255.
        {"DXT5 six codes",
         4,
         {100, 200, 0x88, 0xC6, 0xFA, 0x77, 0x39, 0x05},
         {100, 200, 120, 140, 160, 180, 0, 255, 255, 0, 180, 160, 140, 120, 200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<uint8_t, 16> block{};
        std::copy(c.alpha.begin(), c.alpha.end(), block.begin());
        auto colour = ColourBlock(0xF800, 0x001F);
        // Colour fills the second half of the block, after the 8 alpha bytes. It only makes the
        // block complete, since the test compares nothing but alpha.
        std::copy(colour.begin(), colour.end(), block.begin() + 8);
        std::vector<uint8_t> rgba(64);
        DxtDecompressor::DecompressBlock(rgba.data(), block.data(), c.flags);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(rgba[4 * i + 3], c.expected[i]) << i;
    }
}

TEST(DxtDecompressorTest, PicturesWriteOnlyThePixelsInsideThem) {
    const struct { int width, height; } sizes[] = {{1, 1}, {6, 6}, {5, 9}, {8, 4}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        // Partial blocks count in full: 5x9 needs 2 x 3 = 6 blocks.
        int blocksWide = (size.width + 3) / 4, blocksHigh = (size.height + 3) / 4;
        // Block n is a solid colour: its index word is 0, colour 0 = n + 1 in blue.
        std::vector<uint8_t> blocks;
        for (int n = 0; n < blocksWide * blocksHigh; ++n) {
            auto block = ColourBlock(uint16_t(n + 1), 0);
            // Clearing the four index bytes makes every pixel take colour 0. At most 6 blocks are
            // made, so n + 1 fits in blue's 5 bits.
            for (int i = 4; i < 8; ++i) block[i] = 0;
            blocks.insert(blocks.end(), block.begin(), block.end());
        }
        const size_t pixels = size_t(size.width) * size.height;
        // The 16 extra bytes are a guard, filled with a pattern that must survive the decode. For
        // a 1x1 picture only 4 of the block's 64 decoded bytes may be written.
        std::vector<uint8_t> rgba(pixels * 4 + 16, 0xAB);
        DxtDecompressor::Decompress(1, blocks.data(), size.width, size.height, rgba.data());
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                // Each block has its own blue, so a misplaced block is noticed. In the 6x6
                // picture, pixel (4, 5) lies in block 1 * 2 + 1 = 3, so n is 4 and blue is 4 * 8 +
                // 4 / 4 = 33.
                int n = (y / 4) * blocksWide + x / 4 + 1;
                EXPECT_EQ(rgba[(size_t(y) * size.width + x) * 4 + 2], uint8_t(n * 8 + n / 4))
                    << x << "," << y;
            }
        // Nothing may be written beyond the last pixel.
        for (size_t i = pixels * 4; i < rgba.size(); ++i) ASSERT_EQ(rgba[i], 0xAB) << i;
    }
}

}  // namespace
