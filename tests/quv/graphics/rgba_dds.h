// Test pictures in the DDS format, made here byte by byte.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace quv_graphics_test {

// An uncompressed 32-bit DDS (red in the low byte) of `levels` levels; byte i of the pixel
// data holds i mod 251.
inline std::vector<unsigned char> RgbaDds(uint32_t w, uint32_t h, uint32_t levels) {
    std::vector<unsigned char> out(128, 0);
    auto put = [&](size_t at, uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
    std::memcpy(out.data(), "DDS ", 4);
    put(4, 124);
    put(8, 0x2100F);  // caps, height, width, pitch, pixel format, mip count
    put(12, h);
    put(16, w);
    put(20, w * 4);
    put(28, levels);
    put(76, 32);
    put(80, 0x41);  // RGB with alpha
    put(88, 32);
    put(92, 0xFF);
    put(96, 0xFF00);
    put(100, 0xFF0000);
    put(104, 0xFF000000u);
    size_t bytes = 0;
    for (uint32_t i = 0, lw = w, lh = h;
         i<levels; ++i, lw = lw> 1 ? lw / 2 : 1, lh = lh > 1 ? lh / 2 : 1)
        bytes += size_t(lw) * lh * 4;
    for (size_t i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(i % 251));
    return out;
}

}  // namespace quv_graphics_test
