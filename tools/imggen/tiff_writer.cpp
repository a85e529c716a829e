// TIFF test images through libtiff into memory: photometric, samples, bits, strips or tiles,
// palettes with 8- or 16-bit entries.
#include <tiffio.h>

#include <cstring>

#include "imggen.h"

namespace imggen {

namespace {

// Draws a test pattern twice in step, as packed TIFF rows and as the RGBA pixels expected from
// decoding them, then has libtiff encode the rows into out->bytes. libtiff does its input and
// output through the callbacks here, which share one Stream passed as the client handle: a
// borrowed vector and a cursor. Write may overwrite earlier bytes as well as append, since libtiff
// goes back to patch offsets. Tags are set before any pixel data because libtiff sizes strips and
// tiles from them, and the bytes are complete only after TIFFClose.
struct Stream {
    std::vector<uint8_t>* bytes;
    uint64_t at = 0;
};

tmsize_t Write(thandle_t h, void* data, tmsize_t n) {
    auto* s = static_cast<Stream*>(h);
    // Grows only when the write ends past the current end, so patching keeps the tail: with 100
    // bytes, 4 bytes at 4 leave 100, 4 bytes at 98 make 102. A gap left by a seek is filled with
    // zeros.
    if (s->bytes->size() < s->at + uint64_t(n)) s->bytes->resize(s->at + uint64_t(n));
    std::memcpy(s->bytes->data() + s->at, data, size_t(n));
    s->at += uint64_t(n);
    return n;
}
tmsize_t Read(thandle_t h, void* data, tmsize_t n) {
    auto* s = static_cast<Stream*>(h);
    // A cursor beyond the end gives 0 left instead of a wrapped unsigned difference.
    uint64_t left = s->bytes->size() > s->at ? s->bytes->size() - s->at : 0;
    if (uint64_t(n) > left) n = tmsize_t(left);
    std::memcpy(data, s->bytes->data() + s->at, size_t(n));
    s->at += uint64_t(n);
    return n;
}
toff_t Seek(thandle_t h, toff_t off, int whence) {
    auto* s = static_cast<Stream*>(h);
    // The offset is unsigned, so a negative one arrives wrapped and the addition wraps it back: 10
    // plus (2^64 - 4) is 6.
    s->at = whence == SEEK_SET ? off : whence == SEEK_CUR ? s->at + off : s->bytes->size() + off;
    return s->at;
}
int Close(thandle_t) {
    return 0;
}
toff_t Size(thandle_t h) {
    return static_cast<Stream*>(h)->bytes->size();
}
int Map(thandle_t, void**, toff_t*) {
    // Zero tells libtiff that there is no mapping, so it goes through Read and Seek; a mapped
    // pointer would go stale when Write resizes the vector.
    return 0;
}
void Unmap(thandle_t, void*, toff_t) {}

}  // namespace

bool WriteTiff(const Keys& keys, Generated* out, std::string* error) {
    uint32_t w = uint32_t(out->width), h = uint32_t(out->height);
    int seed = int(KeyNumber(keys, "seed", 1));
    uint16_t photometric = uint16_t(KeyNumber(keys, "photometric", 2));
    uint16_t samples = uint16_t(KeyNumber(keys, "samples", photometric == 2 ? 3 : 1));
    uint16_t bits = uint16_t(KeyNumber(keys, "bits", 8));
    uint32_t rps = uint32_t(KeyNumber(keys, "rowsperstrip", 8));
    uint32_t tile = uint32_t(KeyNumber(keys, "tile", 0));
    uint32_t tile_h = uint32_t(KeyNumber(keys, "tileh", tile));
    bool wide_map = KeyNumber(keys, "map16", 0) != 0;
    out->bytes.clear();
    Stream stream{&out->bytes};
    // "l" fixes little-endian output, so the bytes do not depend on the host's order.
    TIFF* tif = TIFFClientOpen("imggen", "wl", &stream, Read, Write, Seek, Close, Size, Map, Unmap);
    if (!tif) {
        *error = "libtiff could not open its output";
        return false;
    }
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    if (samples == 4 && photometric == 2) {
        uint16_t extra = EXTRASAMPLE_ASSOCALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    size_t entries = size_t(1) << bits;
    std::vector<uint16_t> red(entries), green(entries), blue(entries);
    if (photometric == 3) {
        out->palette.assign(entries * 4, 0);
        for (size_t i = 0; i < entries; ++i) {
            // The casts keep the low 8 bits: with seed 1, entry 3 is (112, 17, 216), and entry 20
            // has blue 255 - 260, which becomes 251.
            uint8_t r = uint8_t(i * 37 + size_t(seed)), g = uint8_t(i * 91),
                    b = uint8_t(255 - i * 13);
            // A 16-bit entry carries the 8-bit value in its high byte, 112 becoming 0x707F; the
            // expected palette below keeps the 8-bit value.
            red[i] = wide_map ? uint16_t(r << 8 | 0x7F) : r;
            green[i] = wide_map ? uint16_t(g << 8) : g;
            blue[i] = wide_map ? uint16_t(b << 8) : b;
            out->palette[i * 4] = r, out->palette[i * 4 + 1] = g, out->palette[i * 4 + 2] = b;
            out->palette[i * 4 + 3] = 255;
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
        out->indices.assign(size_t(w) * h, 0);
    }
    // Rounded up to whole bytes: 13 one-bit pixels take 2.
    size_t row_bytes = (size_t(w) * samples * bits + 7) / 8;
    // Zeroed because samples below 8 bits are ORed into place.
    std::vector<std::vector<uint8_t>> rows(h, std::vector<uint8_t>(row_bytes, 0));
    out->rgba.assign(size_t(w) * h * 4, 255);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* px = &out->rgba[(size_t(y) * w + x) * 4];
            if (photometric == 3) {
                unsigned index = (x + 3 * y + unsigned(seed)) % entries;
                out->indices[size_t(y) * w + x] = uint8_t(index);
                // Pixels pack from the high bits down: at 4 bits an even x takes the high nibble,
                // and at 2 bits x = 5 lands in byte 1 shifted left by 4.
                if (bits == 8)
                    rows[y][x] = uint8_t(index);
                else if (bits == 4)
                    rows[y][x / 2] |= uint8_t(index << ((x & 1) ? 0 : 4));
                else
                    rows[y][x * bits / 8] |= uint8_t(index << (8 - bits - (x * bits) % 8));
                std::memcpy(px, &out->palette[index * 4], 4);
            } else if (bits == 8) {
                for (uint16_t c = 0; c < samples; ++c) {
                    uint8_t v = Pattern(int(x), int(y), seed, c);
                    rows[y][size_t(x) * samples + c] = v;
                }
                if (samples == 1)
                    px[0] = px[1] = px[2] =
                        photometric == 0 ? uint8_t(255 - rows[y][x]) : rows[y][x];
                else
                    for (uint16_t c = 0; c < samples && c < 4; ++c)
                        px[c] = rows[y][size_t(x) * samples + c];
            } else if (bits == 1) {
                bool on = Pattern(int(x), int(y), seed, 0) & 0x80;
                if (on) rows[y][x / 8] |= uint8_t(0x80 >> (x % 8));
                // Photometric 0 means that zero is white, so a set bit shows black there and white
                // otherwise.
                uint8_t v = (on != (photometric == 0)) ? 255 : 0;
                px[0] = px[1] = px[2] = v;
            }
        }
    }
    bool ok = true;
    if (tile) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, tile);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, tile_h);
        tmsize_t tile_size = TIFFTileSize(tif);
        std::vector<uint8_t> buf(size_t(tile_size > 0 ? tile_size : 0));
        size_t tile_row = size_t(TIFFTileRowSize(tif));
        for (uint32_t ty = 0; ok && ty < h; ty += tile_h)
            for (uint32_t tx = 0; ok && tx < w; tx += tile) {
                // Tiles at the right and bottom edges are only partly covered; without this they
                // would keep the previous tile's pixels as padding.
                std::fill(buf.begin(), buf.end(), 0);
                size_t from = size_t(tx) * samples * bits / 8;
                // Both copies stop at the image's edge: 20 RGB pixels make 60-byte rows, so the
                // second 16-wide tile starts at byte 48 and copies 12.
                for (uint32_t r = 0; r < tile_h && ty + r < h; ++r)
                    std::memcpy(&buf[r * tile_row], rows[ty + r].data() + from,
                                std::min(tile_row, row_bytes - from));
                ok = TIFFWriteTile(tif, buf.data(), tx, ty, 0, 0) >= 0;
            }
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rps);
        for (uint32_t y = 0; ok && y < h; ++y)
            ok = TIFFWriteScanline(tif, rows[y].data(), y, 0) >= 0;
    }
    // Closing flushes pending data and writes the directory through Write, so it must run while
    // stream and out->bytes are alive.
    TIFFClose(tif);
    if (!ok) *error = "libtiff refused the image";
    return ok;
}

}  // namespace imggen
