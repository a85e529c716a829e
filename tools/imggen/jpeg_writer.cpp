// JPEG test images through the JPEG library: gray, colour or four-component (CMYK, or YCCK),
// baseline or progressive, optionally with an EXIF orientation. The expected pixels are the
// pattern before compression, as stored (not turned by the orientation).
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "imggen.h"

namespace imggen {
bool WriteJpeg(const Keys& keys, Generated* out, std::string* error) {
    int w = out->width, h = out->height, seed = int(KeyNumber(keys, "seed", 1));
    std::string color = keys.count("color") ? keys.at("color") : "rgb";
    const bool ycck = color == "ycck";
    int components = color == "gray" ? 1 : color == "cmyk" || ycck ? 4 : 3;
    if (w < 1 || h < 1) {
        *error = "a JPEG needs a size of at least 1x1";
        return false;
    }
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &mem, &size);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    if (ycck) jpeg_set_colorspace(&cinfo, JCS_YCCK);  // with the Adobe marker, as CMYK
    jpeg_set_quality(&cinfo, int(KeyNumber(keys, "quality", 90)), TRUE);
    if (KeyNumber(keys, "progressive", 0)) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    if (long orientation = KeyNumber(keys, "orientation", 0)) {
        // An APP1 "Exif" marker: its name, then the TIFF structure.
        std::vector<JOCTET> exif = {'E', 'x', 'i', 'f', 0, 0};
        const std::vector<uint8_t> tiff =
            TiffOrientation(unsigned(orientation), KeyNumber(keys, "exifle", 0) != 0);
        exif.insert(exif.end(), tiff.begin(), tiff.end());
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exif.data(), unsigned(exif.size()));
    }
    std::vector<JSAMPLE> row(size_t(w) * components);
    out->rgba.assign(size_t(w) * h * 4, 255);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* px = &out->rgba[(size_t(y) * w + x) * 4];
            for (int c = 0; c < components; ++c) {
                uint8_t v = Pattern(x, y, seed, c);
                row[size_t(x) * components + c] = v;
                if (c < 3) px[c] = v;
            }
            if (components == 1) px[1] = px[2] = px[0];
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&cinfo, &pointer, 1);
    }
    jpeg_finish_compress(&cinfo);
    out->bytes.assign(mem, mem + size);
    std::free(mem);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace imggen
