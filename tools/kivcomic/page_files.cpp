// Page files: the pictures `kivcomic pages` writes (JPEG drops the alpha), and the reading of a
// person's page files by their signature with the transparency composited away.
#include "page_files.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "page_decoders.h"

namespace kivcomic {
namespace {

// A page file's bytes at most: a GiB, as its pixels.
constexpr uint64_t kMaxPageFileBytes = uint64_t(1) << 30;

// The size is tested first, so a file shorter than the signature is never read past its end.
bool IsPng(const uint8_t* data, size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return size >= 8 && std::memcmp(data, kSignature, 8) == 0;
}

// The start-of-image marker FF D8 and the FF that opens the next marker; what kind of marker
// follows does not matter.
bool IsJpeg(const uint8_t* data, size_t size) {
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// Each pixel over the background by its alpha, then opaque.
void Composite(texcodec::Image& image, const Rgb& background) {
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        const unsigned alpha = image.rgba[i + 3];
        if (alpha == 255) continue;
        // Adding 127 rounds to the nearest value: 101 at alpha 128 over black is (12928 + 127) /
        // 255 = 51, where plain division gives 50. The sum is at most 255 * 255 + 127, so the
        // result fits a byte.
        for (int c = 0; c < 3; ++c)
            image.rgba[i + c] =
                uint8_t((image.rgba[i + c] * alpha + background[c] * (255 - alpha) + 127) / 255);
        image.rgba[i + 3] = 255;
    }
}

}  // namespace

bool WritePng(const texcodec::Image& image, const std::string& path, std::string* error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = image.width;
    png.height = image.height;
    png.format = PNG_FORMAT_RGBA;
    // The zeros stand for 8-bit output and tightly packed rows. The comma form sets the message
    // and then returns false, as elsewhere in these functions.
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
    // Needs the input colour space set above, and must come before the quality, which would
    // otherwise be reset to the default.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // The library takes three components a pixel, so each row is repacked without alpha: pixel 2
    // moves from bytes 8 to 10 to bytes 6 to 8. Colours are copied as they are, not blended.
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
    // Buffered data may reach the disk only on closing, so a full disk can first show here; the
    // result decides success.
    return std::fclose(file) == 0 || (*error = "cannot write " + path, false);
}

bool DecodePage(const uint8_t* data, size_t size, const std::string& name, const Rgb& background,
                texcodec::Image* image, std::string* error) {
    // The decoders report a bare reason, and the page's name is put in front of it in one place
    // below.
    std::string reason;
    bool read = false;
    if (size == 0)
        reason = "the file is empty";
    else if (IsPng(data, size))
        read = DecodePng(data, size, image, &reason);
    else if (IsJpeg(data, size))
        read = DecodeJpeg(data, size, image, &reason);
    else
        reason = "not a picture kivcomic reads (pages are PNG or JPEG files)";
    if (!read) return *error = name + ": " + reason, false;
    Composite(*image, background);
    return true;
}

bool ReadPage(const std::string& path, const Rgb& background, texcodec::Image* image,
              std::string* error) {
    // Opened at its end so that tellg gives the size, which is checked before any memory is taken
    // for it. An empty file passes and gets its message from DecodePage.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return *error = path + ": cannot be opened", false;
    const std::streamoff size = file.tellg();
    if (size < 0 || uint64_t(size) > kMaxPageFileBytes)
        return *error = path + ": more than a page file may hold (1 GiB)", false;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
        return *error = path + ": cannot be read", false;
    return DecodePage(bytes.data(), bytes.size(), path, background, image, error);
}

}  // namespace kivcomic
