// Page pictures as files: PNG through the PNG library, JPEG through the JPEG library, written by
// `kivcomic pages` and read back by `kivcomic pack`.
#pragma once

#include <string>

#include "png_read.h"

namespace kivcomic {

bool WritePng(const texcodec::Image& image, const std::string& path, std::string* error);
bool WriteJpeg(const texcodec::Image& image, const std::string& path, int quality,
               std::string* error);
// A ".png" or ".jpg" page; false with a message for another name or a broken file.
bool ReadPage(const std::string& path, texcodec::Image* image, std::string* error);

}  // namespace kivcomic
