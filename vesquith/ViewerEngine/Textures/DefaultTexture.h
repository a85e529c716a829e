// The built-in default texture: a 64 x 64 DXT1 file image of green and blue 8 x 8 squares,
// embedded at build time by kivtex.
#pragma once

#include <array>

namespace DefaultTexture {

constexpr unsigned kSide = 64;
constexpr unsigned kFileSize = 16 + 2048;

using Image = std::array<unsigned char, kFileSize>;

// "DXT1", width, height, block-data size, then the blocks in file word order.
extern unsigned char const kFileImage[];
extern unsigned int const kFileImageSize;

}  // namespace DefaultTexture
