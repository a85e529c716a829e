// PNG decoder: pixels of the colour types and interlacing, short outputs, huge or damaged
// headers.
#include <gtest/gtest.h>
#include <kiv/png.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Picture {
    uint32_t width, height;
    int color_type;  // PNG_COLOR_TYPE_GRAY, _RGB or _RGBA
    bool interlaced;
};

// Also the bytes per pixel, as samples are 8 bits wide. Any type other than grey or RGB is taken
// as RGBA.
int Channels(int color_type) {
    return color_type == PNG_COLOR_TYPE_GRAY ? 1 : color_type == PNG_COLOR_TYPE_RGB ? 3 : 4;
}

// The three factors differ, so swapped axes or channels change the value. The sum wraps at 256: x
// 4, y 2, channel 3 gives 52 + 58 + 213 = 323, stored as 67.
uint8_t Sample(uint32_t x, uint32_t y, int c) {
    return uint8_t(x * 13 + y * 29 + c * 71);
}

// libpng calls this repeatedly with pieces of the file, so each piece is appended. The vector is
// the pointer handed to png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

std::vector<uint8_t> WritePng(const Picture& p) {
    std::vector<uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &bytes, &AppendBytes, nullptr);
    png_set_IHDR(png, info, p.width, p.height, 8, p.color_type,
                 p.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const int channels = Channels(p.color_type);
    // Sized once and never grown, because rows keeps pointers into it until the picture has been
    // written.
    std::vector<uint8_t> pixels(size_t(p.width) * p.height * channels);
    std::vector<png_bytep> rows(p.height);
    for (uint32_t y = 0; y < p.height; ++y) {
        rows[y] = &pixels[size_t(y) * p.width * channels];
        for (uint32_t x = 0; x < p.width; ++x) {
            for (int c = 0; c < channels; ++c) rows[y][x * channels + c] = Sample(x, y, c);
        }
    }
    png_set_rows(png, info, rows.data());
    // Writes header, rows and end in one call; for interlaced pictures libpng splits the full rows
    // into the Adam7 passes itself.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// Signature, an IHDR of the given size (8-bit RGBA), an IDAT of one row's worth of zeros
// and IEND, with good CRCs.
std::vector<uint8_t> HeaderOnly(uint32_t width, uint32_t height) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Appends one chunk: big-endian length, type, data, CRC. The CRC covers type and data but not
    // the length, which is why start is taken after the length is pushed.
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        uint32_t n = uint32_t(data.size());
        for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(n >> s));
        size_t start = b.size();
        b.insert(b.end(), type, type + 4);
        b.insert(b.end(), data.begin(), data.end());
        uLong crc = crc32(0, &b[start], uInt(b.size() - start));
        for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(crc >> s));
    };
    std::vector<uint8_t> ihdr;
    for (uint32_t v : {width, height}) {
        for (int s = 24; s >= 0; s -= 8) ihdr.push_back(uint8_t(v >> s));
    }
    // Bit depth 8, colour type 6 (RGBA), then compression, filter and interlace methods 0. With
    // width and height this makes the 13 bytes an IHDR must have.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", ihdr);
    // A filter byte plus 4 bytes per pixel, capped at 64 pixels so that huge widths stay cheap.
    // Width 8 gives 33 bytes, while a full 8 x 8 picture needs 8 * 33 = 264.
    std::vector<uint8_t> row(std::min<uint32_t>(width, 64) * 4 + 1, 0);
    // Room for the worst case first; compress then sets idat_size to the length really used and
    // the vector is cut to it.
    std::vector<uint8_t> idat(compressBound(uLong(row.size())));
    uLongf idat_size = uLongf(idat.size());
    compress(idat.data(), &idat_size, row.data(), uLong(row.size()));
    idat.resize(idat_size);
    chunk("IDAT", idat);
    chunk("IEND", {});
    return b;
}

TEST(Png, DecodesEveryColourTypeToRgba) {
    const Picture pictures[] = {
        {5, 3, PNG_COLOR_TYPE_RGBA, false},
        {9, 7, PNG_COLOR_TYPE_RGB, true},
        {4, 4, PNG_COLOR_TYPE_GRAY, false},
        {1, 1, PNG_COLOR_TYPE_RGBA, true},
    };
    for (const Picture& p : pictures) {
        SCOPED_TRACE(testing::Message() << p.width << "x" << p.height << " type " << p.color_type
                                        << (p.interlaced ? " interlaced" : ""));
        std::vector<uint8_t> png = WritePng(p);
        // The room a caller gives: h x (w x 4 + 1); only w x h x 4 is written.
        std::vector<uint8_t> out(size_t(p.height) * (p.width * 4 + 1), 0x5A);
        KivUInt32 w = 0, h = 0, pitch = 0;
        // Success returns the number of bytes written, not 0: 60 for the 5 x 3 picture.
        ASSERT_EQ(kivPngDec(out.data(), out.size(), png.data(), png.size(), &w, &h, &pitch),
                  int(p.width * p.height * 4));
        EXPECT_EQ(w, p.width);
        EXPECT_EQ(h, p.height);
        // The pitch counts pixels, not bytes: 5 for the 5 pixel wide picture, not 20.
        EXPECT_EQ(pitch, p.width);
        for (uint32_t y = 0; y < p.height; ++y) {
            for (uint32_t x = 0; x < p.width; ++x) {
                const uint8_t* px = &out[(y * p.width + x) * 4];
                bool grey = p.color_type == PNG_COLOR_TYPE_GRAY;
                // Grey is repeated into red, green and blue, and types without alpha come out
                // opaque.
                uint8_t want[4] = {
                    Sample(x, y, 0), Sample(x, y, grey ? 0 : 1), Sample(x, y, grey ? 0 : 2),
                    p.color_type == PNG_COLOR_TYPE_RGBA ? Sample(x, y, 3) : uint8_t(255)};
                ASSERT_EQ(0, std::memcmp(px, want, 4)) << "pixel " << x << "," << y;
            }
        }
        // The room exceeds the pixels by one byte per row, 63 against 60 for 5 x 3, and those
        // spare bytes must keep their fill value.
        for (size_t i = p.width * p.height * 4; i < out.size(); ++i) ASSERT_EQ(out[i], 0x5A) << i;
    }
}

TEST(Png, RefusesShortOutputsHugeHeadersAndDamage) {
    std::vector<uint8_t> good = WritePng({8, 8, PNG_COLOR_TYPE_RGBA, false});
    // IEND takes the last 12 bytes, so removing 30 also cuts into the image data chunk.
    std::vector<uint8_t> cut(good.begin(), good.end() - 30);
    std::vector<uint8_t> bad_crc = good;
    // Offset 29 is the first byte of the stored CRC: 8 signature, 4 length, 4 type and 13 data
    // bytes come before it. The header fields stay valid, so only the CRC check can object.
    bad_crc[29] ^= 1;  // inside IHDR: its CRC no longer matches
    struct Case {
        const char* what;
        std::vector<uint8_t> png;
        size_t output_size;
        KivInt32 result;
    };
    // 65536 x 65536 x 4 is 2^34, which wraps to 0 in 32 bits and would then seem to fit any
    // buffer; it must be refused as bad data. 4096 x 4096 is an acceptable size, so there the
    // small output is what fails.
    const Case cases[] = {
        {"output one byte short", good, 8 * 8 * 4 - 1, KIV_PNG_ERROR_OUTPUT_TOO_SMALL},
        {"65536 x 65536", HeaderOnly(65536, 65536), 8 * 8 * 4, KIV_PNG_ERROR_BAD_DATA},
        {"4096 x 4096 into a small buffer", HeaderOnly(4096, 4096), 8 * 8 * 4,
         KIV_PNG_ERROR_OUTPUT_TOO_SMALL},
        {"too little image data", HeaderOnly(8, 8), 8 * 8 * 4, KIV_PNG_ERROR_BAD_DATA},
        {"cut", cut, 8 * 8 * 4, KIV_PNG_ERROR_BAD_DATA},
        {"bad IHDR CRC", bad_crc, 8 * 8 * 4, KIV_PNG_ERROR_BAD_DATA},
        {"no PNG", std::vector<uint8_t>(100, 7), 8 * 8 * 4, KIV_PNG_ERROR_BAD_DATA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The decoder is told output_size only; the 64 bytes behind it show any write past that
        // limit.
        std::vector<uint8_t> out(c.output_size + 64, 0x5A);
        KivUInt32 w = 0, h = 0, pitch = 0;
        EXPECT_EQ(kivPngDec(out.data(), c.output_size, c.png.data(), c.png.size(), &w, &h, &pitch),
                  c.result);
        // Bytes inside the stated size are not checked, as a decode that fails midway may have
        // filled some of them.
        for (size_t i = c.output_size; i < out.size(); ++i) ASSERT_EQ(out[i], 0x5A) << i;
    }
    std::vector<uint8_t> out(8 * 8 * 4);
    KivUInt32 w, h, pitch;
    // Input and output size are good here, so the null pointer alone causes the refusal.
    EXPECT_EQ(kivPngDec(out.data(), out.size(), good.data(), good.size(), &w, nullptr, &pitch),
              KIV_PNG_ERROR_INVALID_POINTER);
    EXPECT_EQ(kivPngDec(nullptr, out.size(), good.data(), good.size(), &w, &h, &pitch),
              KIV_PNG_ERROR_INVALID_POINTER);
}

}  // namespace
