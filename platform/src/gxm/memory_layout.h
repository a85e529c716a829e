// Element orders of surfaces and textures in memory: linear rows, 32x32 tiles and the swizzle.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kivhost::gxm {

enum class MemoryOrder { kLinear, kTiled, kSwizzled };

// Element index of (x, y) in a swizzled grid of width x height elements: the low bits of the row
// and column interleaved over the square part, the remaining high bits above them.
uint32_t SwizzledIndex(uint32_t x, uint32_t y, uint32_t width, uint32_t height);
// Element index of (x, y) in a grid of 32x32-element tiles stored in row-major tile order, each
// tile as its 32 rows; `width` elements per row (rounded up to whole tiles).
uint32_t TiledIndex(uint32_t x, uint32_t y, uint32_t width);
// Elements a grid of width x height occupies in the given order (linear rows of `stride`).
size_t GridElements(MemoryOrder order, uint32_t width, uint32_t height, uint32_t stride);
uint32_t NextPowerOfTwo(uint32_t value);

// Copies width x height elements of `elementSize` bytes between an ordered grid and linear rows
// of `width` elements. For the linear order `stride` is the source row in elements; tiled grids
// are `stride` elements wide; swizzled grids are stride x gridHeight.
void OrderedToLinear(MemoryOrder order, const uint8_t* source, uint32_t stride, uint32_t gridHeight,
                     uint8_t* linear, uint32_t width, uint32_t height, size_t elementSize);
void LinearToOrdered(MemoryOrder order, const uint8_t* linear, uint32_t width, uint32_t height,
                     uint8_t* destination, uint32_t stride, uint32_t gridHeight,
                     size_t elementSize);

}  // namespace kivhost::gxm
