// PNG reading through libpng's simplified interface, over the file's bytes without their texts.
#include "png_read.h"

#include <png.h>

#include <cstring>
#include <fstream>

namespace texcodec {
namespace {

// A texture's PNG file at most: far more than the largest texture's pixels stored plainly.
constexpr std::streamoff kMaxFileBytes = std::streamoff(256) << 20;

// The file without its text chunks, which the library would otherwise hold inflated (a hundred
// compressed texts of a few kilobytes each make most of a gibibyte). What cannot be walked as
// chunks is left as it is, for the library to refuse.
void DropTexts(std::vector<uint8_t>& png) {
    size_t at = 8, kept = 8;
    while (png.size() >= at + 12) {
        const uint8_t* chunk = png.data() + at;
        const size_t length =
            size_t(chunk[0]) << 24 | size_t(chunk[1]) << 16 | size_t(chunk[2]) << 8 | chunk[3];
        if (length > png.size() - at - 12) break;
        const bool text = std::memcmp(chunk + 4, "tEXt", 4) == 0 ||
                          std::memcmp(chunk + 4, "zTXt", 4) == 0 ||
                          std::memcmp(chunk + 4, "iTXt", 4) == 0;
        if (!text) {
            std::memmove(png.data() + kept, chunk, 12 + length);
            kept += 12 + length;
        }
        at += 12 + length;
    }
    std::memmove(png.data() + kept, png.data() + at, png.size() - at);
    png.resize(kept + png.size() - at);
}

}  // namespace

bool ReadPng(const std::string& path, Image* image, std::string* error, uint32_t maxSide,
             uint64_t maxPixels) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return *error = path + ": cannot be opened", false;
    const std::streamoff size = file.tellg();
    if (size < 8 || size > kMaxFileBytes)
        return *error = path + ": not a PNG file of at most 256 MiB", false;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
        return *error = path + ": cannot be read", false;
    DropTexts(bytes);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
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
