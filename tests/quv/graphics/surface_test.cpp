// Surfaces: size checks, counts, pages, locks, resizing, pools going first, layouts by order,
// tiled and swizzled copies, texture parameters and colour tables.
#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gpu_fixture.h"
#include "graphics/surface/surface.h"

namespace quv_graphics_test {
namespace {

using quv::graph::Surface;
using quv::graph::SurfacePool;
using quv::graph::SurfacePtr;

// A pool over 4 MiB of ordinary memory.
class SurfaceTest : public ::testing::Test {
protected:
    // The pool is held by pointer so that a test can destroy it while surfaces still refer to it.
    SurfaceTest()
        : m_memory(4 << 20),
          m_pool(new SurfacePool(m_memory.data(), m_memory.size(), "TestPool")) {}
    SurfacePool* pool() { return m_pool.get(); }

    // Declared before m_pool so that the memory outlives the pool built over it.
    std::vector<unsigned char> m_memory;
    std::unique_ptr<SurfacePool> m_pool;
};

std::string Console() {
    char text[512];
    kivTestTakeConsole(text, sizeof text);
    return text;
}

TEST_F(SurfaceTest, SizesAreCheckedBeforeTheyAreNarrowed) {
    struct Row {
        int width, height;
        const char* message;
    };
    // 65636 is the telling value: cut to 16 bits it becomes 100 and would pass, so the check has
    // to see the full int. The message likewise prints the number as it was given.
    const Row rows[] = {{2049, 10, "Surface: width(2049) out of range(1 ~ 2048)\n"},
                        {-1, 10, "Surface: width(-1) out of range(1 ~ 2048)\n"},
                        {65636, 10, "Surface: width(65636) out of range(1 ~ 2048)\n"},
                        {10, 4000, "Surface: height(4000) out of range(1 ~ 2048)\n"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.width);
        // Capturing has to start before the construction, because the constructor itself prints
        // the message.
        kivTestCaptureConsole(1);
        SurfacePtr s(
            new Surface(pool(), row.width, row.height, ImageMode_RGBA8888, ImageOrder_Linear));
        EXPECT_EQ(Console(), row.message);
        kivTestCaptureConsole(0);
        // The object is still created when its size is refused. It merely owns no pages and is not
        // linked, so callers have to ask IsAllocated.
        EXPECT_FALSE(s->IsAllocated());
        EXPECT_EQ(s->GetPagePtr(0), nullptr);
        EXPECT_EQ(s->m_page_size, 0);
        EXPECT_EQ(s->m_tex_pages, nullptr);
        EXPECT_FALSE(s->Linked());
    }
    EXPECT_EQ(pool()->GetCount(), 0u);
}

TEST_F(SurfaceTest, CountsPagesAndLocks) {
    auto* raw = new Surface(pool(), 16, 16, ImageMode_RGBA8888, ImageOrder_Linear, 3, 1);
    // A new surface starts with a count of 0, so the first AddRef gives 1. Counting is done by
    // hand here to see the return values.
    EXPECT_EQ(raw->AddRef(), 1);
    // Three pages count as one block of the pool.
    EXPECT_EQ(pool()->GetCount(), 1u);
    // Swap moves to the next of the three pages and wraps from 2 to 0.
    for (int expected : {1, 2, 0}) {
        raw->Swap();
        EXPECT_EQ(raw->GetActivePage(), expected);
    }
    EXPECT_EQ(raw->ActivatePage(3), int32_t(0x80AF2202));
    EXPECT_EQ(raw->ActivatePage(2), 0);
    int index = -1;
    // With page 2 active, the latest frame buffer is the page before it, 1.
    EXPECT_EQ(raw->GetPageIndex(quv::graph::FRAME_BUFFER_LATEST, &index), 0);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(raw->GetPageIndex(quv::graph::FRAME_BUFFER_LATEST, nullptr), int32_t(0x80AF2206));
    EXPECT_EQ(raw->GetPagePtr(3), nullptr);
    EXPECT_EQ(raw->GetPagePtr(-1), nullptr);
    EXPECT_EQ(raw->Lock(3), nullptr);  // out of range: no lock taken
    EXPECT_FALSE(raw->IsLocked());
    // The lock returns the address of the page. A second lock fails even for the same page, so
    // locks do not nest.
    EXPECT_EQ(raw->Lock(1), raw->GetPagePtr(1));
    EXPECT_EQ(raw->Lock(1), nullptr);
    // Resizing is refused while a page is locked, since the holder has a pointer into the memory
    // that would be replaced.
    EXPECT_EQ(raw->Resize(32, 32), int32_t(0x80AF2203));
    raw->Unlock();
    // Asking for the present size succeeds as well.
    EXPECT_EQ(raw->Resize(16, 16), 0);
    EXPECT_EQ(raw->Resize(32, 8), 0);
    EXPECT_EQ(raw->m_width, 32);
    EXPECT_TRUE(raw->IsAllocated());
    // A value out of range is refused with -1, not with one of the 0x80AF.... codes.
    EXPECT_EQ(raw->SetLodBias(64), -1);
    EXPECT_EQ(raw->SetLodBias(5), 0);
    EXPECT_EQ(raw->GetLodBias(), 5u);
    // The last release destroys the surface and returns its block to the pool; raw must not be
    // used from here on.
    EXPECT_EQ(raw->Release(), 0);
    EXPECT_EQ(pool()->GetCount(), 0u);
}

TEST_F(SurfaceTest, APoolDestroyedFirstLeavesItsSurfacesEmpty) {
    SurfacePtr s(new Surface(pool(), 16, 16, ImageMode_RGBA8888, ImageOrder_Linear));
    quv::intrusive_ptr<quv::graph::SurfaceCLUT> clut(
        new quv::graph::SurfaceCLUT(pool(), ImageMode_RGBA8888, 256));
    ASSERT_TRUE(s->IsAllocated());
    ASSERT_NE(clut->GetCLUT(), nullptr);
    // 256 entries of four bytes each.
    EXPECT_EQ(clut->GetCLUTSize(), 1024);
    // The pool's end clears the pointers of whatever was allocated from it. The two handles still
    // exist and are destroyed later, when no pool is left to return memory to.
    m_pool.reset();
    EXPECT_FALSE(s->IsAllocated());
    EXPECT_EQ(s->m_pool, nullptr);
    EXPECT_EQ(s->Texturize(0, 0, 0, 1, 1), int32_t(0x80AF2202));
    EXPECT_EQ(clut->GetCLUT(), nullptr);
    EXPECT_EQ(clut->Copy("x"), int32_t(0x80AF2200));
}

TEST(SurfaceLayoutTest, OrdersAndTypesGiveTheirLayouts) {
    struct Row {
        const char* name;
        int width, height;
        ImageMode mode;
        ImageOrder order;
        Surface::SurfaceType type;
        int levels;
        int16_t mem_width, mem_height;
        int32_t stride, page_size;
    };
    // The linear row pads 100 pixels to 104, so the stride is 416 and the page 416 * 50 = 20800.
    // Swizzled and tiled pages pad both directions to 128x64, giving 512 * 64 = 32768. The display
    // row widens 480 to 512, while the screen depth row keeps its 960.
    const Row rows[] = {
        {"linear", 100, 50, ImageMode_RGBA8888, ImageOrder_Linear, Surface::TypeTexture, 1, 104, 50,
         416, 20800},
        {"swizzle", 100, 50, ImageMode_RGBA8888, ImageOrder_Swizzle, Surface::TypeTexture, 1, 128,
         64, 512, 32768},
        {"tiled", 100, 50, ImageMode_RGBA8888, ImageOrder_Tiled, Surface::TypeTexture, 1, 128, 64,
         512, 32768},
        {"display", 480, 272, ImageMode_RGBA8888, ImageOrder_Linear, Surface::TypeDisplay, 1, 512,
         272, 2048, 557056},
        {"screen depth", 960, 544, ImageMode_depth32, ImageOrder_Linear, Surface::TypeScreen, 1,
         960, 544, 3840, 2088960},
        {"two levels", 64, 64, ImageMode_RGBA8888, ImageOrder_Linear, Surface::TypeTexture, 2, 64,
         64, 256, 24576},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Output parameters of SetMemParam_. align is an exponent, so the page size is tested
        // against 1 << align.
        int16_t mw = 0, mh = 0, align = 0;
        int32_t stride = 0, page = 0;
        Surface::SetMemParam_(int16_t(row.width), int16_t(row.height), row.mode, row.order,
                              Surface::GetPixelBits(row.mode), row.levels, 0, row.type, mw, mh,
                              stride, align, page);
        EXPECT_EQ(mw, row.mem_width);
        EXPECT_EQ(mh, row.mem_height);
        EXPECT_EQ(stride, row.stride);
        EXPECT_EQ(page, row.page_size);
        EXPECT_EQ(page % (1 << align), 0);
    }
    // The result is a power of two not below the input, not a logarithm: 3 gives 4, 544 gives
    // 1024, and 0 gives 1.
    EXPECT_EQ(Surface::FloorLog2(3), 4);
    EXPECT_EQ(Surface::FloorLog2(544), 1024);
    EXPECT_EQ(Surface::FloorLog2(0), 1);
}

TEST_F(SurfaceTest, AlignedSurfacesTakeTheAlignmentAndPitchAsked) {
    SurfacePtr s(
        new Surface(pool(), 100, 10, ImageMode_RGBA8888, ImageOrder_Linear, 2, 256, 512, 1));
    ASSERT_TRUE(s->IsAllocated());
    // The requested pitch of 512 replaces the 416 that a width of 100 would get otherwise; at four
    // bytes per pixel this makes the texture width 128.
    EXPECT_EQ(s->m_stride, 512);
    EXPECT_EQ(s->m_tex_width, 128);
    // Stored as an exponent: 1 << 8 is the 256 asked for.
    EXPECT_EQ(s->m_mem.align, 8);
    // Page 1 can only be aligned like page 0 if the page size is itself a multiple of the
    // alignment.
    EXPECT_EQ(s->m_page_size % 256, 0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(s->GetPagePtr(0)) % 256, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(s->GetPagePtr(1)) % 256, 0u);
}

// The pool form of derived surfaces with its own page slot.
class SlottedSurface : public Surface {
public:
    // size_byte is the space asked for one page, for two pages at an alignment of 64.
    SlottedSurface(SurfacePool* pool, int size_byte)
        : Surface(pool, 64, 64, ImageMode_RGBA8888, ImageOrder_Linear, TypeTexture, 2, 64,
                  size_byte, 0, 1) {}
};

TEST_F(SurfaceTest, APageSlotIsNeverSmallerThanThePage) {
    struct Row {
        int size_byte;
        size_t block;
    } const rows[] = {{0, 2 * 16384}, {20000, 2 * 20000}, {100, 2 * 16384}};
    // A page takes 64 * 64 * 4 = 16384 bytes. A slot of 20000 is honoured, while 0 and 100 are too
    // small and fall back to the page size.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size_byte);
        const size_t before = pool()->GetFreeSize();
        SurfacePtr s(new SlottedSurface(pool(), row.size_byte));
        ASSERT_TRUE(s->IsAllocated());
        // The slot only spaces the pages out; the page size itself does not change with it.
        EXPECT_EQ(s->m_page_size, 16384);
        // The surface is released at the end of each round, so every row is measured against an
        // otherwise unused pool.
        const size_t taken = before - pool()->GetFreeSize();
        EXPECT_GE(taken, row.block);
        // Up to 127 bytes beyond the two slots are accepted for alignment and the pool's own
        // bookkeeping.
        EXPECT_LT(taken, row.block + 128);
    }
}

TEST_F(SurfaceTest, TheFramePassKeepsUsedSurfacesPermanentForOneFrame) {
    SurfacePtr used(new Surface(pool(), 8, 8, ImageMode_RGBA8888, ImageOrder_Linear));
    SurfacePtr idle(new Surface(pool(), 8, 8, ImageMode_RGBA8888, ImageOrder_Linear));
    // Made without a pool, which puts it in the Fixed class; the frame pass does not change that
    // class.
    SurfacePtr fixed(new Surface(8, 8, ImageMode_RGBA8888, ImageOrder_Linear, 1, nullptr, 0, 1));
    EXPECT_EQ(used->m_mem_class, Surface::Unallocated);
    EXPECT_EQ(fixed->m_mem_class, Surface::Fixed);
    // Texturizing marks the surface as used in this frame.
    ASSERT_EQ(used->Texturize(0, 0, 0, 1, 1), 0);
    // One static call covers the surfaces of the test. It makes the used one permanent and clears
    // its mark, so it has to be used again to stay permanent after the next pass.
    Surface::DelayedRelease();
    EXPECT_EQ(used->m_mem_class, Surface::Permanent);
    EXPECT_FALSE(used->m_texturized);
    EXPECT_EQ(idle->m_mem_class, Surface::Unallocated);
    EXPECT_EQ(fixed->m_mem_class, Surface::Fixed);
    Surface::DelayedRelease();  // a frame without use
    EXPECT_EQ(used->m_mem_class, Surface::Unallocated);
    EXPECT_TRUE(used->IsAllocated());  // nothing is freed by the pass
    // The setters return the previous value, not the new one.
    EXPECT_EQ(used->SetSymmetryU(true), false);
    EXPECT_EQ(used->SetSymmetryU(false), true);
    EXPECT_EQ(used->SetSymmetryV(true), false);
    EXPECT_TRUE(used->m_symmetry_v);
    EXPECT_FALSE(used->m_symmetry_u);
}

TEST_F(SurfaceTest, MipLevelsFollowEachOtherAtHalvedStrides) {
    SurfacePtr s(new Surface(pool(), 64, 64, ImageMode_RGBA8888, ImageOrder_Linear, 1, 2));
    // Level 1 starts right after the 64 * 64 * 4 bytes of level 0, and its stride is 32 * 4 = 128.
    EXPECT_EQ(s->GetPagePtr(0, 1) - s->GetPagePtr(0), 16384);
    EXPECT_EQ(s->GetStride(1), 128);
    // DXT1 is never linear.
    SurfacePtr dxt(new Surface(pool(), 64, 32, ImageMode_DXT1, ImageOrder_Linear));
    EXPECT_EQ(dxt->m_order, ImageOrder_Swizzle);
}

TEST_F(SurfaceTest, TiledCopiesFillTilesInsideThePictureOnly) {
    SurfacePtr s(new Surface(pool(), 100, 50, ImageMode_RGBA8888, ImageOrder_Tiled));
    std::vector<uint32_t> src(100 * 50);
    for (size_t i = 0; i < src.size(); ++i) src[i] = uint32_t(i) + 1;
    // Large enough for the padded 128x64 page. The fill value marks pixels the conversion must
    // leave alone.
    std::vector<uint32_t> dst(128 * 64, 0xCDCDCDCDu);
    ASSERT_EQ(s->ConvertTiledFormat(reinterpret_cast<uint8_t*>(dst.data()),
                                    reinterpret_cast<const uint8_t*>(src.data()), 100, 50),
              0);
    // Finds a pixel in a page four tiles wide, with 32x32 pixels per tile. (40, 33) is in tile 4 +
    // 1 = 5 at row 1, column 8: index 5 * 1024 + 32 + 8 = 5160, with the expected value 3341.
    auto at = [&](int x, int y) {
        const size_t tile = size_t(y / 32) * 4 + size_t(x / 32);
        return dst[tile * 1024 + size_t(y % 32) * 32 + size_t(x % 32)];
    };
    // The points cover both sides of a tile border, the picture's last pixel and the second row of
    // tiles.
    for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {32, 0}, {99, 49}, {40, 33}}) {
        SCOPED_TRACE(::testing::Message() << x << "," << y);
        EXPECT_EQ(at(x, y), uint32_t(y * 100 + x + 1));
    }
    // Both pixels lie inside partly covered tiles but just outside the picture.
    EXPECT_EQ(at(100, 0), 0xCDCDCDCDu);
    EXPECT_EQ(at(0, 50), 0xCDCDCDCDu);
}

TEST_F(SurfaceTest, SwizzledBlocksInterleaveRowAndColumnBits) {
    SurfacePtr s(new Surface(pool(), 64, 32, ImageMode_DXT1, ImageOrder_Swizzle));
    // DXT1 packs 4x4 pixels into eight bytes, so 64x32 pixels are 16x8 blocks, each held in one
    // uint64_t.
    std::vector<uint64_t> blocks(16 * 8);
    for (size_t i = 0; i < blocks.size(); ++i) blocks[i] = i;
    ASSERT_EQ(
        s->Copy_DXTC(0, reinterpret_cast<const uint8_t*>(blocks.data()), ImageOrder_Linear, 0), 0);
    const auto* page = reinterpret_cast<const uint64_t*>(s->GetPagePtr(0));
    // Row bits take the even places and column bits the odd ones: row 1 gives 1, column 3 gives 2
    // + 8, together 11.
    EXPECT_EQ(page[11], 1u * 16 + 3);  // row 1, column 3
    EXPECT_EQ(s->Copy_DXTC(0, reinterpret_cast<const uint8_t*>(blocks.data()), ImageOrder_Tiled, 0),
              int32_t(0x80AF2201));
    SurfacePtr a8(new Surface(pool(), 8, 8, ImageMode_A8, ImageOrder_Swizzle));
    EXPECT_EQ(a8->ConvertSwizzleFormat(a8->GetPagePtr(0), a8->GetPagePtr(0), 8, 8),
              int32_t(0x80AF2203));
}

TEST_F(SurfaceTest, SwizzledPixelsLandAtTheirInterleavedIndex) {
    struct Row {
        int w, h;
    };
    for (const Row& row : {Row{16, 8}, Row{8, 16}, Row{6, 5}}) {
        SCOPED_TRACE(::testing::Message() << row.w << " x " << row.h);
        SurfacePtr s(new Surface(pool(), row.w, row.h, ImageMode_RGBA8888, ImageOrder_Swizzle));
        std::vector<uint32_t> src(size_t(row.w) * row.h);
        for (size_t i = 0; i < src.size(); ++i) src[i] = uint32_t(i) + 1;
        // Sized by the page and not by the picture, because swizzled sizes are padded: 6x5 pixels
        // spread over a larger index range than 30.
        std::vector<uint32_t> dst(size_t(s->m_page_size) / 4, 0);
        ASSERT_EQ(
            s->ConvertSwizzleFormat(reinterpret_cast<uint8_t*>(dst.data()),
                                    reinterpret_cast<const uint8_t*>(src.data()), row.w, row.h),
            0);
        const uint32_t wp = uint32_t(Surface::FloorLog2(row.w)),
                       hp = uint32_t(Surface::FloorLog2(row.h));
        // Only as many bits as the shorter side has are interleaved.
        const uint32_t c = uint32_t(Surface::GetN(std::min(wp, hp)));
        const uint32_t wbits = uint32_t(Surface::GetN(wp)), hbits = uint32_t(Surface::GetN(hp));
        for (uint32_t i = 0; i < uint32_t(row.h); ++i) {
            for (uint32_t j = 0; j < uint32_t(row.w); ++j) {
                uint32_t index = 0;
                for (uint32_t k = 0; k < c; ++k)
                    index |= ((i >> k) & 1u) << (2 * k) | ((j >> k) & 1u) << (2 * k + 1);
                // The longer side's remaining bits go above the interleaved ones. With c = 3,
                // wbits = 4 and hbits = 3, row 5 and column 11 interleave to 17 + 10 = 27, and the
                // column's bit 3 adds 8 << 3 = 64, giving 91.
                index |= (j >> hbits << hbits) << c | (i >> wbits << wbits) << c;
                ASSERT_EQ(dst[index], src[i * uint32_t(row.w) + j]) << i << "," << j;
            }
        }
    }
}

TEST_F(SurfaceTest, TextureParametersConvertAndRefuseWhatTheyCannotDo) {
    SurfacePtr s(new Surface(pool(), 8, 8, ImageMode_RGBA8888, ImageOrder_Linear));
    EXPECT_EQ(s->m_texture_param.wrap_s, uint32_t(KIV_GXM_TEXTURE_ADDR_CLAMP));
    EXPECT_EQ(s->SetWrapS(quv::graph::REPEAT), 0);
    EXPECT_EQ(s->SetWrapS(quv::graph::MIRRORED_REPEAT), int32_t(0x80AF2202));
    // A refused mode leaves the earlier setting in place.
    EXPECT_EQ(s->m_texture_param.wrap_s, uint32_t(KIV_GXM_TEXTURE_ADDR_REPEAT));
    EXPECT_EQ(s->SetMinFilter(quv::graph::LINEAR_MIPMAP_LINEAR), 0);
    // Magnifying never selects between levels, so a filter with mipmapping is accepted for
    // minifying only.
    EXPECT_EQ(s->SetMagFilter(quv::graph::LINEAR_MIPMAP_LINEAR), int32_t(0x80AF2202));
    // The settings reach the hardware record here, and the flag for pending changes is cleared
    // with it.
    ASSERT_EQ(s->Texturize(0, 0, 0, 1, 1), 0);
    const KivGxmTexture* record = s->GetRawTexture();
    EXPECT_EQ(record->uAddrMode, KIV_GXM_TEXTURE_ADDR_REPEAT);
    EXPECT_EQ(record->mipFilter, KIV_GXM_TEXTURE_MIP_FILTER_ENABLED);
    EXPECT_EQ(s->GetRawTextureFormat(), 0x0C000000u);
    EXPECT_FALSE(s->m_texture_param_chenged);
    SurfacePtr bgra(new Surface(pool(), 8, 8, ImageMode_BGRA8888, ImageOrder_Linear));
    // The surface can be created in this format, but it cannot be bound as a texture.
    EXPECT_EQ(bgra->Texturize(0, 0, 0, 1, 1), int32_t(0x80AF2201));
}

TEST_F(SurfaceTest, ReorderLeavesASurfaceThatEverySurfaceBeforeItOutscores) {
    // In creation order: a big one, the one reordered, a bigger one after it, a tiled one.
    SurfacePtr big(new Surface(pool(), 64, 64, ImageMode_RGBA8888, ImageOrder_Linear));
    SurfacePtr self(new Surface(pool(), 1, 1, ImageMode_A8, ImageOrder_Linear));
    SurfacePtr after(new Surface(pool(), 8, 8, ImageMode_RGBA8888, ImageOrder_Linear));
    SurfacePtr tiled(new Surface(pool(), 32, 32, ImageMode_RGBA8888, ImageOrder_Tiled));
    // The scores are asserted first because the expected place depends on them: the only surface
    // before self scores higher, so self has no reason to move.
    ASSERT_GT(big->GetScore(), self->GetScore());
    ASSERT_GT(after->GetScore(), self->GetScore());
    ASSERT_EQ(tiled->GetScore(), 0);
    self->Reorder();
    // The links point to the list base class, so the surfaces are cast to it before the addresses
    // are compared.
    EXPECT_EQ(self->m_prev, static_cast<quv::graph::SurfaceListNode*>(big.get()));
    EXPECT_EQ(self->m_next, static_cast<quv::graph::SurfaceListNode*>(after.get()));
}

TEST_F(SurfaceTest, OperationsThisGpuDoesNotNeedAnswerAsSpecified) {
    SurfacePtr s(new Surface(pool(), 8, 8, ImageMode_RGBA8888, ImageOrder_Linear));
    ASSERT_TRUE(s->IsAllocated());
    EXPECT_EQ(Surface::GetAdjustWidth(pool(), 100), 100);
    // The height is only narrowed to 16 bits, 70000 becoming 4464, and a null pool is accepted.
    EXPECT_EQ(Surface::GetAdjustHeight(nullptr, 70000), int16_t(70000 - 65536));
    s->m_mem.attr = 3;
    s->SetMemAttr();
    EXPECT_EQ(s->m_mem.attr, 0);
    // A copy by value, so that a change made by either call below would show in the comparison.
    const KivGxmTexture before = *s->m_tex_pages[0].gxm;
    s->TexFlush();
    s->DeleteTexture();
    EXPECT_EQ(std::memcmp(&before, s->m_tex_pages[0].gxm, sizeof before), 0);
    std::vector<uint8_t> pixels(8 * 8 * 4, 7);
    // Page and source differ, 0 against 7, so a copy made in spite of the error would be visible.
    std::memset(s->GetPagePtr(0), 0, size_t(s->m_page_size));
    EXPECT_EQ(s->DuplicateBoundary(s->GetPagePtr(0)), int32_t(0x80AF2203));
    // This overload takes a bare destination address instead of a page index, and it is refused
    // even with valid arguments.
    EXPECT_EQ(s->Copy(s->GetPagePtr(0), pixels.data(), ImageOrder_Linear, 32), int32_t(0x80AF2203));
    EXPECT_NE(s->GetPagePtr(0)[0], 7);  // nothing copied
    uint8_t copy[4] = {};
    Surface::FastMemcpy(copy, pixels.data(), sizeof copy);
    EXPECT_EQ(copy[3], 7);
}

}  // namespace
}  // namespace quv_graphics_test
