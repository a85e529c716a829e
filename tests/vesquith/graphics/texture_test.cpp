// Textures: uploads through the cache and the scratch texture, the checkerboard, the two-level
// tile texture, the wrap mode and texture translation, block textures and the release.
#include <cstring>

#include "Memory/Allocator.h"
#include "Resources/ResourceManager.h"
#include "Textures/BlockTextures.h"
#include "Textures/DdsTexture.h"
#include "graphics_fixture.h"
#include "memory/memory_pool.h"

namespace graphics_test {
namespace {

// Binds textures in different ways, draws them and checks three things: the pixels, the bytes in
// use in the GPU pool, and the texture record that ends up bound. A registered texture keeps its
// own GPU copy across frames, while an unregistered one is uploaded again at each bind into the
// shared scratch texture. Replaced or released GPU memory is given back at a later frame begin, so
// tests about memory run extra frames before they compare. Make, DrawTextured and Halves supply
// the common input: a texture, a rectangle at the top left corner, and texels whose left and right
// halves differ.
class GraphicsTextureTest : public GraphicsTest {
protected:
    // A texture over the caller's texels, with a cache id when `cached`.
    FwStd::IntrusivePtr<Texture> Make(
        std::vector<uint32_t>& texels, int width, int height, bool cached,
        TextureMetaData::TextureFormat format = TextureMetaData::kRgba8888) {
        DdsTexture* texture = DdsTexture::Create(nullptr);
        texture->Create(texels.data(), width, height, format);
        // Without the registration the texture has no cache id, and its uploads go through the
        // scratch texture.
        if (cached) m_cache.Register(texture);
        return FwStd::IntrusivePtr<Texture>(texture, false);
    }
    // Other textures, such as the checkerboard, are in this total too, so tests compare it with an
    // earlier reading instead of a fixed number.
    unsigned PoolBytes() { return Impl().GetGpuPool()->GetNetAllocatedSize(); }
    // A textured rectangle of the given pixels, y from the top, texture coordinates 0 to t1.
    void DrawTextured(float x1, float y1, FwVector2 t1 = FwVector2(1, 1)) {
        m_graphics.DrawTexturedRectangle(FwPoint(0, 0, 0), FwPoint(x1, y1, 0), FwVector2(0, 0), t1,
                                         kWhite, true);
    }
    // 16 x 16: the left half red, the right half green.
    static std::vector<uint32_t> Halves() {
        std::vector<uint32_t> texels(256);
        // The remainder is the column: texel 23 is row 1, column 7, and so red. Drawn 160 pixels
        // wide a texel covers 10 pixels, which puts pixel 20 in texel 2 (red) and pixel 140 in
        // texel 14 (green).
        for (int i = 0; i < 256; ++i) texels[i] = i % 16 < 8 ? kRed : kGreen;
        return texels;
    }
};

const std::vector<int> kRedPixel = {255, 0, 0, 255}, kGreenPixel = {0, 255, 0, 255},
                       kMagentaPixel = {255, 0, 255, 255};

TEST_F(GraphicsTextureTest, BeforeAnyBindTexturedDrawsShowTheCheckerboard) {
    m_graphics.BeginFrame();
    // Texture coordinates up to 2 lay the 8 x 8 checkerboard twice along each axis, one texel to a
    // pixel. The loop below therefore also needs the checkerboard to repeat: clamped, it would
    // smear its edge texels from pixel 8 on.
    DrawTextured(16, 16, FwVector2(2, 2));  // repeated once more
    m_graphics.EndFrame();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            SCOPED_TRACE(::testing::Message() << x << ", " << y);
            ExpectPixel(x, y, (x + y) % 2 == 0 ? kMagentaPixel : kGreenPixel);
        }
}

TEST_F(GraphicsTextureTest, ACachedTextureIsUploadedOnceAndItsMemoryComesBackAfterRelease) {
    Recorder& r = Recorder::Get();
    std::vector<uint32_t> texels = Halves();
    const unsigned before = PoolBytes();
    FwStd::IntrusivePtr<Texture> texture = Make(texels, 16, 16, true);
    // Emptied after start-up, which sets up textures of its own, so that the counts below belong
    // to this texture.
    r.Clear();
    for (int frame = 0; frame < 2; ++frame) {
        m_graphics.BeginFrame();
        m_graphics.SetTexture(texture);
        DrawTextured(160, 16);
        m_graphics.EndFrame();
        ExpectPixel(20, 8, kRedPixel);
        ExpectPixel(140, 8, kGreenPixel);
    }
    // One upload serves both frames, while the bind is made again in each.
    EXPECT_EQ(r.Count("kivGxmTextureInitLinearStrided"), 1);
    EXPECT_EQ(r.Count("kivGxmSetFragmentTexture"), 2);
    EXPECT_GT(PoolBytes(), before);
    texture.Reset();  // unregistered: released at the next frame begin
    m_graphics.BeginFrame();
    m_graphics.EndFrame();
    EXPECT_EQ(PoolBytes(), before);
}

TEST_F(GraphicsTextureTest, UncachedUploadsAreFreedAtTheSecondFrameBeginAfterTheyWereReplaced) {
    std::vector<uint32_t> texels = Halves();
    FwStd::IntrusivePtr<Texture> texture = Make(texels, 16, 16, false);
    // The 1024 bytes of texels plus what the pool holds beside them for one upload; the
    // checkerboard's share below is the same sum with 8 * 8 * 4 = 256 bytes of texels.
    const unsigned one = 16 * 16 * 4 + GraphicsImpl::kTextureRecordBytes + 4;
    m_graphics.BeginFrame();
    const unsigned start = PoolBytes();  // the checkerboard, replaced by the first upload
    // Three binds make three uploads. The first replaces the checkerboard, the second and third
    // replace the uploads before them, and the last one stays bound.
    for (int i = 0; i < 3; ++i) m_graphics.SetTexture(texture);
    EXPECT_EQ(PoolBytes(), start + 3 * one);
    m_graphics.EndFrame();
    m_graphics.BeginFrame();
    // The first frame begin after the replacement frees nothing yet.
    EXPECT_EQ(PoolBytes(), start + 3 * one);
    m_graphics.EndFrame();
    m_graphics.BeginFrame();  // the checkerboard and two replaced uploads go
    // Of start + 3 * one, two uploads and the checkerboard are gone, which leaves start + one less
    // the checkerboard's bytes.
    EXPECT_EQ(PoolBytes(), start + one - (8 * 8 * 4 + GraphicsImpl::kTextureRecordBytes + 4));
    m_graphics.EndFrame();
}

TEST_F(GraphicsTextureTest, ARectangleFromTwoVerticesShowsTheTextureUnchanged) {
    std::vector<uint32_t> texels = Halves();
    FwStd::IntrusivePtr<Texture> texture = Make(texels, 16, 16, false);
    // Coloured corners, y from the top; drawn white, so the texels come through as they are.
    Graphics::Vertex corners[2] = {{0, 0, kBlue, 0, 0, 0}, {1, 1, 0x40000000, 160, 16, 0}};
    m_graphics.BeginFrame();
    m_graphics.SetTexture(texture);
    m_graphics.DrawTexturedRectangle(corners, 0, true);
    m_graphics.EndFrame();
    ExpectPixel(20, 8, kRedPixel);
    ExpectPixel(140, 8, kGreenPixel);
}

TEST_F(GraphicsTextureTest, TranslationAndWrapMoveTheSamplesAndACachedTextureKeepsItsWrap) {
    std::vector<uint32_t> texels = Halves();
    FwStd::IntrusivePtr<Texture> texture = Make(texels, 16, 16, true);
    struct Row {
        float translation;
        bool repeat;
        std::vector<int> at20, at140;
    };
    // The repeating row has to come last: the wrap mode stays with the cached texture, so a
    // clamping row after it would see repeated samples. Pixel 20 has u 0.125 and is red; moved by
    // 0.5 it samples 0.625, in the green half.
    const Row rows[] = {
        {0, false, kRedPixel, kGreenPixel},
        {0.5f, false, kGreenPixel, kGreenPixel},  // u 1.375 clamps to the right edge
        {0.5f, true, kGreenPixel, kRedPixel},     // u 1.375 repeats to 0.375
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.translation << " " << row.repeat);
        m_graphics.BeginFrame();
        m_graphics.SetTextureTranslation(row.translation, 0);
        // Setting the same translation twice must leave the matrix at 0.5, not 1.0.
        m_graphics.SetTextureTranslation(row.translation, 0);  // not accumulated
        EXPECT_EQ(Impl().GetTextureMatrix().row[3].x, row.translation);
        m_graphics.SetTexture(texture);
        // The wrap mode applies to the texture bound at that moment, so it is set after
        // SetTexture.
        if (row.repeat) m_graphics.SetTextureWrap(true);
        DrawTextured(160, 16);
        m_graphics.EndFrame();
        ExpectPixel(20, 8, row.at20);
        ExpectPixel(140, 8, row.at140);
    }
    // Bound from the cache in a later frame, the texture still repeats.
    const GraphicsImpl::GxmTextureInfo* bound = Impl().GetBoundTexture();
    m_graphics.BeginFrame();
    m_graphics.SetTexture(texture);
    // The same record as before means that the texture was not uploaded again, and so its wrap
    // mode was not reset.
    EXPECT_EQ(Impl().GetBoundTexture(), bound);
    EXPECT_EQ(bound->texture.uAddrMode, KIV_GXM_TEXTURE_ADDR_REPEAT);
    m_graphics.SetTextureTranslation(0, 0);
    m_graphics.EndFrame();
}

TEST_F(GraphicsTextureTest, RowsOfAnyWidthAndBlockTexturesAreUploadedAsTheyAre) {
    // 100 x 8: red is the column, green the row; a shear would move the later rows.
    std::vector<uint32_t> texels(800);
    // At column 50 of row 3 red is 50 and green 90, which makes 0xFF005A32. The largest green is 7
    // * 30 = 210, so it does not run over into blue.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 100; ++x) texels[y * 100 + x] = 0xFF000000u | (y * 30) << 8 | x;
    FwStd::IntrusivePtr<Texture> wide = Make(texels, 100, 8, false);
    // 8 x 4 DXT1: two blocks of pure red, exactly their 16 bytes.
    std::vector<uint32_t> blocks = {0x0000F800, 0, 0x0000F800, 0};
    // A DXT1 block is two 16-bit colours followed by 2-bit indices for 16 texels. 0x0000F800 puts
    // pure red in the first colour, and the zero word makes all 16 texels choose it.
    FwStd::IntrusivePtr<Texture> dxt1 = Make(blocks, 8, 4, false, TextureMetaData::kDxt1);
    m_graphics.BeginFrame();
    m_graphics.SetTexture(wide);
    DrawTextured(100, 8);
    // Replaces the scratch upload that the draw above still samples. That upload's memory is kept
    // past this frame, so both draws can be checked after EndFrame.
    m_graphics.SetTexture(dxt1);
    m_graphics.DrawTexturedRectangle(FwPoint(200, 0, 0), FwPoint(208, 4, 0), FwVector2(0, 0),
                                     FwVector2(1, 1), kWhite, true);
    m_graphics.EndFrame();
    for (int y : {0, 3, 7})
        for (int x : {0, 50, 99}) {
            SCOPED_TRACE(::testing::Message() << x << ", " << y);
            ExpectPixel(x, y, {x, y * 30, 0, 255});
        }
    ExpectPixel(204, 2, kRedPixel);
    EXPECT_EQ(Impl().GetBoundTexture()->texture.format, KIV_GXM_TEXTURE_FORMAT_UBC1_ABGR);
}

TEST_F(GraphicsTextureTest, MissingOrOversizedTexelsBindTheCheckerboard) {
    std::vector<uint32_t> texels = Halves();
    struct Row {
        const char* what;
        int width, height;
        bool data;
    };
    // 70000 * 70000 is 4.9 billion texels, more than 32 bits can count, so the size has to be
    // refused before a byte count is worked out from it.
    const Row rows[] = {
        {"null data", 16, 16, false}, {"too wide", 70000, 70000, true}, {"no height", 16, 0, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TextureMetaData meta;
        meta.Set(row.width, row.height, TextureMetaData::kRgba8888, 0,
                 row.data ? reinterpret_cast<char*>(texels.data()) : nullptr);
        m_graphics.BeginFrame();
        // Binds from the metadata itself, with no texture object and so no cache entry.
        m_graphics.SetTexture(&meta);
        EXPECT_EQ(Impl().GetBoundTexture(), Impl().GetScratchTexture());
        DrawTextured(8, 8);
        m_graphics.EndFrame();
        ExpectPixel(0, 0, kMagentaPixel);
        ExpectPixel(1, 0, kGreenPixel);
    }
}

TEST_F(GraphicsTextureTest, TwoLevelTilesTakeAQuarterOfTheSecondTileOrLevelZeroAlone) {
    std::vector<uint32_t> first(256 * 256, kRed), second(256 * 256);
    // Each texel of the second tile stores its own row and column, so a wrong offset or row length
    // in the copied quarter shows up as a wrong value.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) second[y * 256 + x] = uint32_t(y) << 16 | uint32_t(x);
    FwStd::IntrusivePtr<Texture> a = Make(first, 256, 256, false),
                                 b = Make(second, 256, 256, false);
    m_graphics.BeginFrame();
    const unsigned before = PoolBytes();
    m_graphics.SetTextureMipsPortionDxt1(a, b, 0.5f, 0.5f);
    // Level 0 takes 256 * 256 * 4 = 262144 bytes and level 1 takes 128 * 128 * 4 = 65536, together
    // 327680.
    EXPECT_EQ(PoolBytes() - before, 327680 + GraphicsImpl::kTextureRecordBytes + 4);
    const KivGxmTexture& record = Impl().GetBoundTexture()->texture;
    EXPECT_EQ(record.mipCount, 2u);
    EXPECT_EQ(record.width, 256u);
    // Level 1 follows level 0 directly, 256 * 256 texels into the data.
    const auto* level1 = static_cast<const uint32_t*>(record.data) + 256 * 256;
    for (int row : {0, 127})
        for (int column : {0, 127}) {
            SCOPED_TRACE(::testing::Message() << row << ", " << column);
            // The fractions 0.5 and 0.5 start the quarter at row 128, column 128 of the second
            // tile, so the last texel of level 1, 127 and 127, is the second tile's 255 and 255.
            EXPECT_EQ(level1[row * 128 + column], second[(128 + row) * 256 + 128 + column]);
        }
    struct Row {
        float u, v;
    };
    // Rows past the second tile's texels, and fractions that are not: level 0 alone.
    for (const Row& row : {Row{0.5f, 0.75f}, Row{-0.5f, 0}, Row{0, 1e30f}}) {
        SCOPED_TRACE(::testing::Message() << row.u << ", " << row.v);
        m_graphics.SetTextureMipsPortionDxt1(a, b, row.u, row.v);
        EXPECT_EQ(Impl().GetBoundTexture()->texture.mipCount, 1u);
    }
    m_graphics.EndFrame();
}

TEST_F(GraphicsTextureTest, ReleasingTheBoundScratchTextureUnbindsIt) {
    std::vector<uint32_t> texels = Halves();
    FwStd::IntrusivePtr<Texture> uncached = Make(texels, 16, 16, false);
    FwStd::IntrusivePtr<Texture> neverBound = Make(texels, 16, 16, true);
    m_graphics.BeginFrame();
    m_graphics.SetTexture(uncached);
    ASSERT_EQ(Impl().GetBoundTexture(), Impl().GetScratchTexture());
    m_graphics.EndFrame();
    neverBound.Reset();  // an entry without a GPU texture: the scratch texture goes with it
    m_graphics.BeginFrame();
    // The bound texture was the scratch texture, so both pointers must be cleared together; a
    // bound pointer left behind would refer to freed memory.
    EXPECT_EQ(Impl().GetScratchTexture(), nullptr);
    EXPECT_EQ(Impl().GetBoundTexture(), nullptr);
    DrawTextured(16, 16);             // samples nothing freed
    m_graphics.SetTextureWrap(true);  // nothing bound: nothing happens
    // Nothing is bound at this point, and this has to bring back a usable checkerboard for the
    // draw that follows.
    m_graphics.SetDefaultTex();
    DrawTextured(8, 8);
    m_graphics.EndFrame();
    ExpectPixel(0, 0, kMagentaPixel);
}

TEST_F(GraphicsTextureTest, EachGpuMemoryRequestIsABlockOfItsOwnInWholeUnits) {
    static KivSize requested = 0;
    GraphicsPlatform table = GraphicsPlatform::Get();
    // Notes the size asked for and passes the request straight to the host, past the recorder.
    table.kivKernelAllocMemBlock = [](const char* name, KivUInt32 type, KivSize size,
                                      const KivKernelAllocMemBlockOpt* options) {
        requested = size;
        return GraphicsPlatform::kHost.kivKernelAllocMemBlock(name, type, size, options);
    };
    GraphicsPlatform::Set(&table);
    struct Row {
        unsigned size;
        bool videoMemory;
        KivSize block;
    };
    // The size is rounded up to whole units that depend on the kind of memory: 72 bytes of video
    // memory become 0x40000 and 5000 bytes of the other kind 0x2000, while 0x6000000 is already
    // whole and stays.
    for (const Row& row :
         {Row{72, true, 0x40000}, Row{0x6000000, false, 0x6000000}, Row{5000, false, 0x2000}}) {
        SCOPED_TRACE(row.size);
        const size_t blocks = Impl().GetMemoryBlocks().size();
        auto* base = static_cast<char*>(Impl().GxmAlloc(row.size, 8, 1, row.videoMemory));
        ASSERT_NE(base, nullptr);
        EXPECT_EQ(requested, row.block);
        Impl().GxmFree(base + 16);  // not a block's base: ignored
        EXPECT_EQ(Impl().GetMemoryBlocks().size(), blocks + 1);
        Impl().GxmFree(base);
        EXPECT_EQ(Impl().GetMemoryBlocks().size(), blocks);
    }
    // Rounding this size up would pass 2 to the power 32 and wrap round to a tiny block, so the
    // request must give null.
    EXPECT_EQ(Impl().GxmAlloc(0xFFFFFFF0u, 8, 1, true), nullptr);  // no room to round up
    // The free-standing form: the caller keeps the id; the map is not involved.
    int id = 0;
    void* block = graphicsAlloc(KIV_KERNEL_MEMBLOCK_TYPE_USER_CDRAM_RW, 72, 8, 3, &id);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(requested, 0x40000u);
    EXPECT_GT(id, 0);
    EXPECT_EQ(Impl().GetMemoryBlocks().count(block), 0u);
    // The free-standing form has no map to look the block up in, so it needs the id along with the
    // address.
    graphicsFree(block, id);
    block = graphicsAlloc(KIV_KERNEL_MEMBLOCK_TYPE_USER_RW, 5000, 8, 1, &id);
    EXPECT_NE(block, nullptr);
    EXPECT_EQ(requested, 0x2000u);
    graphicsFree(block, id);
    Recorder::Install();
}

TEST_F(GraphicsTextureTest, ASubImageTileDrawsItsFirstSubImageInOneCell) {
    // A 16 x 16 SDX1 tile of blue DXT1 blocks with sub-images of 4 x 16, detiled into one.
    std::vector<uint8_t> file(16);
    // The header is 16 bytes: the four letters, then width and height in 4 bytes each, then the
    // sub-image's width and height in 2 bytes each.
    std::memcpy(file.data(), "SDX1", 4);
    const uint32_t width = 16, height = 16;
    const int16_t subWidth = 4, subHeight = 16;
    std::memcpy(&file[4], &width, 4);
    std::memcpy(&file[8], &height, 4);
    std::memcpy(&file[12], &subWidth, 2);
    std::memcpy(&file[14], &subHeight, 2);
    // 16 x 16 pixels are 16 blocks of 4 x 4, so 128 bytes follow the header. In this format the
    // indices come first in a block and the colours after them; 31 is full blue in a 5-6-5 colour.
    for (int block = 0; block < 16; ++block) file.insert(file.end(), {0, 0, 0, 0, 31, 0, 0, 0});
    // The resource manager and the allocator are declared before the pointer that holds the tile,
    // so they still exist when that pointer lets go of it at the end of the test.
    ResourceManager resources;
    Allocator allocator("GraphicsTextureTest");
    char* data = static_cast<char*>(allocator.Alloc(int(file.size()), 64));
    std::memcpy(data, file.data(), file.size());
    Sdx1Texture* tile = Sdx1Texture::Create(nullptr);
    FwStd::IntrusivePtr<Texture> held(tile, false);
    tile->CompleteCreation(resources.Request(data, unsigned(file.size()), true, &allocator));
    ASSERT_TRUE(tile->IsReady());
    // The header says 4 x 16, but once detiled the sub-images count as one of 16 x 16. The draw
    // below depends on this, so a mismatch ends the test here.
    ASSERT_EQ(tile->GetSubImageWidth(), 16);
    ASSERT_EQ(tile->GetSubImageHeight(), 16);
    FwStd::IntrusivePtr<Texture> notATile;
    m_graphics.BeginFrame();
    m_graphics.Clear(kRed);
    // An empty texture pointer has to be accepted; the tile drawn next covers the same pixels.
    m_graphics.DrawSdx1TexturedRectangleHelper(notATile, FwPoint(0, 0, 0), FwPoint(8, 8, 0), kWhite,
                                               true);
    m_graphics.DrawSdx1TexturedRectangleHelper(held, FwPoint(0, 0, 0), FwPoint(64, 32, 0), kWhite,
                                               true);
    m_graphics.EndFrame();
    // The rectangle touches the screen's top left corner, so red is looked for at (64, 15) and
    // (31, 32); a second column or row of cells would have covered one of them in blue.
    ExpectRectangle(0, 0, 63, 31, {0, 0, 255, 255}, kRedPixel);  // one column, one row
}

}  // namespace
}  // namespace graphics_test
