// Reads a PNG file (such as a captured frame) as 8-bit RGB, for tests that check its pixels.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kivtest {

struct RgbImage {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* At(uint32_t x, uint32_t y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

// False when the file is missing or not a readable PNG.
inline bool ReadRgbPng(const std::string& path, RgbImage* image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    png.format = PNG_FORMAT_RGB;
    image->width = png.width;
    image->height = png.height;
    image->rgb.resize(PNG_IMAGE_SIZE(png));
    return png_image_finish_read(&png, nullptr, image->rgb.data(), 0, nullptr) != 0;
}

}  // namespace kivtest
