// JPEG decoding through libjpeg-turbo into R, G, B, A pixels with 16-pixel padding. Each
// call has its own decompressor, so decodes on several threads do not meet.
#include <kiv/jpeg.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <jpeglib.h>

namespace {

struct Library {
    std::mutex lock;
    bool started = false;
};

Library& TheLibrary() {
    static Library* library = new Library;
    return *library;
}

bool Started() {
    Library& lib = TheLibrary();
    std::lock_guard<std::mutex> guard(lib.lock);
    return lib.started;
}

uint32_t RoundUp16(uint32_t v) {
    return (v + 15) & ~15u;
}

// A decompressor whose errors, and warnings about damaged data, jump back to the caller
// instead of ending the process or passing grey-filled pictures; nothing is printed.
struct Decompressor {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    jmp_buf failed;

    static void OnError(j_common_ptr cinfo) {
        std::longjmp(static_cast<Decompressor*>(cinfo->client_data)->failed, 1);
    }
    static void OnMessage(j_common_ptr cinfo, int level) {
        if (level < 0) OnError(cinfo);  // a warning: the data is corrupt
    }
    static void Silent(j_common_ptr) {}
};

// Opens the stream and reads its headers. The caller has set the jump point.
void ReadHeader(Decompressor& d, const void* stream, KivSize size) {
    d.cinfo.err = jpeg_std_error(&d.errors);
    d.errors.error_exit = &Decompressor::OnError;
    d.errors.emit_message = &Decompressor::OnMessage;
    d.errors.output_message = &Decompressor::Silent;
    d.cinfo.client_data = &d;
    jpeg_create_decompress(&d.cinfo);
    jpeg_mem_src(&d.cinfo, static_cast<const unsigned char*>(stream), (unsigned long)size);
    jpeg_read_header(&d.cinfo, TRUE);
}

// 0 when the picture's colours can become RGBA.
KivInt32 CheckColorSpace(const jpeg_decompress_struct& cinfo, KivInt32* space) {
    switch (cinfo.jpeg_color_space) {
        case JCS_GRAYSCALE:
            *space = KIV_JPEG_COLORSPACE_GRAYSCALE;
            return 0;
        case JCS_YCbCr:
        case JCS_RGB:
            *space = KIV_JPEG_COLORSPACE_YCBCR;
            return 0;
        default:
            return KIV_JPEG_ERROR_UNSUPPORTED_COLORSPACE;
    }
}

KivInt32 CheckCall(const void* stream, KivInt32 mode) {
    if (!Started()) return KIV_JPEG_ERROR_NOT_INITIALIZED;
    if (!stream) return KIV_JPEG_ERROR_INVALID_POINTER;
    if (mode != KIV_JPEG_MODE_RGBA) return KIV_JPEG_ERROR_INVALID_PARAMETER;
    return 0;
}

// 0 when the picture can become RGBA, with its colour space and the padded output's bytes
// (which must fit a 32-bit count).
KivInt32 CheckPicture(const jpeg_decompress_struct& cinfo, KivInt32* space, uint64_t* bytes) {
    KivInt32 rc = CheckColorSpace(cinfo, space);
    if (rc < 0) return rc;
    *bytes = uint64_t(RoundUp16(cinfo.image_width)) * RoundUp16(cinfo.image_height) * 4;
    return *bytes > INT32_MAX ? KIV_JPEG_ERROR_BAD_DATA : 0;
}

// Repeats the last column into the padding on the right and the last row into the rows
// below.
void FillPadding(uint8_t* rgba, uint32_t w, uint32_t h, uint32_t padded_w, uint32_t padded_h) {
    size_t stride = size_t(padded_w) * 4;
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* row = rgba + y * stride;
        for (uint32_t x = w; x < padded_w; ++x) std::memcpy(row + x * 4, row + (w - 1) * 4, 4);
    }
    for (uint32_t y = h; y < padded_h; ++y) {
        std::memcpy(rgba + y * stride, rgba + (h - 1) * stride, stride);
    }
}

}  // namespace

extern "C" {

KivInt32 kivJpegInitMJpeg(void) {
    Library& lib = TheLibrary();
    std::lock_guard<std::mutex> guard(lib.lock);
    if (lib.started) return KIV_JPEG_ERROR_ALREADY_INITIALIZED;
    lib.started = true;
    return 0;
}

KivInt32 kivJpegFinishMJpeg(void) {
    Library& lib = TheLibrary();
    std::lock_guard<std::mutex> guard(lib.lock);
    if (!lib.started) return KIV_JPEG_ERROR_NOT_INITIALIZED;
    lib.started = false;
    return 0;
}

KivInt32 kivJpegGetOutputInfo(const void* stream, KivSize streamSize, KivInt32 format,
                              KivInt32 mode, KivJpegOutputInfo* info) {
    KivInt32 rc = CheckCall(stream, mode);
    if (rc < 0) return rc;
    if (!info) return KIV_JPEG_ERROR_INVALID_POINTER;
    if (format != KIV_JPEG_FORMAT_JPEG) return KIV_JPEG_ERROR_INVALID_PARAMETER;
    Decompressor d;
    if (setjmp(d.failed)) {
        jpeg_destroy_decompress(&d.cinfo);
        return KIV_JPEG_ERROR_BAD_DATA;
    }
    ReadHeader(d, stream, streamSize);
    KivInt32 space = 0;
    uint64_t bytes = 0;
    rc = CheckPicture(d.cinfo, &space, &bytes);
    if (rc == 0) {
        std::memset(info, 0, sizeof *info);
        info->colorSpace = space;
        info->imageWidth = uint16_t(d.cinfo.image_width);
        info->imageHeight = uint16_t(d.cinfo.image_height);
        info->outputBufferSize = uint32_t(bytes);
        info->pitch[0] = {RoundUp16(d.cinfo.image_width), RoundUp16(d.cinfo.image_height)};
    }
    jpeg_destroy_decompress(&d.cinfo);
    return rc;
}

KivInt32 kivJpegDecodeMJpeg(const void* stream, KivSize streamSize, void* output,
                            KivSize outputSize, KivInt32 mode, void* /*temp*/, KivSize /*tempSize*/,
                            void* /*coef*/, KivSize /*coefSize*/) {
    KivInt32 rc = CheckCall(stream, mode);
    if (rc < 0) return rc;
    if (!output) return KIV_JPEG_ERROR_INVALID_POINTER;
    Decompressor d;
    if (setjmp(d.failed)) {
        jpeg_destroy_decompress(&d.cinfo);
        return KIV_JPEG_ERROR_BAD_DATA;
    }
    ReadHeader(d, stream, streamSize);
    KivInt32 space = 0;
    uint64_t bytes = 0;
    rc = CheckPicture(d.cinfo, &space, &bytes);
    if (rc == 0 && bytes > outputSize) rc = KIV_JPEG_ERROR_OUTPUT_TOO_SMALL;
    if (rc < 0) {
        jpeg_destroy_decompress(&d.cinfo);
        return rc;
    }
    d.cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&d.cinfo);
    uint32_t w = d.cinfo.output_width, h = d.cinfo.output_height;
    uint32_t padded_w = RoundUp16(w), padded_h = RoundUp16(h);
    auto* rgba = static_cast<uint8_t*>(output);
    while (d.cinfo.output_scanline < h) {
        JSAMPROW row = rgba + size_t(d.cinfo.output_scanline) * padded_w * 4;
        jpeg_read_scanlines(&d.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&d.cinfo);
    jpeg_destroy_decompress(&d.cinfo);
    FillPadding(rgba, w, h, padded_w, padded_h);
    return KivInt32(bytes);
}

}  // extern "C"
