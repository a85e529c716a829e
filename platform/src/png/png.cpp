// PNG decoding through libpng's simplified reader.
#include <kiv/png.h>
#include <png.h>

#include <cstdint>

extern "C" {

KivInt32 kivPngDec(void* output, KivSize outputSize, const void* source, KivSize sourceSize,
                   KivUInt32* width, KivUInt32* height, KivUInt32* pitch) {
    if (!output || !source || !width || !height || !pitch) return KIV_PNG_ERROR_INVALID_POINTER;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, source, sourceSize))
        return KIV_PNG_ERROR_BAD_DATA;
    image.format = PNG_FORMAT_RGBA;
    // The header alone decides; nothing is allocated for a picture that cannot fit.
    uint64_t bytes = uint64_t(image.width) * image.height * 4;
    if (bytes > INT32_MAX) {
        png_image_free(&image);
        return KIV_PNG_ERROR_BAD_DATA;
    }
    if (bytes > outputSize) {
        png_image_free(&image);
        return KIV_PNG_ERROR_OUTPUT_TOO_SMALL;
    }
    if (!png_image_finish_read(&image, nullptr, output, 0, nullptr)) return KIV_PNG_ERROR_BAD_DATA;
    *width = image.width;
    *height = image.height;
    *pitch = image.width;
    return KivInt32(bytes);
}

}  // extern "C"
