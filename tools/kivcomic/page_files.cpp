// Page files: PNG and JPEG pictures of RGBA pages (JPEG drops the alpha, read back opaque).
#include "page_files.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace kivcomic {
namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A page's side at most; a page's pixels at most (a GiB of RGBA).
constexpr uint32_t kMaxSide = 65535;
constexpr uint64_t kMaxPixels = uint64_t(1) << 28;

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JpegFail(j_common_ptr info) {
    auto* failure = reinterpret_cast<JpegError*>(info->err);
    info->err->format_message(info, failure->message);
    std::longjmp(failure->jump, 1);
}

// A warning means damaged data (a cut file is completed with grey): it stops the read too.
void JpegWarn(j_common_ptr info, int level) {
    if (level < 0) JpegFail(info);
}

bool ReadJpeg(const std::string& path, texcodec::Image* image, std::string* error) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return *error = path + ": cannot open", false;
    jpeg_decompress_struct info;
    JpegError failure;
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = JpegFail;
    failure.manager.emit_message = JpegWarn;
    if (setjmp(failure.jump)) {
        jpeg_destroy_decompress(&info);
        std::fclose(file);
        image->rgba = {};
        return *error = path + ": " + failure.message, false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    if (info.image_width > kMaxSide || info.image_height > kMaxSide ||
        uint64_t(info.image_width) * info.image_height > kMaxPixels) {
        jpeg_destroy_decompress(&info);
        std::fclose(file);
        return *error = path + ": size out of range", false;
    }
    jpeg_start_decompress(&info);
    image->width = info.output_width;
    image->height = info.output_height;
    image->rgba.assign(size_t(image->width) * image->height * 4, 255);
    std::vector<JSAMPLE> row(size_t(image->width) * 3);
    while (info.output_scanline < info.output_height) {
        uint8_t* out = &image->rgba[size_t(info.output_scanline) * image->width * 4];
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (uint32_t x = 0; x < image->width; ++x)
            for (int c = 0; c < 3; ++c) out[x * 4 + c] = row[x * 3 + c];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return true;
}

}  // namespace

bool WritePng(const texcodec::Image& image, const std::string& path, std::string* error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = image.width;
    png.height = image.height;
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), 0, nullptr))
        return *error = "cannot write " + path, false;
    return true;
}

bool WriteJpeg(const texcodec::Image& image, const std::string& path, int quality,
               std::string* error) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return *error = "cannot write " + path, false;
    jpeg_compress_struct info;
    jpeg_error_mgr manager;
    info.err = jpeg_std_error(&manager);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = image.width;
    info.image_height = image.height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(size_t(image.width) * 3);
    while (info.next_scanline < info.image_height) {
        const uint8_t* in = &image.rgba[size_t(info.next_scanline) * image.width * 4];
        for (uint32_t x = 0; x < image.width; ++x)
            for (int c = 0; c < 3; ++c) row[x * 3 + c] = in[x * 4 + c];
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0 || (*error = "cannot write " + path, false);
}

bool ReadPage(const std::string& path, texcodec::Image* image, std::string* error) {
    if (EndsWith(path, ".png")) return texcodec::ReadPng(path, image, error, kMaxSide, kMaxPixels);
    if (EndsWith(path, ".jpg") || EndsWith(path, ".jpeg")) return ReadJpeg(path, image, error);
    *error = path + ": a page must be .png or .jpg";
    return false;
}

}  // namespace kivcomic
