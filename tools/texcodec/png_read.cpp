// PNG reading through libpng's simplified interface.
#include "png_read.h"

#include <png.h>

namespace texcodec {

bool ReadPng(const std::string& path, Image* image, std::string* error, uint32_t maxSide,
             uint64_t maxPixels) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        *error = path + ": " + png.message;
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    if (png.width == 0 || png.height == 0 || png.width > maxSide || png.height > maxSide ||
        uint64_t(png.width) * png.height > maxPixels) {
        *error = path + ": size out of range";
        png_image_free(&png);
        return false;
    }
    image->width = png.width;
    image->height = png.height;
    image->rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image->rgba.data(), 0, nullptr)) {
        *error = path + ": " + png.message;
        return false;
    }
    return true;
}

}  // namespace texcodec
