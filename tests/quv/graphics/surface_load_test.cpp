// Surfaces from pictures in memory (fitting boxes, sub-rectangles, refusals) and pixel copies
// into pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <kiv/io.h>

#include "../../common/device_folder.h"
#include "graphics/surface/surface.h"
#include "misc/file/local_file.h"
#include "rgba_dds.h"

namespace {

using quv::graph::Surface;
using quv::graph::SurfacePool;
using quv::graph::SurfacePtr;
using quv_graphics_test::RgbaDds;

// A 24-bit bottom-up BMP whose pixel (x, y) is (x, y, 7).
std::vector<unsigned char> Bmp(int w, int h) {
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes (15 +
    // 3) & ~3 = 16.
    const int row = (w * 3 + 3) & ~3;
    // 54 bytes hold the 14-byte file header and the 40-byte info header. The zero fill also
    // supplies the fields not written below, such as compression 0 for plain pixels.
    std::vector<unsigned char> b(54 + size_t(row) * h, 0);
    // Uses memcpy because fields at offsets such as 2 and 10 are not aligned for a 32-bit write.
    // The bytes go out in host order, which has to be little-endian for a BMP.
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    b[0] = 'B', b[1] = 'M';
    put32(2, uint32_t(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    // A positive height declares the rows bottom-up, so it must agree with the row order used in
    // the loop below.
    put32(22, uint32_t(h));
    // Two 16-bit fields, one plane and 24 bits per pixel. Their high bytes stay zero from the
    // fill.
    b[26] = 1, b[28] = 24;
    put32(34, uint32_t(row * h));
    for (int y = 0; y < h; ++y) {
        // Row 0 goes last in the buffer. BMP pixels are stored blue, green, red, so 7 is blue, y
        // is green and x is red. As single bytes the coordinates are distinct only below 256.
        unsigned char* p = &b[54 + size_t(h - 1 - y) * row];
        for (int x = 0; x < w; ++x)
            p[3 * x] = 7, p[3 * x + 1] = uint8_t(y), p[3 * x + 2] = uint8_t(x);
    }
    return b;
}

// Gives each test a 4 MiB heap with a pool over it. Surfaces held by a test body go out of scope
// before the fixture's members do, so their blocks return to a pool that still exists.
class SurfaceLoadTest : public ::testing::Test {
protected:
    SurfaceLoadTest() : m_memory(4 << 20), m_pool(m_memory.data(), m_memory.size(), "Load") {}
    std::vector<unsigned char> m_memory;
    // Has to stay declared after m_memory: it is built from that buffer and must be destroyed
    // before it.
    SurfacePool m_pool;
};

TEST_F(SurfaceLoadTest, PicturesDecodeIntoSurfacesFittedAndCut) {
    std::vector<unsigned char> bmp = Bmp(100, 50);
    struct Row {
        const char* name;
        // An empty sub or scale stands for no cut and no scaling.
        quv::image::ImageRect sub;
        quv::image::ImageExtent scale;
        int w, h;
    };
    // Fitting keeps the aspect ratio by taking the smaller factor. For 100x50 in 60x60 that is
    // min(0.6, 1.2), giving 60x30; in 60x20 it is min(0.6, 0.4), giving 40x20. A rectangle wholly
    // outside the picture does not fail the load: the whole picture comes back.
    const Row rows[] = {
        {"whole", {}, {}, 100, 50},
        {"fit square", {}, {60, 60}, 60, 30},
        {"fit flat", {}, {60, 20}, 40, 20},
        {"sub rect beyond", {{200, 0}, {10, 10}}, {}, 100, 50},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh option for each row, so neither the error nor the settings of one row carry over
        // to the next.
        Surface::LoadOption option;
        option.sub_rect = row.sub;
        option.scale = row.scale;
        SurfacePtr s = Surface::Load(&m_pool, bmp.data(), (long long)bmp.size(), &option);
        ASSERT_TRUE(s);
        EXPECT_EQ(option.error, 0);
        EXPECT_EQ(s->m_width, row.w);
        EXPECT_EQ(s->m_height, row.h);
    }
    Surface::LoadOption option;
    SurfacePtr whole = Surface::Load(&m_pool, bmp.data(), (long long)bmp.size(), &option);
    // Pixel (30, 10): the stride is in bytes and may exceed 100 * 4, so rows are stepped by
    // m_stride and columns by four bytes. The surface holds red first, so the blue-first order of
    // the BMP has been turned round.
    const uint8_t* p = whole->GetPagePtr(0) + 10 * whole->m_stride + 30 * 4;
    EXPECT_EQ(p[0], 30);  // x
    EXPECT_EQ(p[1], 10);  // y
    EXPECT_EQ(p[2], 7);
    // A valid pointer with size 0 must fail by the size alone.
    EXPECT_FALSE(Surface::Load(&m_pool, bmp.data(), 0, &option));
    EXPECT_NE(option.error, 0);
    // 40 bytes end inside the 54 bytes of headers, so the picture cannot even be described.
    std::vector<unsigned char> truncated(bmp.begin(), bmp.begin() + 40);
    EXPECT_FALSE(Surface::Load(&m_pool, truncated.data(), (long long)truncated.size(), &option));
    // The error is a signed 32-bit value and codes of the form 0x80AF.... are negative in it.
    EXPECT_LT(option.error, 0);
}

TEST_F(SurfaceLoadTest, FilesAreReadWholeAndShortOrEmptyOnesFail) {
    const kivtest::DeviceFolder folder("surface_load");
    const std::vector<unsigned char> bmp = Bmp(40, 20);
    // Writes the bytes to the test's folder and reopens them read-only. The result code is
    // dropped, so callers learn of a failed open only through the returned pointer.
    auto open = [&](const std::string& name, const std::vector<unsigned char>& bytes) {
        const std::string path = folder.Write(name, std::string(bytes.begin(), bytes.end()));
        int32_t result = 0;
        return quv::LocalFile::Open(path.c_str(), KIV_O_RDONLY, 0, &result);
    };
    quv::FilePtr file = open("a.bmp", bmp);
    ASSERT_TRUE(file);
    // Starting away from the beginning shows two things: the load reads from offset 0 whatever the
    // position is, and it puts the position back afterwards.
    file->Seek(5, quv::File::SEEK_FROM_START);
    Surface::LoadOption option;
    SurfacePtr s = Surface::Load(&m_pool, file, &option);
    ASSERT_TRUE(s);
    EXPECT_EQ(option.error, 0);
    // The whole file counts, 54 + 120 * 20 = 2454 bytes, not the 2449 that follow the position.
    EXPECT_EQ(option.size, (long long)bmp.size());
    EXPECT_NE(option.data_buff, nullptr);
    EXPECT_EQ(s->m_width, 40);
    EXPECT_EQ(file->Seek(0, quv::File::SEEK_FROM_CURRENT), 5);  // position kept

    // A buffer the caller fills itself: the read flag cleared, the file is not read.
    struct Given {
        std::vector<unsigned char> bytes;
    } given{Bmp(8, 4)};
    Surface::LoadOption own;
    // The lambda captures nothing; its state arrives through the user pointer, which is set to
    // alloc_heap_userdata below.
    own.cb_alloc_heap = [](size_t size, bool* read_flag, void* user) -> void* {
        auto* g = static_cast<Given*>(user);
        // The file has as many bytes as the picture, so this resize keeps the contents. A smaller
        // size would cut the picture and a larger one would append zeros.
        g->bytes.resize(size);
        *read_flag = false;
        return g->bytes.data();
    };
    // given has to outlive the load, since the callback writes to it and the option keeps a
    // pointer into its bytes.
    own.alloc_heap_userdata = &given;
    // The file holds 150 zero bytes, the size of an 8x4 picture but not a BMP. A surface 8 wide
    // can therefore only come from the caller's buffer.
    quv::FilePtr same_size = open("b.bmp", std::vector<unsigned char>(given.bytes.size(), 0));
    SurfacePtr from_buffer = Surface::Load(&m_pool, same_size, &own);
    ASSERT_TRUE(from_buffer);
    EXPECT_EQ(from_buffer->m_width, 8);
    EXPECT_EQ(own.data_buff, given.bytes.data());  // still the caller's

    // 60 bytes hold complete headers but just two of the 800 pixels, so the failure comes from the
    // pixel data and not from the header.
    std::vector<unsigned char> truncated(bmp.begin(), bmp.begin() + 60);
    Surface::LoadOption bad;
    EXPECT_FALSE(Surface::Load(&m_pool, open("c.bmp", truncated), &bad));
    EXPECT_LT(bad.error, 0);
    // For an empty file only the missing surface is checked; the exact code below belongs to the
    // null file handle.
    EXPECT_FALSE(Surface::Load(&m_pool, open("empty.bmp", {}), &bad));
    EXPECT_FALSE(Surface::Load(&m_pool, quv::FilePtr(), &bad));
    EXPECT_EQ(bad.error, int32_t(0x80AF2206));
}

TEST_F(SurfaceLoadTest, SubRectanglesAreClippedToThePictureAndEmptyOnesRefused) {
    std::vector<unsigned char> bmp = Bmp(100, 50);
    struct Row {
        quv::image::ImageRect sub;
        int32_t result;
        quv::image::ImageRect applied;
    };
    // The rectangle is intersected with the 100x50 picture. From (-10, -10) with 30x30, 20x20
    // remain at the origin; from (90, 40), the edges 120 and 70 are cut to 100 and 50, leaving
    // 10x10. From x = 200 nothing remains.
    const Row rows[] = {{{{-10, -10}, {30, 30}}, 0, {{0, 0}, {20, 20}}},
                        {{{90, 40}, {30, 30}}, 0, {{90, 40}, {10, 10}}},
                        {{{200, 0}, {10, 10}}, int32_t(0x80AF2202), {}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sub.origin.x);
        // Opened anew for each row, because the accepted rectangle is stored in the image itself.
        auto image = quv::image::Image::Open(bmp.data(), bmp.size());
        ASSERT_TRUE(image);
        Surface::LoadOption option;
        option.sub_rect = row.sub;
        // Called directly, since Load hides this refusal: with the same rectangle at x = 200 it
        // still returns the whole picture.
        EXPECT_EQ(Surface::SetDecodeImageOption(&option, *image), row.result);
        if (row.result == 0) {
            EXPECT_EQ(image->GetSubRect(), row.applied);
        }
    }
}

TEST_F(SurfaceLoadTest, CopiesCheckTheirArgumentsAndOrders) {
    SurfacePtr big(new Surface(&m_pool, 64, 64, ImageMode_RGBA8888, ImageOrder_Linear));
    SurfacePtr small(new Surface(&m_pool, 64, 32, ImageMode_RGBA8888, ImageOrder_Linear));
    // The surfaces differ in height, 32 against 64, and a surface copy does not scale or crop.
    EXPECT_EQ(small->Copy(0, big, 0), int32_t(0x80AF2203));
    std::vector<uint32_t> pixels(64 * 64, 0x11223344u);
    const auto* src = reinterpret_cast<const uint8_t*>(pixels.data());
    // Arguments after the page and source are the order, the source pitch and the level. Pitch 0
    // stands for rows without gaps, here 64 * 4 = 256 bytes.
    EXPECT_EQ(big->Copy(0, src, ImageOrder_Linear, 0, 1), int32_t(0x80AF2202));  // level 1 of 1
    // The page index is checked like the level: this surface has only page 0.
    EXPECT_EQ(big->Copy(1, src, ImageOrder_Linear, 0, 0), int32_t(0x80AF2202));
    // A swizzled source is not converted back to a linear surface; the tiled surface below shows
    // that linear to tiled does work.
    EXPECT_EQ(big->Copy(0, src, ImageOrder_Swizzle, 0, 0), int32_t(0x80AF2201));
    EXPECT_EQ(big->Copy(0, src, ImageOrder_Linear, 0, 0), 0);
    SurfacePtr copy(new Surface(&m_pool, 64, 64, ImageMode_RGBA8888, ImageOrder_Linear));
    EXPECT_EQ(copy->Copy(0, big, 0), 0);
    EXPECT_EQ(std::memcmp(copy->GetPagePtr(0), big->GetPagePtr(0), size_t(big->m_page_size)), 0);
    // Tiled pages of equal pitch copy as one block.
    SurfacePtr tiled(new Surface(&m_pool, 64, 64, ImageMode_RGBA8888, ImageOrder_Tiled));
    SurfacePtr tiled_copy(new Surface(&m_pool, 64, 64, ImageMode_RGBA8888, ImageOrder_Tiled));
    // Here the linear source is rearranged into tiles, while the next copy has the same order on
    // both sides and needs no conversion.
    EXPECT_EQ(tiled->Copy(0, src, ImageOrder_Linear, 0, 0), 0);
    EXPECT_EQ(tiled_copy->Copy(0, tiled, 0), 0);
    EXPECT_EQ(
        std::memcmp(tiled_copy->GetPagePtr(0), tiled->GetPagePtr(0), size_t(tiled->m_page_size)),
        0);
}

TEST_F(SurfaceLoadTest, SameOrderCopiesAtAnotherPitchGoRowByRow) {
    for (ImageOrder order : {ImageOrder_Linear, ImageOrder_Swizzle, ImageOrder_Tiled}) {
        SCOPED_TRACE(order);
        SurfacePtr s(new Surface(&m_pool, 8, 8, ImageMode_RGBA8888, order));
        ASSERT_TRUE(s->IsAllocated());
        // Cleared first so that a byte the copy leaves out shows up as 0, a value the source never
        // contains.
        std::memset(s->GetPagePtr(0), 0, size_t(s->m_page_size));
        const int pitch = 8 * 4 + 12;  // rows of 8 pixels with 12 bytes between them
        std::vector<uint8_t> src(size_t(pitch) * 8);
        // Values run from 1 to 251. That period does not divide evenly into the 44-byte pitch, so
        // each of the eight rows starts with a different value and a misplaced row is noticed.
        for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i % 251 + 1);
        // Passing the surface's own order means the bytes are taken as already arranged, so even
        // swizzled and tiled data moves in plain rows.
        ASSERT_EQ(s->Copy(0, src.data(), order, pitch, 0), 0);
        for (int r = 0; r < 8; ++r) {
            SCOPED_TRACE(r);
            // Row 3 is read at source byte 3 * 44 = 132 and compared at three strides into the
            // page. Only the 32 pixel bytes count, not the gap.
            EXPECT_EQ(std::memcmp(s->GetPagePtr(0) + size_t(r) * size_t(s->m_stride),
                                  src.data() + size_t(r) * size_t(pitch), 8 * 4),
                      0);
        }
    }
}

TEST_F(SurfaceLoadTest, BaseLevelCopiesGenerateTheFurtherLevels) {
    SurfacePtr s(new Surface(&m_pool, 8, 8, ImageMode_RGBA8888, ImageOrder_Linear, 1, 3));
    std::vector<uint32_t> pixels(8 * 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels[size_t(y * 8 + x)] = (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u;
    // Level -1 writes the base level and derives the others, 4x4 and 2x2 here, without a separate
    // call to CreateMipmap.
    ASSERT_EQ(s->Copy(0, reinterpret_cast<const uint8_t*>(pixels.data()), ImageOrder_Linear, 0, -1),
              0);
    // A checkerboard halves to even grey on every level.
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        const uint8_t* p = s->GetPagePtr(0, level);
        // Each 2x2 block has two white and two black pixels, so the mean is 510 / 4 = 127.5. The
        // tolerance allows for either rounding and for a second halving.
        EXPECT_NEAR(p[0], 127, 1);
        // Both colours have alpha 255, so averaging must leave it unchanged.
        EXPECT_EQ(p[3], 255);
    }
    SurfacePtr a8(new Surface(&m_pool, 8, 8, ImageMode_A8, ImageOrder_Linear, 1, 2));
    // Level generation refuses the A8 format, even though a surface with two levels can be made in
    // it.
    EXPECT_EQ(a8->CreateMipmap(), int32_t(0x80AF2201));
}

// A DDS keeps each level's rows without gaps at the level's own width: every level lands in its
// level of the surface, also at widths that are not powers of two.
TEST_F(SurfaceLoadTest, EveryLevelOfADdsIsCopiedAtItsOwnPitch) {
    struct Row {
        uint32_t w, h, levels;
    };
    // Sizes halve with rounding down and stop at 1: 12x6 gives 6x3 and 3x1, and 5x3 gives 2x1 and
    // 1x1.
    for (const Row& row : {Row{8, 8, 3}, Row{12, 6, 3}, Row{6, 4, 2}, Row{5, 3, 3}}) {
        SCOPED_TRACE(::testing::Message() << row.w << "x" << row.h << " " << row.levels);
        std::vector<unsigned char> dds = RgbaDds(row.w, row.h, row.levels);
        Surface::LoadOption option;
        SurfacePtr s = Surface::Load(&m_pool, dds.data(), (long long)dds.size(), &option);
        ASSERT_TRUE(s) << option.error;
        ASSERT_EQ(s->m_num_level, int(row.levels));
        // The pixels follow the 4-byte magic and the 124-byte header.
        size_t src = 128;
        for (int i = 0; i < int(row.levels); ++i) {
            const uint32_t lw = std::max(row.w >> i, 1u), lh = std::max(row.h >> i, 1u);
            const uint8_t* level = s->GetPagePtr(0, i);
            // src runs on through all levels and is never reset. For 12x6, level 1 starts at 128 +
            // 288 = 416 and level 2 at 416 + 72 = 488.
            for (uint32_t y = 0; y < lh; ++y, src += lw * 4) {
                SCOPED_TRACE(::testing::Message() << "level " << i << " row " << y);
                // The surface side steps by the stride of its own level, which may be wider than
                // lw * 4.
                EXPECT_EQ(std::memcmp(level + size_t(y) * size_t(s->GetStride(i)), dds.data() + src,
                                      lw * 4),
                          0);
            }
        }
    }
}

TEST_F(SurfaceLoadTest, YuvPlanesGoToTheirPitchesInsideThePage) {
    struct Row {
        ImageMode mode;
        int width;
        // Counted in rows of half the width, for both chroma components together: a height of 8
        // gives twice four rows.
        int chroma_rows;
    };
    for (const Row& row : {Row{ImageMode_YUV420P2, 20, 8}, Row{ImageMode_YUV420P3, 20, 8},
                           Row{ImageMode_YUV420P2, 97, 8}}) {
        SCOPED_TRACE(::testing::Message() << row.mode << " " << row.width);
        SurfacePtr s(new Surface(&m_pool, row.width, 8, row.mode, ImageOrder_Linear));
        ASSERT_TRUE(s->IsAllocated());
        // The source has no padding, and an odd width rounds down: 97 gives 48 bytes for each
        // chroma row.
        const size_t luma = size_t(row.width) * 8, chroma = size_t(row.width / 2) * row.chroma_rows;
        std::vector<uint8_t> src(luma + chroma);
        for (size_t i = 0; i < src.size(); ++i) src[i] = i < luma ? 1 : 2;
        ASSERT_EQ(s->Copy(0, src.data(), ImageOrder_Linear, 0, -1), 0);
        const uint8_t* page = s->GetPagePtr(0);
        // Chroma starts after the padded luma area, not after width * 8 bytes.
        const size_t chroma_at = size_t(s->m_tex_width) * size_t(s->m_tex_height);
        // Half the width rounded up to eight bytes: 20 gives 10 and then 16, while 97 gives 48,
        // which already fits.
        const size_t chroma_pitch = size_t(((row.width >> 1) + 7) & ~7);
        EXPECT_EQ(page[size_t(s->m_tex_width) * 7 + size_t(row.width) - 1], 1);
        EXPECT_EQ(page[chroma_at], 2);
        // The last chroma byte of the last row; for a width of 20 it lies 16 * 7 + 9 = 121 bytes
        // after chroma_at.
        const size_t last =
            chroma_at + chroma_pitch * size_t(row.chroma_rows - 1) + size_t(row.width / 2) - 1;
        EXPECT_LT(last, size_t(s->m_page_size));
        EXPECT_EQ(page[last], 2);
    }
    SurfacePtr yuv(new Surface(&m_pool, 16, 8, ImageMode_YUV420P2, ImageOrder_Linear));
    std::vector<uint8_t> src(16 * 8 * 2);
    // The source is larger than the 192 bytes needed, so the refusal is due to level 0: planar
    // pictures are copied with level -1, as above.
    EXPECT_EQ(yuv->Copy(0, src.data(), ImageOrder_Linear, 0, 0), int32_t(0x80AF2206));
}

TEST_F(SurfaceLoadTest, PaddingFillsTheRowEndsOfALinearPage) {
    SurfacePtr s(new Surface(&m_pool, 100, 2, ImageMode_RGBA8888, ImageOrder_Linear));
    // With the page cleared, a zero in pixel 99 shows that the fill starts only after the
    // picture's last column.
    std::memset(s->GetPagePtr(0), 0, size_t(s->m_page_size));
    const uint8_t colour[4] = {1, 2, 3, 4};
    EXPECT_EQ(s->FillPadding(0, colour, 0), 0);
    const uint8_t* row1 = s->GetPagePtr(0) + s->m_stride;
    EXPECT_EQ(row1[99 * 4], 0);
    EXPECT_EQ(std::memcmp(row1 + 100 * 4, colour, 4), 0);
    // The stride of 100 pixels is 416 bytes, or 104 pixels, so pixel 103 is the last one of the
    // padding.
    EXPECT_EQ(std::memcmp(row1 + 103 * 4, colour, 4), 0);
    EXPECT_EQ(s->FillPadding(0, nullptr, 0), int32_t(0x80AF2206));
    SurfacePtr swizzled(new Surface(&m_pool, 8, 8, ImageMode_RGBA8888, ImageOrder_Swizzle));
    EXPECT_EQ(swizzled->FillPadding(0, colour, 0), int32_t(0x80AF2201));
}

}  // namespace

namespace {

TEST_F(SurfaceLoadTest, PicturesAreTurnedAndMirroredBeforeTheyAreCopied) {
    std::vector<unsigned char> bmp = Bmp(100, 50);
    using quv::image::ImageFlipType;
    using quv::image::ImageRotateType;
    // w and h are the size after turning. A 180 degree turn brings (99, 49) to the origin;
    // mirroring that result left to right brings (0, 49) there instead.
    struct Row {
        const char* name;
        ImageRotateType rotate;
        ImageFlipType flip;
        int w, h;
        uint8_t x0, y0;  // the source pixel that lands at (0, 0)
    } const rows[] = {
        {"none", quv::image::ImageRotateType_None, quv::image::ImageFlipType_None, 100, 50, 0, 0},
        {"180", quv::image::ImageRotateType_Degree180, quv::image::ImageFlipType_None, 100, 50, 99,
         49},
        {"mirrored", quv::image::ImageRotateType_None, quv::image::ImageFlipType_LeftRight, 100, 50,
         99, 0},
        {"180 then mirrored", quv::image::ImageRotateType_Degree180,
         quv::image::ImageFlipType_LeftRight, 100, 50, 0, 49},
        {"90", quv::image::ImageRotateType_Degree90, quv::image::ImageFlipType_None, 50, 100, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Surface::LoadOption option;
        option.rotate_type = row.rotate;
        option.flip_type = row.flip;
        SurfacePtr s = Surface::Load(&m_pool, bmp.data(), (long long)bmp.size(), &option);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->m_width, row.w);
        EXPECT_EQ(s->m_height, row.h);
        // x0 and y0 are not used for the quarter turn; the check works for either direction of
        // turning.
        if (row.rotate == quv::image::ImageRotateType_Degree90) {
            // A quarter turn: the first row holds one source column, the corners from the
            // source's left edge.
            const uint8_t* first = s->GetPagePtr(0);
            const uint8_t* last = first + 49 * 4;
            EXPECT_EQ(first[0], last[0]);  // one source column: equal x
            EXPECT_NE(first[1], last[1]);
            continue;
        }
        const uint8_t* p = s->GetPagePtr(0);
        EXPECT_EQ(p[0], row.x0);
        EXPECT_EQ(p[1], row.y0);
    }
}

// Passed to MakeSurface as userdata: the test sets make, and the callback fills in the rest.
struct MadeSurface {
    int calls = 0, pages = 0, levels = 0;
    // Holds no reference; it serves only to compare addresses.
    Surface* made = nullptr;
    bool make = true;
};

void MakeSurface(SurfacePtr& surf, SurfacePool* pool, const quv::image::ImagePtr& image,
                 int num_page, int num_level, void* userdata) {
    auto* record = static_cast<MadeSurface*>(userdata);
    ++record->calls;
    record->pages = num_page, record->levels = num_level;
    // Leaves surf as it was passed in. The call has already been counted, so the test can tell a
    // refusal from a callback that never ran.
    if (!record->make) return;
    const quv::image::ImageExtent e = image->GetExtent();
    // Linear order keeps pixels in plain rows, which the pixel address computed in the test
    // depends on.
    surf = SurfacePtr(new Surface(pool, e.w, e.h, image->GetMode(), ImageOrder_Linear,
                                  Surface::TypeTexture, num_page, num_level));
    record->made = surf.get();
}

TEST_F(SurfaceLoadTest, TheCallerMayMakeTheTargetSurface) {
    std::vector<unsigned char> bmp = Bmp(20, 10);
    MadeSurface record;
    Surface::LoadOption option(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &MakeSurface,
                               &record);
    SurfacePtr s = Surface::Load(&m_pool, bmp.data(), (long long)bmp.size(), &option);
    ASSERT_TRUE(s);
    // The load fills and returns the very surface the callback made, not a copy of it.
    EXPECT_EQ(s.get(), record.made);
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(record.pages, 1);
    EXPECT_EQ(record.levels, 1);
    const uint8_t* p = s->GetPagePtr(0) + 3 * s->m_stride + 5 * 4;
    EXPECT_EQ(p[0], 5);
    EXPECT_EQ(p[1], 3);

    record.make = false;  // made nothing: no memory
    EXPECT_FALSE(Surface::Load(&m_pool, bmp.data(), (long long)bmp.size(), &option));
    EXPECT_EQ(option.error, int32_t(0x80AF2200));
    EXPECT_EQ(record.calls, 2);
}

}  // namespace
