// GIF test images through the GIF library's encoder: colour count, image placement on the
// screen, interlacing, a graphic control extension before or after the image, animation.
#include <gif_lib.h>

#include <cstring>

#include "imggen.h"

namespace imggen {

namespace {

// Encodes a GIF into memory and records beside it the palette and pixel indices to expect from
// decoding it. WriteGif passes the output vector to the library as user data, and Append adds each
// run of encoded bytes to its end, so the vector must outlive the open handle. Calls follow the
// order of the format: screen descriptor, then for each frame its control block, image descriptor
// and lines, then the close. The flag `ok` carries a failure past the remaining steps to the
// cleanup.
int Append(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// Bit 0 of the first byte says whether the last byte, the transparent index, counts; the two
// between are the delay. A negative `transparent` still writes a block, with the bit clear.
bool PutControl(GifFileType* gif, int transparent) {
    GifByteType block[4] = {uint8_t(transparent >= 0 ? 1 : 0), 0, 0,
                            uint8_t(transparent >= 0 ? transparent : 0)};
    return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block) != GIF_ERROR;
}

}  // namespace

bool WriteGif(const Keys& keys, Generated* out, std::string* error) {
    int w = out->width, h = out->height, seed = int(KeyNumber(keys, "seed", 1));
    int colors = int(KeyNumber(keys, "colors", 16));
    int left = int(KeyNumber(keys, "left", 0)), top = int(KeyNumber(keys, "top", 0));
    int iw = int(KeyNumber(keys, "iw", w - left)), ih = int(KeyNumber(keys, "ih", h - top));
    int bg = int(KeyNumber(keys, "bg", 0));
    int transparent = int(KeyNumber(keys, "transparent", -1));
    std::string gce = keys.count("gce") ? keys.at("gce") : (transparent >= 0 ? "before" : "none");
    bool interlace = KeyNumber(keys, "interlace", 0) != 0;
    int frames = int(KeyNumber(keys, "frames", 1));
    // Colour maps hold a power of two of entries, at least 2 here: colors=5 gives 3 bits and 8
    // entries, though the pixels use only 0 to 4.
    int bits = 1;
    while ((1 << bits) < colors) ++bits;
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    if (!map) {
        *error = "no colour map";
        return false;
    }
    out->palette.assign(256 * 4, 0);
    for (int i = 0; i < 256; ++i) out->palette[size_t(i) * 4 + 3] = 255;
    for (int i = 0; i < (1 << bits); ++i) {
        map->Colors[i] = {uint8_t(i * 37 + seed), uint8_t(i * 91), uint8_t(255 - i * 13)};
        std::memcpy(&out->palette[size_t(i) * 4], &map->Colors[i], 3);
    }
    // A control block applies to the image that follows it, so with gce=after the first frame
    // stays opaque.
    if (gce == "before" && transparent >= 0) out->palette[size_t(transparent) * 4 + 3] = 0;
    int status = 0;
    out->bytes.clear();
    GifFileType* gif = EGifOpen(&out->bytes, Append, &status);
    bool ok = gif && EGifPutScreenDesc(gif, w, h, bits, bg, map) != GIF_ERROR;
    out->indices.assign(size_t(w) * h, uint8_t(bg));
    for (int frame = 0; ok && frame < frames; ++frame) {
        if (gce == "before") ok = PutControl(gif, transparent);
        ok = ok && EGifPutImageDesc(gif, left, top, iw, ih, interlace, nullptr) != GIF_ERROR;
        // The library writes lines in the order given, so interlacing is done here: for ih=10 the
        // passes send rows 0 8, then 4, then 2 6, then 1 3 5 7 9.
        static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
        std::vector<GifPixelType> row(size_t(iw > 0 ? iw : 0));
        for (int pass = 0; ok && pass < (interlace ? 4 : 1); ++pass) {
            for (int r = interlace ? kStart[pass] : 0; ok && r < ih;
                 r += interlace ? kStep[pass] : 1) {
                for (int x = 0; x < iw; ++x) {
                    row[size_t(x)] = GifPixelType((x + 3 * r + seed + frame * 5) % colors);
                    int sx = left + x, sy = top + r;
                    // Expected indices cover the first frame only, clipped to the screen; the rest
                    // keeps `bg`.
                    if (frame == 0 && sx < w && sy < h)
                        out->indices[size_t(sy) * w + sx] = row[size_t(x)];
                }
                ok = EGifPutLine(gif, row.data(), iw) != GIF_ERROR;
            }
        }
        if (ok && gce == "after") ok = PutControl(gif, transparent);
    }
    // The close comes first in the expression so that it runs after an earlier failure too.
    if (gif) ok = EGifCloseFile(gif, &status) != GIF_ERROR && ok;
    GifFreeMapObject(map);
    if (!ok) *error = "the GIF library refused the image";
    out->rgba.clear();
    return ok;
}

}  // namespace imggen
