/*
 * Computes where element (x, y) lies in linear, tiled and swizzled grids, how many elements such a
 * grid spans, and copies between those orders and tightly packed rows. Both copy functions take a
 * row-by-row path for linear grids and otherwise place single elements through OrderedIndex.
 * Offsets and spans count elements, and the copies multiply by element_size to get bytes. Nothing
 * here checks bounds, so callers must supply buffers that are large enough.
 */
#include "gxm/memory_layout.h"

#include <cstring>

namespace kivhost::gxm {
namespace {

// The input must be a power of two no larger than 2^31, which NextPowerOfTwo ensures.
uint32_t Log2(uint32_t power_of_two) {
    uint32_t bits = 0;
    while ((1u << bits) < power_of_two) ++bits;
    return bits;
}

// Element offset of (x, y) in the ordered grid.
size_t OrderedIndex(MemoryOrder order, uint32_t x, uint32_t y, uint32_t stride,
                    uint32_t grid_height) {
    switch (order) {
        case MemoryOrder::kLinear:
            return size_t(y) * stride + x;
        case MemoryOrder::kTiled:
            return TiledIndex(x, y, stride);
        case MemoryOrder::kSwizzled:
            return SwizzledIndex(x, y, stride, grid_height);
    }
    return 0;
}

}  // namespace

uint32_t NextPowerOfTwo(uint32_t value) {
    // Values past the largest 32-bit power stop there; the layout spans they give are then far
    // larger than any mapped block, so the bounds checks refuse the surface.
    if (value > 0x80000000u) return 0x80000000u;
    // Starting at 1 makes 0 give 1, so the result is a usable size and mask even for an empty
    // side; 5 gives 8 and 8 stays 8.
    uint32_t power = 1;
    while (power < value) power <<= 1;
    return power;
}

// Interleaves the low bits of both coordinates, y in the even positions and x in the odd, for as
// many bits as the shorter side has. The longer side's remaining bits go above them, which lays
// square blocks one after another. In an 8 by 2 grid, (5, 1) interleaves to 3 and x's remaining 4
// shifts to 8, giving 11.
uint32_t SwizzledIndex(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const uint32_t wp = NextPowerOfTwo(width), hp = NextPowerOfTwo(height);
    const uint32_t c = Log2(wp < hp ? wp : hp);
    uint32_t index = 0;
    for (uint32_t k = 0; k < c; ++k) {
        index |= ((y >> k) & 1u) << (2 * k);
        index |= ((x >> k) & 1u) << (2 * k + 1);
    }
    index |= (x & ~(hp - 1)) << c;
    index |= (y & ~(wp - 1)) << c;
    return index;
}

// Tiles are 32 by 32 elements, stored row by row. With width 70 there are 3 tiles per row, so (33,
// 40) is in tile 4 at 4 * 1024 + 8 * 32 + 1 = 4353.
uint32_t TiledIndex(uint32_t x, uint32_t y, uint32_t width) {
    const uint32_t tiles_per_row = (width + 31) / 32;
    const uint32_t tile = (y / 32) * tiles_per_row + x / 32;
    return tile * 1024 + (y % 32) * 32 + x % 32;
}

size_t GridElements(MemoryOrder order, uint32_t width, uint32_t height, uint32_t stride) {
    switch (order) {
        case MemoryOrder::kLinear:
            // The last row ends at width, not stride: 100 by 3 with stride 128 spans 356. The zero
            // test keeps height - 1 from wrapping.
            return height == 0 ? 0 : size_t(height - 1) * stride + width;
        case MemoryOrder::kTiled:
            return size_t((stride + 31) / 32) * ((height + 31) / 32) * 1024;
        case MemoryOrder::kSwizzled:
            return size_t(NextPowerOfTwo(stride)) * NextPowerOfTwo(height);
    }
    return 0;
}

// The linear side is packed at width elements per row, while stride and grid_height describe the
// whole ordered grid and may exceed the copied area.
void OrderedToLinear(MemoryOrder order, const uint8_t* source, uint32_t stride,
                     uint32_t grid_height, uint8_t* linear, uint32_t width, uint32_t height,
                     size_t element_size) {
    if (order == MemoryOrder::kLinear) {
        for (uint32_t y = 0; y < height; ++y) {
            std::memcpy(linear + size_t(y) * width * element_size,
                        source + size_t(y) * stride * element_size, width * element_size);
        }
        return;
    }
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            std::memcpy(linear + (size_t(y) * width + x) * element_size,
                        source + OrderedIndex(order, x, y, stride, grid_height) * element_size,
                        element_size);
        }
    }
}

// Elements of the destination outside width by height keep their contents.
void LinearToOrdered(MemoryOrder order, const uint8_t* linear, uint32_t width, uint32_t height,
                     uint8_t* destination, uint32_t stride, uint32_t grid_height,
                     size_t element_size) {
    if (order == MemoryOrder::kLinear) {
        for (uint32_t y = 0; y < height; ++y) {
            std::memcpy(destination + size_t(y) * stride * element_size,
                        linear + size_t(y) * width * element_size, width * element_size);
        }
        return;
    }
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            std::memcpy(destination + OrderedIndex(order, x, y, stride, grid_height) * element_size,
                        linear + (size_t(y) * width + x) * element_size, element_size);
        }
    }
}

}  // namespace kivhost::gxm
