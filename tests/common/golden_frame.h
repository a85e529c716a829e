// Compares a frame with its golden PNG within a tolerance per channel; with
// KIV_GXM_UPDATE_GOLDEN=1 it writes the golden PNG instead (check it by eye before committing).
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "rgb_png.h"

namespace kivtest {

inline bool UpdatingGoldenFrames() {
    const char* update = std::getenv("KIV_GXM_UPDATE_GOLDEN");
    return update && std::string(update) == "1";
}

// `rgba`: packed R, G, B, A rows. Alpha is not compared.
inline ::testing::AssertionResult MatchesGoldenFrame(const std::string& path, const uint8_t* rgba,
                                                     uint32_t width, uint32_t height,
                                                     int tolerance) {
    if (UpdatingGoldenFrames()) {
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        png.width = width;
        png.height = height;
        png.format = PNG_FORMAT_RGBA;
        if (!png_image_write_to_file(&png, path.c_str(), 0, rgba, 0, nullptr))
            return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess() << "written";
    }
    RgbImage golden;
    if (!ReadRgbPng(path, &golden))
        return ::testing::AssertionFailure()
               << path << " is missing; make it with KIV_GXM_UPDATE_GOLDEN=1";
    if (golden.width != width || golden.height != height)
        return ::testing::AssertionFailure()
               << "golden frame is " << golden.width << " x " << golden.height;
    int worst = 0;
    size_t worst_at = 0;
    for (size_t i = 0, n = size_t(width) * height; i < n; ++i) {
        for (int ch = 0; ch < 3; ++ch) {
            const int d = std::abs(int(golden.rgb[i * 3 + ch]) - int(rgba[i * 4 + ch]));
            if (d > worst) worst = d, worst_at = i;
        }
    }
    if (worst > tolerance)
        return ::testing::AssertionFailure() << "pixel (" << worst_at % width << ", "
                                             << worst_at / width << ") differs by " << worst;
    return ::testing::AssertionSuccess();
}

}  // namespace kivtest
