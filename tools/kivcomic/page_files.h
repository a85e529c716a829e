// Page pictures as files: PNG through the PNG library, JPEG through the JPEG library, written by
// `kivcomic pages` and read back by `kivcomic pack` as a viewer shows them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "background_colour.h"
#include "png_read.h"

namespace kivcomic {

bool WritePng(const texcodec::Image& image, const std::string& path, std::string* error);
bool WriteJpeg(const texcodec::Image& image, const std::string& path, int quality,
               std::string* error);
// A page picture as it is shown, opaque: PNG or JPEG told by the file's signature (whatever its
// name), turned upright by its EXIF orientation, CMYK converted, transparency composited over
// the background the reader shows behind the page. False with a message naming the file.
bool ReadPage(const std::string& path, const Rgb& background, texcodec::Image* image,
              std::string* error);
// The same from the file's bytes; name is what messages call it.
bool DecodePage(const uint8_t* data, size_t size, const std::string& name, const Rgb& background,
                texcodec::Image* image, std::string* error);

}  // namespace kivcomic
