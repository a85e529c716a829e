// A direct decode with the JPEG library at 1/d scale, as RGBA the way the image layer writes it,
// for byte-exact comparisons.
#pragma once

#include <jpeglib.h>

#include <cstdint>
#include <vector>

namespace imagetest {

// One pass of the JPEG library turns the bytes into RGBA rows, one scanline at a time, with grey
// and four-component pixels converted on the way. A second helper cuts a rectangle out of such
// rows.
struct JpegPixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

inline JpegPixels ReferenceJpeg(const std::vector<uint8_t>& bytes, int denom) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error manager has to be in place before the create call, which may already report
    // through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), bytes.size());
    jpeg_read_header(&cinfo, TRUE);
    // Reading the header sets the default scale, so the scale is chosen after it and before the
    // start, which fixes the output size.
    cinfo.scale_num = 1;
    cinfo.scale_denom = unsigned(denom);
    jpeg_start_decompress(&cinfo);
    JpegPixels out;
    out.width = int(cinfo.output_width);
    out.height = int(cinfo.output_height);
    int c = cinfo.output_components;
    std::vector<JSAMPLE> row(size_t(out.width) * c);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW p = row.data();
        jpeg_read_scanlines(&cinfo, &p, 1);
        for (int x = 0; x < out.width; ++x) {
            const JSAMPLE* s = &row[size_t(x) * c];
            uint8_t px[4] = {s[0], s[0], s[0], 255};
            if (c == 3) px[1] = s[1], px[2] = s[2];
            // The colours are scaled by the fourth component: 200 with 128 gives 25600 / 255,
            // truncated to 100.
            if (c == 4)
                for (int k = 0; k < 3; ++k) px[k] = uint8_t(s[k] * unsigned(s[3]) / 255);
            out.rgba.insert(out.rgba.end(), px, px + 4);
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return out;
}

inline std::vector<uint8_t> CropRgba(const std::vector<uint8_t>& rgba, int width, int x0, int y0,
                                     int w, int h) {
    std::vector<uint8_t> out;
    for (int y = y0; y < y0 + h; ++y)
        out.insert(out.end(), rgba.begin() + (size_t(y) * width + x0) * 4,
                   rgba.begin() + (size_t(y) * width + x0 + w) * 4);
    return out;
}

}  // namespace imagetest
