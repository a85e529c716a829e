// JPEG pages through the JPEG library: grey and colour as RGB, CMYK and YCCK converted from
// their inks (Adobe files store them inverted), rows placed upright by the EXIF orientation as
// they are decoded, so no second picture is held.
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "page_decoders.h"

namespace kivcomic {
namespace {

// Every 8 x 8 block of a picture is coded in at least one bit, so a JPEG's pixels are at most
// 512 a byte of its scans' coded data; a header claiming more is refused before anything is
// allocated.
constexpr uint64_t kMaxPixelsPerByte = 512;

bool IsRestart(uint8_t marker) {
    return marker >= 0xD0 && marker <= 0xD7;
}

// The bytes of the scans' coded data: what follows each start-of-scan header up to the next
// marker that is not a restart, to the end of the picture; false when the file ends before
// that end. Other segments (comments, EXIF, tables of any length) code no pixel.
bool CodedBytes(const uint8_t* data, size_t size, uint64_t* coded) {
    *coded = 0;
    for (size_t at = 2; at + 1 < size;) {
        const uint8_t marker = data[at + 1];
        if (data[at] != 0xFF || marker == 0xFF) {  // bytes between segments, or fill
            ++at;
            continue;
        }
        if (marker == 0xD9) return true;  // the end of the picture
        if (marker == 0xD8 || marker == 0x01 || IsRestart(marker) || at + 4 > size) {
            at += 2;
            continue;
        }
        at += 2 + (size_t(data[at + 2]) << 8 | data[at + 3]);
        if (marker != 0xDA) continue;
        for (; at < size; ++at) {
            if (data[at] == 0xFF && at + 1 < size && data[at + 1] != 0 && data[at + 1] != 0xFF &&
                !IsRestart(data[at + 1]))
                break;
            ++*coded;
        }
    }
    return false;
}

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

unsigned Orientation(const jpeg_decompress_struct& info) {
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next)
        if (marker->marker == JPEG_APP0 + 1) {
            unsigned orientation = ExifOrientation(marker->data, marker->data_length);
            if (orientation != 1) return orientation;
        }
    return 1;
}

// The RGB of one pixel of the decoded row.
void Rgb(const JSAMPLE* in, int components, bool inverted, uint8_t* out) {
    if (components == 3) {
        out[0] = in[0], out[1] = in[1], out[2] = in[2];
        return;
    }
    // Four inks: with the Adobe marker each is stored as 255 - ink, so the light left is the
    // stored value; without it the stored value is the ink.
    const unsigned k = inverted ? in[3] : 255u - in[3];
    for (int c = 0; c < 3; ++c) {
        const unsigned light = inverted ? in[c] : 255u - in[c];
        out[c] = uint8_t(light * k / 255);
    }
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, texcodec::Image* image, std::string* error) {
    jpeg_decompress_struct info;
    JpegError failure;
    // Made before the jump is set, so that a failure's jump back leaves it to be destroyed.
    std::vector<JSAMPLE> row;
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = JpegFail;
    failure.manager.emit_message = JpegWarn;
    if (setjmp(failure.jump)) {
        jpeg_destroy_decompress(&info);
        image->rgba = {};
        return *error = failure.message, false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    const bool inks = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = inks ? JCS_CMYK : JCS_RGB;
    const uint64_t pixels = uint64_t(info.image_width) * info.image_height;
    const bool sized = info.image_width <= kMaxPageSide && info.image_height <= kMaxPageSide &&
                       pixels <= kMaxPagePixels;
    uint64_t coded = 0;
    const bool whole = CodedBytes(data, size, &coded);
    if (!sized || !whole || pixels > kMaxPixelsPerByte * coded) {
        const std::string claimed = std::to_string(info.image_width) + " x " +
                                    std::to_string(info.image_height) + " pixels are ";
        *error = !sized   ? claimed + "more than a page may have"
                 : !whole ? "the file ends before its picture is complete"
                          : claimed + "more than its " + std::to_string(coded) +
                                " bytes of image data can hold";
        jpeg_destroy_decompress(&info);
        return false;
    }
    const bool inverted = info.saw_Adobe_marker;
    const Placement shown = Oriented(info.image_width, info.image_height, Orientation(info));
    jpeg_start_decompress(&info);
    const int components = info.output_components;
    image->width = shown.width;
    image->height = shown.height;
    image->rgba.assign(size_t(image->width) * image->height * 4, 255);
    row.resize(size_t(info.output_width) * components);
    while (info.output_scanline < info.output_height) {
        const uint32_t y = info.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (uint32_t x = 0; x < info.output_width; ++x) {
            uint32_t sx, sy;
            shown.Place(x, y, info.output_width, info.output_height, &sx, &sy);
            Rgb(&row[size_t(x) * components], components, inverted,
                &image->rgba[(size_t(sy) * image->width + sx) * 4]);
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace kivcomic
