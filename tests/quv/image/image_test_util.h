// Shared helpers of the image tests: images made from descriptions, opened from memory, and
// their decoded rows compared with the expected pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "imggen.h"
#include "misc/image/image/image.h"

namespace imagetest {

inline imggen::Generated Make(const std::string& description) {
    imggen::Generated g;
    std::string error;
    EXPECT_TRUE(imggen::Generate(description, &g, &error)) << error;
    return g;
}

inline quv::image::ImagePtr OpenMemory(imggen::Generated& g) {
    return quv::image::Image::Open(g.bytes.data(), g.bytes.size());
}

// The rows of a decoded element, each `bytes_per_row` bytes, without pitch padding.
inline std::vector<uint8_t> Rows(quv::image::Image& image, size_t bytes_per_row) {
    quv::image::ImageBuffer b = image.ToBuffer();
    std::vector<uint8_t> out;
    if (!b.buff) return out;
    uint64_t pitch = image.GetMemPitch(0);
    for (int32_t y = 0; y < image.GetExtent().h; ++y) {
        auto* row = static_cast<const uint8_t*>(b.buff) + y * pitch;
        out.insert(out.end(), row, row + bytes_per_row);
    }
    return out;
}

inline std::vector<uint8_t> Rgba(quv::image::Image& image) {
    return Rows(image, size_t(image.GetExtent().w) * 4);
}

// The expected RGBA of a sub-rectangle of a generated image.
inline std::vector<uint8_t> Crop(const imggen::Generated& g, int x0, int y0, int w, int h) {
    std::vector<uint8_t> out;
    for (int y = y0; y < y0 + h; ++y)
        out.insert(out.end(), g.rgba.begin() + (size_t(y) * g.width + x0) * 4,
                   g.rgba.begin() + (size_t(y) * g.width + x0 + w) * 4);
    return out;
}

// A decode-cancel callback that asks to stop on its n-th call.
struct CancelAt {
    int n;
    int calls = 0;
    static bool Poll(void* self) {
        auto* c = static_cast<CancelAt*>(self);
        return ++c->calls >= c->n;
    }
};

}  // namespace imagetest
