/*
 * Converts a frame to packed RGB and has libpng write it. CaptureShownFrame adds the folder and
 * prints errors, while WritePng only returns them.
 */
#include "display/capture.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "core/settings.h"

namespace kivhost::display {

bool WritePng(const std::string& path, const Frame& frame, std::string& error) {
    if (frame.width == 0 || frame.height == 0) {
        error = "no frame";
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = frame.width;
    image.height = frame.height;
    image.format = PNG_FORMAT_RGB;
    // Widening to size_t before multiplying keeps the byte count from wrapping in 32 bits.
    std::vector<uint8_t> rgb(size_t(frame.width) * frame.height * 3);
    // Pixel 2 goes from rgba bytes 8 to 10 into rgb bytes 6 to 8; its alpha, byte 11, is skipped.
    for (size_t i = 0, n = size_t(frame.width) * frame.height; i < n; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = frame.rgba[i * 4 + c];
    // A row stride of 0 tells libpng that the rows are packed without gaps.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

bool CaptureShownFrame(const std::string& name) {
    std::string folder = Setting("KIV_CAPTURE_DIR");
    if (folder.empty()) {
        std::fprintf(stderr, "capture %s: KIV_CAPTURE_DIR is not set\n", name.c_str());
        return false;
    }
    std::string error;
    if (!WritePng(folder + "/" + name, ShownFrame(), error)) {
        std::fprintf(stderr, "capture %s: %s\n", name.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace kivhost::display
