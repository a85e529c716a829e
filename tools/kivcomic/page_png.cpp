// PNG pages through the PNG library, as RGBA of any colour type and depth: palettes, grey and
// tRNS expanded, 16-bit samples taken by their high byte, as viewers show them (the library's
// simplified reader would take 16-bit samples as linear light and brighten them), and turned
// by an eXIf chunk's orientation.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <utility>
#include <vector>

#include "page_decoders.h"

namespace kivcomic {
namespace {

// Inflate gives at most 1,032 bytes a compressed byte (a 258-byte match in two bits).
constexpr uint64_t kMaxInflateRatio = 1032;

uint32_t Be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The bytes of filtered rows the header claims: what the file's compressed data must inflate
// to (interlaced pictures need a little more).
uint64_t RawBytes(const uint8_t* ihdr) {
    const uint64_t width = Be32(ihdr), height = Be32(ihdr + 4);
    const unsigned depth = ihdr[8], type = ihdr[9];
    const unsigned channels = type == 2 ? 3 : type == 4 ? 2 : type == 6 ? 4 : 1;
    return height * (1 + (width * channels * depth + 7) / 8);
}

struct Reader {
    const uint8_t* data;
    size_t size, at;
    std::jmp_buf jump;
    std::string message;
};

void Fail(png_structp png, png_const_charp message) {
    auto* reader = static_cast<Reader*>(png_get_error_ptr(png));
    reader->message = message;
    std::longjmp(reader->jump, 1);
}

void Warn(png_structp, png_const_charp) {}

void ReadBytes(png_structp png, png_bytep out, size_t count) {
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    if (count > reader->size - reader->at)
        Fail(png, "the file ends before its picture is complete");
    std::memcpy(out, reader->data + reader->at, count);
    reader->at += count;
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, texcodec::Image* image, std::string* error) {
    // The signature, then IHDR: its length, its name, width, height, depth and colour type.
    if (size < 8 + 8 + 13 || Be32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return *error = "the file ends before its picture header", false;
    // The claimed size is checked before the library sets anything up for it.
    const uint32_t width = Be32(data + 16), height = Be32(data + 20);
    const uint64_t pixels = uint64_t(width) * height;
    if (pixels == 0)
        return *error = std::to_string(width) + " x " + std::to_string(height) +
                        " pixels: a page has at least one pixel each way",
               false;
    const bool sized = width <= kMaxPageSide && height <= kMaxPageSide && pixels <= kMaxPagePixels;
    if (!sized)
        return *error = std::to_string(width) + " x " + std::to_string(height) +
                        " pixels are more than a page may have",
               false;
    // Every chunk up to the end chunk lies inside the file: the library allocates some (eXIf) at
    // the length they claim before reading them. Only the data chunks' bytes can fill the pixels:
    // other chunks (a text of any length) add nothing to what the data inflates to.
    uint64_t dataBytes = 0;
    for (size_t at = 8;;) {
        const uint32_t length = size - at >= 12 ? Be32(data + at) : 0;
        if (size - at < 12 || length > size - at - 12)
            return *error = "the file ends before its picture is complete", false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) break;
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0) dataBytes += length;
        at += 12 + size_t(length);
    }
    if (RawBytes(data + 16) > kMaxInflateRatio * dataBytes)
        return *error = std::to_string(width) + " x " + std::to_string(height) +
                        " pixels are more than its " + std::to_string(dataBytes) +
                        " bytes of image data can hold",
               false;
    Reader reader{data, size, 0, {}, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, Fail, Warn);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return *error = "out of memory", false;
    }
    std::vector<png_bytep> rows;  // made before the jump is set (see DecodeJpeg)
    if (setjmp(reader.jump)) {
        png_destroy_read_struct(&png, &info, nullptr);
        image->rgba = {};
        return *error = reader.message, false;
    }
    png_set_read_fn(png, &reader, ReadBytes);
    // Of the chunks beside the picture only eXIf is read: the others (texts, colour profiles,
    // compressed or not, a hundred of them) would be held whole, inflated, for nothing shown.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    static const png_byte kRead[] = "eXIf";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, kRead, 1);
    png_read_info(png, info);
    png_uint_32 exifSize = 0;
    png_bytep exif = nullptr;
    const unsigned orientation =
        png_get_eXIf_1(png, info, &exifSize, &exif) != 0 ? TiffOrientation(exif, exifSize) : 1;
    png_set_expand(png);  // palettes, low depths and tRNS to 8-bit channels with alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    image->width = png_get_image_width(png, info);
    image->height = png_get_image_height(png, info);
    image->rgba.assign(size_t(image->width) * image->height * 4, 0);
    rows.resize(image->height);
    for (uint32_t y = 0; y < image->height; ++y)
        rows[y] = &image->rgba[size_t(y) * image->width * 4];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    *image = Orient(std::move(*image), orientation);
    return true;
}

}  // namespace kivcomic
