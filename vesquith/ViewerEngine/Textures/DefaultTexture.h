// The built-in default texture: a 64 x 64 DXT1 file image of green and blue 8 x 8 squares.
#pragma once

#include <array>

namespace DefaultTexture {

constexpr unsigned kSide = 64;
constexpr unsigned kSquare = 8;
constexpr unsigned kBlockBytes = 2048;
constexpr unsigned kFileSize = 16 + kBlockBytes;
constexpr unsigned short kGreen = 0x07E0;  // 5:6:5, the top-left square
constexpr unsigned short kBlue = 0x001F;

using Image = std::array<unsigned char, kFileSize>;

// The file image: "DXT1", width, height, block-data size, then the blocks in file word order.
Image const& FileImage();

}  // namespace DefaultTexture
