// DXT block encoding of RGBA pictures: each block between its extreme colours.
#pragma once

#include <cstdint>
#include <vector>

#include "png_read.h"

namespace texcodec {

enum class DxtKind { kDxt1, kDxt3, kDxt5 };

// Blocks in rows, left to right, in the standard word order; edge blocks repeat the last
// column and row.
std::vector<uint8_t> EncodeDxt(const Image& image, DxtKind kind);

}  // namespace texcodec
