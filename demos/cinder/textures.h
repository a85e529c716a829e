// The game's six textures, drawn by the program at start-up: 32-bit pixels with alpha in the
// top byte, then red, green, blue.
#pragma once

#include <cstdint>
#include <vector>

enum TextureIndex {
    kTexTitle,
    kTexCaption,
    kTexScope,
    kTexGround,
    kTexMoon,
    kTexDigits,
    kTexCount
};

struct TextureImage {
    uint32_t width;
    uint32_t height;
    std::vector<uint32_t> pixels;
};

TextureImage MakeTexture(TextureIndex which);

// Digits are seven-segment figures in 18 x 64 cells; segment k (0 top, 1 upper right,
// 2 lower right, 3 bottom, 4 lower left, 5 upper left, 6 middle) is lit in digit d when
// bit k of kDigitSegments[d] is set. kSegmentCentre gives each segment's centre in its cell.
extern const uint8_t kDigitSegments[10];
extern const int kSegmentCentre[7][2];
