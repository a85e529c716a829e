// Reading PNG pictures into RGBA pixels, for the tools that make textures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace texcodec {

struct Image {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom, four bytes a pixel
};

// Sides 1 to maxSide and at most maxPixels pixels (a texture's limits by default); false with a
// message naming the file otherwise.
bool ReadPng(const std::string& path, Image* image, std::string* error, uint32_t maxSide = 4096,
             uint64_t maxPixels = uint64_t(4096) * 4096);

}  // namespace texcodec
