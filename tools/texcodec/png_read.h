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

// Sides 1 to 4096; false with a message naming the file otherwise.
bool ReadPng(const std::string& path, Image* image, std::string* error);

}  // namespace texcodec
