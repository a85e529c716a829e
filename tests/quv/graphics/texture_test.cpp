// Surface buffers and texture objects: level layout, allocation, sampling state, loading,
// depth records and the device format table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../../common/device_folder.h"
#include "gpu_fixture.h"
#include "graphics/surface/hux/surface_format.h"
#include "rgba_dds.h"

namespace quv_graphics_test {
namespace {

using arl::SurfaceFlags;
using TextureTest = GpuTest;

// The texture has an allocator but no storage yet; a test gives it some through allocBuffer2D or
// load.
quv::common::SharedPtr<arl::Texture2D> NewTexture() {
    return quv::common::SharedPtr<arl::Texture2D>(
        new arl::Texture2D(arl::Gl().GetDefaultAllocator()));
}

// Checks how flags change the row stride and how the levels follow each other in one block.
TEST_F(TextureTest, LevelsAreLaidOutOnTheAlignedStride) {
    arl::SurfaceBufferObject buffer(arl::Gl().GetDefaultAllocator());
    buffer.maybe_alloc(ImageMode_RGBA8888, 100, 64, SurfaceFlags(arl::TEXTURE), 3);
    // The stride is counted in pixels: a width of 100 is rounded up to 104, the next multiple of
    // 8.
    EXPECT_EQ(buffer.m_descr.m_stride, 104u);
    // Sizes use the stride, not the width: 104 * 64 * 4 = 26624, then 52 * 32 * 4 = 6656 and 26 *
    // 16 * 4 = 1664. The stride is halved per level and not rounded again, as 26 shows. Each
    // offset is the sum of the sizes before it, so the third is 26624 + 6656 = 33280.
    const uint32_t sizes[] = {26624, 6656, 1664}, offsets[] = {0, 26624, 33280};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buffer.m_mipmap_descr[i].m_data_size, sizes[i]);
        EXPECT_EQ(buffer.m_mipmap_descr[i].m_data_offset, offsets[i]);
    }
    EXPECT_EQ(buffer.m_buffer->m_size, 26624u + 6656 + 1664);
    struct Row {
        arl::SurfaceFlagsBits flag;
        uint32_t stride;
    };
    // The same width of 100 becomes 128 for colour, palette and depth surfaces and stays 100 for
    // READ, so the stride cannot be worked out from the width alone.
    for (const Row& row : {Row{arl::COLOR_SURFACE, 128}, Row{arl::PALETTE, 128},
                           Row{arl::STENCILDEPTH_SURFACE, 128}, Row{arl::READ, 100}}) {
        SCOPED_TRACE(row.flag);
        arl::SurfaceBufferObject b(arl::Gl().GetDefaultAllocator());
        b.maybe_alloc(ImageMode_RGBA8888, 100, 4, SurfaceFlags(row.flag), 1);
        EXPECT_EQ(b.m_descr.m_stride, row.stride);
    }
}

// A block is kept for as long as the new layout fits. 16 * 16 * 4 = 1024 bytes are taken first; 8
// * 8 * 4 = 256 fit in them, so address and size stay. 64 * 64 * 4 = 16384 do not fit and force a
// new block, after which an address taken earlier must not be used.
TEST_F(TextureTest, ALargerLayoutReallocatesAndASmallerOneKeepsTheBlock) {
    arl::SurfaceBufferObject buffer(arl::Gl().GetDefaultAllocator());
    buffer.maybe_alloc(ImageMode_RGBA8888, 16, 16, SurfaceFlags(arl::TEXTURE), 1);
    void* first = buffer.Address();
    buffer.maybe_alloc(ImageMode_RGBA8888, 8, 8, SurfaceFlags(arl::TEXTURE), 1);
    EXPECT_EQ(buffer.Address(), first);
    EXPECT_EQ(buffer.m_buffer->m_size, 1024u);
    buffer.maybe_alloc(ImageMode_RGBA8888, 64, 64, SurfaceFlags(arl::TEXTURE), 1);
    EXPECT_GE(buffer.m_buffer->m_size, 64u * 64 * 4);
}

// The limit comes from the smaller side: 64 halves down to 1 in 7 levels, although 256 would allow
// 9. With the flag, asking for 0 gives all 7 and asking for 9 is cut to 7; without it, 0 gives a
// single level.
TEST_F(TextureTest, MipCountsFollowTheFlagAndTheSmallerSide) {
    struct Row {
        bool alloc_mips;
        uint32_t asked, got;
    };
    for (const Row& row : {Row{true, 0, 7}, Row{true, 4, 4}, Row{false, 0, 1}, Row{true, 9, 7}}) {
        SCOPED_TRACE(::testing::Message() << row.alloc_mips << " " << row.asked);
        auto tex = NewTexture();
        SurfaceFlags flags =
            row.alloc_mips ? SurfaceFlags(arl::TEXTURE_ALLOC_MIPMAPS) : SurfaceFlags();
        tex->allocBuffer2D({{256, 64}, ImageMode_RGBA8888, row.asked}, flags);
        EXPECT_EQ(tex->descr().m_nmips, row.got);
        // The linear flag is set on the buffer even though no row asks for it.
        EXPECT_TRUE(tex->m_surf_buffer->getFlags().IsSet(arl::TEXTURE_LINEAR));
        // The device's own texture record has to agree with the descriptor on the number of
        // levels.
        EXPECT_EQ(kivGxmTextureGetMipmapCount(tex->GetGxmSurface().m_texture.m_ptr), row.got);
    }
}

// Before storage exists there is no device record to write to, so the setters must return without
// effect and texImage2D answers 0.
TEST_F(TextureTest, LodBiasIsClampedAndSettersWithoutARecordDoNothing) {
    auto tex = NewTexture();
    tex->setLodBias(1.0f);  // no record yet
    tex->setMinFilter(arl::NEAREST, true);
    EXPECT_EQ(tex->texImage2D(0, {}, nullptr), 0);
    tex->allocBuffer2D({{8, 8}, ImageMode_RGBA8888, 1}, {});
    struct Row {
        float bias;
        uint32_t value;
    };
    // The stored value is 31 + 8 * bias, held within 0 to 63. A bias of 0.5 gives 35 and 4 gives
    // exactly 63, while -5 would give -9 and is raised to 0.
    for (const Row& row : {Row{-5, 0}, Row{0, 31}, Row{4, 63}, Row{0.5f, 35}}) {
        SCOPED_TRACE(row.bias);
        tex->setLodBias(row.bias);
        EXPECT_EQ(tex->GetGxmSurface().m_texture.m_ptr->lodBias, row.value);
    }
}

// Covers files that load turns down, and what the texture looks like afterwards: a refused file
// may or may not have changed its size.
TEST_F(TextureTest, LoadRefusesWhatItCannotRead) {
    const kivtest::DeviceFolder folder("texture_load");
    // Writes the bytes into the test folder and returns the path that load takes.
    auto write = [&](const std::string& name, const std::vector<unsigned char>& bytes) {
        return folder.Write(name, std::string(bytes.begin(), bytes.end()));
    };
    // A DDS file starts with 4 magic bytes and a 124-byte header, 128 in all. The pixel format
    // code sits at offset 84; DXT1 marks the data as compressed.
    std::vector<unsigned char> dxt(128, 0);
    std::memcpy(dxt.data(), "DDS ", 4);
    std::memcpy(dxt.data() + 84, "DXT1", 4);
    // 54 bytes are the 14-byte file header and the 40-byte info header of a BMP. No pixels follow.
    std::vector<unsigned char> bmp(54, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    bmp[18] = 16;  // width 16
    bmp[22] = 8;   // height 8
    // Width and height end at byte 26, so they are present in these 30 bytes, but the header as a
    // whole is cut off. The size of the texture must stay 0.
    const std::vector<unsigned char> short_bmp(bmp.begin(), bmp.begin() + 30);
    auto tex = NewTexture();
    EXPECT_FALSE(tex->load(write("a.dds", dxt), {}));
    EXPECT_FALSE(tex->load(write("short.bmp", short_bmp), {}));
    EXPECT_EQ(tex->descr().m_size._x, 0);
    // The same full header under a .png name is refused too.
    EXPECT_FALSE(tex->load(write("b.png", bmp), {}));
    // A BMP header sizes the storage; its pixels are not read here.
    EXPECT_FALSE(tex->load(write("c.bmp", bmp), {}));
    // load returned false, yet the size is now 16 by 8. A caller cannot take an unchanged texture
    // for granted after a failure.
    EXPECT_EQ(tex->descr().m_size._x, 16);
    EXPECT_EQ(tex->descr().m_size._y, 8);
}

// Compares the stored pixels with the file row by row, because the two may use different row
// distances.
TEST_F(TextureTest, LoadTakesAnUncompressedDdsWithEveryLevel) {
    const kivtest::DeviceFolder folder("texture_load_dds");
    struct Row {
        uint32_t w, h, levels;
    };
    // 6 pixels wide: the texture's rows are 8 pixels apart, the picture's 6.
    for (const Row& row : {Row{8, 8, 1}, Row{8, 8, 2}, Row{6, 4, 1}}) {
        SCOPED_TRACE(::testing::Message() << row.w << "x" << row.h << " " << row.levels);
        const std::vector<unsigned char> dds = RgbaDds(row.w, row.h, row.levels);
        auto tex = NewTexture();
        ASSERT_TRUE(tex->load(folder.Write("a.dds", std::string(dds.begin(), dds.end())), {}));
        EXPECT_EQ(tex->descr().m_size._x, int(row.w));
        EXPECT_EQ(tex->descr().m_size._y, int(row.h));
        EXPECT_EQ(tex->descr().m_nmips, row.levels);
        EXPECT_EQ(tex->descr().m_format, ImageMode_RGBA8888);
        const auto* base = static_cast<const unsigned char*>(tex->Address());
        ASSERT_NE(base, nullptr);
        // The pixels follow the 128 header bytes. From there src runs through the file without
        // gaps, across rows and levels: for 8 by 8 with two levels, the second starts at 128 + 256
        // = 384.
        size_t src = 128;
        for (uint32_t i = 0; i < row.levels; ++i) {
            const auto& level = tex->m_surf_buffer->m_mipmap_descr[i];
            // Each level halves both sides, but never below 1.
            const uint32_t lw = std::max(row.w >> i, 1u), lh = std::max(row.h >> i, 1u);
            for (uint32_t y = 0; y < lh; ++y, src += lw * 4) {
                SCOPED_TRACE(::testing::Message() << "level " << i << " row " << y);
                // The level's stride is in pixels, hence the factor 4. In the 6 by 4 picture, row
                // 1 lies 32 bytes into the texture but 24 bytes into the file's pixels. Just lw *
                // 4 bytes are compared, so the padding at the end of a row may hold anything.
                EXPECT_EQ(std::memcmp(base + level.m_data_offset + y * level.m_stride * 4,
                                      dds.data() + src, lw * 4),
                          0);
            }
        }
    }
}

// The second argument is the length of a line in bytes and the third the number of lines. A single
// line stays as it is, and with an odd number the middle line keeps its place.
TEST(FlipVerticalTest, SwapsLinesAroundTheMiddle) {
    uint8_t one[2] = {1, 2};
    arl::FlipVertical(one, 2, 1);
    EXPECT_EQ(one[0], 1);
    uint8_t three[3] = {1, 2, 3};
    arl::FlipVertical(three, 1, 3);
    EXPECT_EQ(three[0], 3);
    EXPECT_EQ(three[1], 2);
    EXPECT_EQ(three[2], 1);
}

// Depth and stencil get different formats on purpose, so the format of the record shows which
// attachment it was built from.
TEST_F(TextureTest, TheDepthRecordComesFromTheDepthAttachmentAndIsMadeOnce) {
    arl::ArlInstance& gl = arl::Gl();
    arl::FrameBufferObject fbo;
    EXPECT_EQ(fbo.GetRawDepthStencilSurface(), nullptr);
    auto depth = NewTexture();
    depth->allocBuffer2D({{16, 16}, ImageMode_depth32, 1}, {});
    quv::common::SharedPtr<arl::RenderBufferObject> stencil(
        new arl::RenderBufferObject(gl.GetDefaultAllocator()));
    stencil->storage(ImageMode_depth16, 16, 16);
    fbo.AttachTexture(arl::DEPTH_ATTACHMENT, depth, 0);
    fbo.AttachRenderBuffer(arl::STENCIL_ATTACHMENT, stencil);
    const KivGxmDepthStencilSurface* record = fbo.GetRawDepthStencilSurface();
    ASSERT_NE(record, nullptr);
    // The record belongs to the depth texture and not to the frame buffer, which just hands out
    // the pointer. The second request below must return the same one.
    EXPECT_EQ(record, depth->GetGxmSurface().m_depth_stencil_surface.m_ptr);
    EXPECT_EQ(record->format, KIV_GXM_DEPTH_STENCIL_FORMAT_DF32);
    EXPECT_EQ(fbo.GetRawDepthStencilSurface(), record);
    EXPECT_EQ(arl::SurfaceBufferObject::get_texture_format(ImageMode_depth32), 0x13001000u);
}

// The conversion has to answer for any mode, including ones it has no device format for.
TEST(SurfaceFormatTest, PixelModesConvertToDeviceFormats) {
    using quv::graph::SurfaceBase;
    struct Row {
        int mode;
        uint32_t format;
    };
    // ARGB8888, NONE and the plain numbers 102 and 33 all give 0xFFFFFFFF, so a caller has to
    // check for that value before using the result as a format.
    const Row rows[] = {{ImageMode_ARGB8888, 0xFFFFFFFF},
                        {ImageMode_BGRA8888, 0x0C001000},
                        {ImageMode_RGBA8888, 0x0C000000},
                        {ImageMode_A8, 0x00007000},
                        {ImageMode_DXT5, 0x87000000},
                        {ImageMode_PVRTII4BPP, 0x83000000},
                        {ImageMode_depth16, 0x09001000},
                        {ImageMode_depth32, 0x13001000},
                        {102, 0xFFFFFFFF},
                        {ImageMode_NONE, 0xFFFFFFFF},
                        {33, 0xFFFFFFFF}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        EXPECT_EQ(SurfaceBase::ConvertPixelFormat(ImageMode(row.mode)), row.format);
    }
}

}  // namespace
}  // namespace quv_graphics_test
