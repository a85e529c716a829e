// The DXT block decoder against the reference decompressor: seeded random blocks of every
// mode, and whole pictures of awkward sizes, byte for byte.
#include <gtest/gtest.h>
#include <squish.h>

#include <cstring>
#include <random>
#include <vector>

#include "Textures/DxtDecompressor.h"

namespace {

TEST(DxtReferenceTest, RandomBlocksOfEveryModeMatchByteForByte) {
    const struct {
        const char* name;
        // The two libraries have their own flag values, so each mode lists both, with its block
        // size in bytes.
        int ours, reference, bytes;
    } modes[] = {{"DXT1", DxtDecompressor::kDxt1, squish::kDxt1, 8},
                 {"DXT3", DxtDecompressor::kDxt3, squish::kDxt3, 16},
                 {"DXT5", DxtDecompressor::kDxt5, squish::kDxt5, 16}};
    // The fixed seed makes a failing block number reproducible. One generator serves all modes in
    // turn, so changing the modes or the count changes the blocks that follow.
    std::mt19937 random(34);
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.name);
        for (int i = 0; i < 4000; ++i) {
            uint8_t block[16];
            for (uint8_t& b : block) b = uint8_t(random());
            // Half the DXT1 blocks in the three-colour mode (colour 0 <= colour 1).
            int colour = mode.bytes == 16 ? 8 : 0;
            // On odd turns the high bytes of the endpoints are put in rising order, which settles
            // the comparison unless they are equal. Even turns keep their random order, so both
            // modes come up. In the 16-byte formats the endpoints start at byte 8.
            if (i % 2 && block[colour + 1] > block[colour + 3])
                std::swap(block[colour + 1], block[colour + 3]);
            uint8_t ours[64], reference[64];
            DxtDecompressor::DecompressBlock(ours, block, mode.ours | DxtDecompressor::kRgba);
            squish::Decompress(reference, block, mode.reference);
            // All 64 bytes must be equal, so the interpolation has to round exactly as the
            // reference does.
            ASSERT_EQ(std::memcmp(ours, reference, 64), 0) << "block " << i;
        }
    }
}

TEST(DxtReferenceTest, PicturesOfEdgeSizesMatch) {
    const struct { int width, height; } sizes[] = {{1, 1}, {6, 6}, {5, 9}, {64, 4}};
    std::mt19937 random(7);
    for (const auto& size : sizes) {
        for (int dxt5 = 0; dxt5 < 2; ++dxt5) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) +
                         (dxt5 ? " DXT5" : " DXT1"));
            int blockBytes = dxt5 ? 16 : 8;
            // For 5x9 this is 2 * 3 = 6 blocks: 48 bytes of DXT1 or 96 of DXT5.
            std::vector<uint8_t> blocks(size_t((size.width + 3) / 4) * ((size.height + 3) / 4) *
                                        blockBytes);
            for (uint8_t& b : blocks) b = uint8_t(random());
            // The output holds exactly the visible pixels, so both decoders have to clip the
            // blocks at the right and bottom edges.
            std::vector<uint8_t> ours(size_t(size.width) * size.height * 4);
            std::vector<uint8_t> reference(ours.size());
            DxtDecompressor::Decompress(
                (dxt5 ? DxtDecompressor::kDxt5 : DxtDecompressor::kDxt1) | DxtDecompressor::kRgba,
                blocks.data(), size.width, size.height, ours.data());
            // The reference takes its output first and the blocks after the size, the reverse of
            // the call above.
            squish::DecompressImage(reference.data(), size.width, size.height, blocks.data(),
                                    dxt5 ? squish::kDxt5 : squish::kDxt1);
            EXPECT_EQ(ours, reference);
        }
    }
}

}  // namespace
