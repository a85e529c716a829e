// JPEG decoder: output sizes and padding, pixels as the JPEG library gives them, colour
// spaces, damage, short buffers and decodes on two threads.
#include <gtest/gtest.h>
#include <kiv/jpeg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include <jpeglib.h>

namespace {

struct Picture {
    int width, height, components;  // 1 grey, 3 colour, 4 CMYK
    bool progressive;
};

// A gradient picture written by the JPEG library.
std::vector<uint8_t> WriteJpeg(const Picture& p) {
    // The error manager has to be in place before jpeg_create_compress, which already reports
    // failures through it. The standard manager ends the process on a fatal error, so this helper
    // has no error path of its own.
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    // With a null pointer and size 0 the library allocates the output itself. Both variables hold
    // their final values after jpeg_finish_compress, and the memory then belongs to this function.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(p.width);
    cinfo.image_height = JDIMENSION(p.height);
    cinfo.input_components = p.components;
    cinfo.in_color_space = p.components == 1   ? JCS_GRAYSCALE
                           : p.components == 3 ? JCS_RGB
                                               : JCS_CMYK;
    // The defaults are derived from in_color_space, so that field comes first: RGB input is stored
    // as YCbCr, while grey and CMYK stay as they are. Quality and progression follow because this
    // call resets them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    if (p.progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(p.width) * p.components);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < p.width; ++x) {
            for (int c = 0; c < p.components; ++c) {
                // The cast keeps the low byte, so the gradient wraps: x = 40 in row 0, component
                // 0, gives 280, stored as 24.
                row[size_t(x) * p.components + c] =
                    uint8_t(x * 7 + cinfo.next_scanline * 5 + c * 60);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The copy is made before the library's buffer is freed.
    std::vector<uint8_t> bytes(buffer, buffer + size);
    free(buffer);
    return bytes;
}

// The picture decoded by the JPEG library itself, unpadded.
std::vector<uint8_t> ReferenceRgba(const std::vector<uint8_t>& jpeg) {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    // Reading the header chooses a default output colour space, so the RGBA choice has to come
    // after it and before jpeg_start_decompress, which also fixes the output width and height used
    // below.
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    std::vector<uint8_t> rgba(size_t(cinfo.output_width) * cinfo.output_height * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = &rgba[size_t(cinfo.output_scanline) * cinfo.output_width * 4];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return rgba;
}

// Offers the whole of `out` as the output capacity. A good decode returns the number of bytes of
// the padded picture, a refused one an error code.
int Decode(const std::vector<uint8_t>& jpeg, std::vector<uint8_t>& out) {
    return kivJpegDecodeMJpeg(jpeg.data(), jpeg.size(), out.data(), out.size(), KIV_JPEG_MODE_RGBA,
                              nullptr, 0, nullptr, 0);
}

class JpegTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(kivJpegInitMJpeg(), 0); }
    // The result is not checked here; the refusal test finishes the decoder itself and starts it
    // again before it ends.
    void TearDown() override { kivJpegFinishMJpeg(); }
};

TEST_F(JpegTest, DecodesPaddedToSixteenAsTheLibraryDoes) {
    EXPECT_EQ(sizeof(KivJpegOutputInfo), 52u);
    // 33x17 needs padding both ways, 16x16 and 704x480 need none, and 1x1 is nearly all padding.
    const Picture pictures[] = {
        {33, 17, 3, false}, {16, 16, 3, true},   {20, 10, 1, false},
        {1, 1, 3, false},   {704, 480, 3, true},
    };
    for (const Picture& p : pictures) {
        SCOPED_TRACE(testing::Message() << p.width << "x" << p.height << " c" << p.components
                                        << (p.progressive ? " progressive" : ""));
        std::vector<uint8_t> jpeg = WriteJpeg(p);
        // Rounds up to a multiple of 16: 33 becomes 48 and 17 becomes 32, while 16 stays 16.
        const uint32_t W = (p.width + 15) & ~15, H = (p.height + 15) & ~15;
        KivJpegOutputInfo info;
        // The fill makes a field that the call leaves unwritten fail the comparisons below, where
        // a zeroed record would hide an unset zero field.
        std::memset(&info, 0xEE, sizeof info);
        ASSERT_EQ(kivJpegGetOutputInfo(jpeg.data(), jpeg.size(), KIV_JPEG_FORMAT_JPEG,
                                       KIV_JPEG_MODE_RGBA, &info),
                  0);
        EXPECT_EQ(info.imageWidth, p.width);
        EXPECT_EQ(info.imageHeight, p.height);
        EXPECT_EQ(info.colorSpace,
                  p.components == 1 ? KIV_JPEG_COLORSPACE_GRAYSCALE : KIV_JPEG_COLORSPACE_YCBCR);
        EXPECT_EQ(info.outputBufferSize, W * H * 4);
        EXPECT_EQ(info.tempBufferSize, 0u);
        EXPECT_EQ(info.coefBufferSize, 0u);
        EXPECT_EQ(info.pitch[0].x, W);
        EXPECT_EQ(info.pitch[0].y, H);

        std::vector<uint8_t> out(W * H * 4 + 4, 0x5A);  // and a guard
        // The capacity passed includes the guard bytes, so the returned size shows that the
        // decoder counts the padded picture and not the space it was offered.
        ASSERT_EQ(Decode(jpeg, out), int(W * H * 4));
        std::vector<uint8_t> ref = ReferenceRgba(jpeg);
        for (uint32_t y = 0; y < H; ++y) {
            for (uint32_t x = 0; x < W; ++x) {
                // Padding repeats the last column and row. In the 33 pixel wide picture, output
                // column 40 is compared with reference column 32; the reference has no padding, so
                // its rows are p.width pixels apart.
                uint32_t sx = std::min<uint32_t>(x, p.width - 1),
                         sy = std::min<uint32_t>(y, p.height - 1);
                ASSERT_EQ(0, std::memcmp(&out[(y * W + x) * 4], &ref[(sy * p.width + sx) * 4], 4))
                    << "pixel " << x << "," << y;
            }
        }
        EXPECT_EQ(out[W * H * 4], 0x5A);
    }
}

TEST_F(JpegTest, RefusesWhatItCannotDecodeWithoutWritingPastTheOutput) {
    std::vector<uint8_t> good = WriteJpeg({40, 24, 3, false});
    std::vector<uint8_t> cut(good.begin(), good.begin() + good.size() / 2);
    std::vector<uint8_t> damaged = good;
    // The length stays the same and the start stays intact, so the decoder meets the damage only
    // after a good beginning.
    for (size_t i = damaged.size() / 2; i < damaged.size() / 2 + 64; ++i) damaged[i] = 0xFF;
    struct Case {
        const char* what;
        std::vector<uint8_t> jpeg;
        size_t output_size;
        KivInt32 result;
    };
    // The 40x24 picture pads to 48x32, which takes 6144 bytes. One byte less is refused, although
    // the picture without padding would need only 3840.
    const Case cases[] = {
        {"CMYK", WriteJpeg({16, 16, 4, false}), 16 * 16 * 4, KIV_JPEG_ERROR_UNSUPPORTED_COLORSPACE},
        {"cut in half", cut, 48 * 32 * 4, KIV_JPEG_ERROR_BAD_DATA},
        {"damaged scan", damaged, 48 * 32 * 4, KIV_JPEG_ERROR_BAD_DATA},
        {"no JPEG", std::vector<uint8_t>(300, 0x42), 48 * 32 * 4, KIV_JPEG_ERROR_BAD_DATA},
        {"start marker only", {0xFF, 0xD8}, 48 * 32 * 4, KIV_JPEG_ERROR_BAD_DATA},
        {"output one byte short", good, 48 * 32 * 4 - 1, KIV_JPEG_ERROR_OUTPUT_TOO_SMALL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The 64 bytes past the stated capacity must keep their fill, in refused decodes that may
        // already have written part of the output too.
        std::vector<uint8_t> out(c.output_size + 64, 0x5A);
        EXPECT_EQ(kivJpegDecodeMJpeg(c.jpeg.data(), c.jpeg.size(), out.data(), c.output_size,
                                     KIV_JPEG_MODE_RGBA, nullptr, 0, nullptr, 0),
                  c.result);
        for (size_t i = c.output_size; i < out.size(); ++i) ASSERT_EQ(out[i], 0x5A) << i;
    }
    KivJpegOutputInfo info;
    std::vector<uint8_t> cmyk = WriteJpeg({16, 16, 4, false});
    EXPECT_EQ(kivJpegGetOutputInfo(cmyk.data(), cmyk.size(), 0, 1, &info),
              KIV_JPEG_ERROR_UNSUPPORTED_COLORSPACE);
    // The good picture is used from here on, so each refusal comes from the one argument that is
    // wrong.
    EXPECT_EQ(kivJpegGetOutputInfo(good.data(), good.size(), 1, 1, &info),
              KIV_JPEG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(kivJpegGetOutputInfo(good.data(), good.size(), 0, 1, nullptr),
              KIV_JPEG_ERROR_INVALID_POINTER);
    std::vector<uint8_t> out(48 * 32 * 4);
    EXPECT_EQ(kivJpegDecodeMJpeg(good.data(), good.size(), out.data(), out.size(), 0, nullptr, 0,
                                 nullptr, 0),
              KIV_JPEG_ERROR_INVALID_PARAMETER);
    // The order matters: decoding and a second finish are tried while the decoder is down, then it
    // is started again so that the repeated init is refused and TearDown has something to finish.
    ASSERT_EQ(kivJpegFinishMJpeg(), 0);
    EXPECT_EQ(Decode(good, out), KIV_JPEG_ERROR_NOT_INITIALIZED);
    EXPECT_EQ(kivJpegFinishMJpeg(), KIV_JPEG_ERROR_NOT_INITIALIZED);
    ASSERT_EQ(kivJpegInitMJpeg(), 0);
    EXPECT_EQ(kivJpegInitMJpeg(), KIV_JPEG_ERROR_ALREADY_INITIALIZED);
}

TEST_F(JpegTest, TwoThreadsDecodeAtOnce) {
    const std::vector<uint8_t> a = WriteJpeg({64, 48, 3, false}), b = WriteJpeg({48, 64, 1, true});
    const std::vector<uint8_t> ref_a = ReferenceRgba(a), ref_b = ReferenceRgba(b);
    auto run = [](const std::vector<uint8_t>* jpeg, const std::vector<uint8_t>* ref,
                  int* mismatches) {
        // Each thread has its own output buffer, large enough for either picture, and its own
        // mismatch counter, which is read only after the join.
        std::vector<uint8_t> out(64 * 64 * 4);
        for (int i = 0; i < 30; ++i) {
            // The first 48 pixels lie in the first row of both pictures, and neither width needs
            // padding, so the padded output and the unpadded reference agree there byte for byte.
            if (Decode(*jpeg, out) <= 0 || std::memcmp(out.data(), ref->data(), 48 * 4) != 0)
                ++*mismatches;
        }
    };
    int bad_a = 0, bad_b = 0;
    std::thread ta(run, &a, &ref_a, &bad_a), tb(run, &b, &ref_b, &bad_b);
    ta.join();
    tb.join();
    EXPECT_EQ(bad_a, 0);
    EXPECT_EQ(bad_b, 0);
}

}  // namespace
