// Texture files by container: header checks, word orders, SDX1 detiling, DDS formats and
// padding, raw sizes, and the load state around creation.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Textures/BlockTextures.h"
#include "Textures/DdsTexture.h"
#include "Textures/PixelTextures.h"
#include "picture_files.h"

// What the application asks of the C heap (the engine's memory manager reads it).
extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x1000000;

namespace {

using textest::Bytes;
using textest::PutU32;

// A solid DXT1 block of the given blue (5 bits) in file word order: index word, colour word.
void AppendFileBlock(Bytes& bytes, int blue) {
    // The index word is zero, so all 16 pixels take colour 0. The blue value fills the low 5 bits
    // of colour 0, and colour 1 stays black. Values above 31 would spill into green.
    const uint8_t block[8] = {0, 0, 0, 0, uint8_t(blue), 0, 0, 0};
    bytes.insert(bytes.end(), block, block + 8);
}

// Builds a file with a 16-byte header (magic, width, height, byte count of the blocks) and the
// solid blocks after it. The header is written from the arguments without checks, so the failing
// cases can ask for a zero or oversized side.
Bytes BlockFile(const char* magic, uint32_t width, uint32_t height, int blockBytes, int blue = 31) {
    Bytes bytes(16);
    std::memcpy(bytes.data(), magic, 4);
    PutU32(bytes, 4, width);
    PutU32(bytes, 8, height);
    // Sides are rounded up to whole blocks: 6x6 gives 2 x 2 = 4 blocks, so 32 bytes of DXT1. A
    // width of 0 gives no blocks at all.
    long long blocks = (long long)((width + 3) / 4) * ((height + 3) / 4);
    PutU32(bytes, 12, uint32_t(blocks * blockBytes));
    for (long long i = 0; i < blocks; ++i) {
        AppendFileBlock(bytes, blue);
        // In the file the alpha words follow the colour words. That is the reverse of the order
        // DxtDecompressor takes, where alpha fills the first 8 bytes of a block.
        if (blockBytes == 16) bytes.insert(bytes.end(), 8, 0xFF);  // alpha words: opaque
    }
    return bytes;
}

class ContainerTest : public textest::TextureFixture {};

TEST_F(ContainerTest, BlockFilesDecodeToPixelsOrFailOnTheirHeader) {
    struct Case {
        const char* name;
        Texture* (*create)(Allocator*);
        Bytes bytes;
        bool ok;
    };
    // The return type is spelled out because the lambda has to convert to the table's function
    // pointer, which returns Texture* and not the derived type.
    auto dxt1 = [](Allocator* a) -> Texture* { return Dxt1Texture::Create(a); };
    auto dxt3 = [](Allocator* a) -> Texture* { return Dxt3Texture::Create(a); };
    Bytes truncated = BlockFile("DXT1", 8, 8, 8);
    // The header still announces 32 bytes for the four blocks, but only 31 follow it.
    truncated.resize(truncated.size() - 1);
    const Case cases[] = {
        {"DXT1 8x8", dxt1, BlockFile("DXT1", 8, 8, 8), true},
        {"DXT1 6x6 counts partial blocks", dxt1, BlockFile("DXT1", 6, 6, 8), true},
        {"DXT3 12x4", dxt3, BlockFile("DXT3", 12, 4, 16), true},
        {"wrong magic", dxt1, BlockFile("DXT3", 8, 8, 8), false},
        {"width 0", dxt1, BlockFile("DXT1", 0, 8, 8), false},
        {"height over 4096", dxt1, BlockFile("DXT1", 4, 4100, 8), false},
        {"blocks cut short", dxt1, truncated, false},
        {"header only", dxt3, Bytes{'D', 'X', 'T', '3'}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture* texture = c.create(&m_allocator);
        auto held = Load(texture, c.bytes);
        ASSERT_EQ(texture->IsReady(), c.ok);
        if (!c.ok) {
            // Nothing was converted: the file bytes are as they came.
            ASSERT_EQ(texture->GetSize(), c.bytes.size());
            EXPECT_EQ(std::memcmp(texture->Data()->GetData(), c.bytes.data(), c.bytes.size()), 0);
            continue;
        }
        const TextureMetaData& meta = texture->GetMetaData();
        // The sides are read back from the file's own header. This has to stay below the failure
        // branch, since the header-only case holds just 4 bytes.
        uint32_t width, height;
        std::memcpy(&width, c.bytes.data() + 4, 4);
        std::memcpy(&height, c.bytes.data() + 8, 4);
        EXPECT_EQ(meta.format, TextureMetaData::kRgba8888);
        EXPECT_EQ(meta.width, int(width));
        EXPECT_EQ(meta.paddedWidth, TextureMetaData::RoundUpToPowerOfTwo(int(width)));
        // Rows are stored at the picture's real width, and paddedWidth is only metadata: 6x6 takes
        // 6 * 6 * 4 + 16 = 160 bytes although its padded width is 8.
        EXPECT_EQ(texture->GetSize(), width * height * 4 + 16);
        // The 16 header bytes stay in front of the decoded pixels.
        EXPECT_EQ(std::memcmp(texture->Data()->GetData(), c.bytes.data(), 16), 0);
        // Blue 31 widens to 31 * 8 + 31 / 4 = 255. For DXT3 the alpha of 255 comes from the 0xFF
        // words, so a mix-up of the word order would show here.
        for (uint32_t i = 0; i < width * height; ++i) {
            const uint8_t* pixel = Pixels(*texture) + 4 * i;
            ASSERT_EQ(pixel[0], 0) << i;
            ASSERT_EQ(pixel[2], 255) << i;
            ASSERT_EQ(pixel[3], 255) << i;
        }
    }
}

TEST_F(ContainerTest, CallerBlocksAreDecodedAndDxt1WordsExchangedInPlace) {
    // The array must be writable, because Create exchanges its words. A caller that uses the
    // buffer again must no longer read it as file order.
    unsigned int blocks[2] = {0x0, 0x001F};  // file order: index word, colour word (blue)
    Dxt1Texture* texture = Dxt1Texture::Create(&m_allocator);
    FwStd::IntrusivePtr<Texture> held(texture, false);
    texture->Create(blocks, 4, 4);
    EXPECT_EQ(blocks[0], 0x001Fu);  // the caller's buffer now holds the standard order
    // The result has the same layout as a loaded file, with 16 bytes ahead of the pixels: 64 + 16
    // = 80.
    ASSERT_EQ(texture->GetSize(), 4u * 4 * 4 + 16);
    EXPECT_EQ(Pixels(*texture)[2], 255);
    EXPECT_EQ(texture->GetMetaData().format, TextureMetaData::kRgba8888);
}

// An SDX1 tile of 16x8 with four sub-images of 4x8 (1x2 blocks each), sub-image s in blue
// 8 × (s + 1) - 1, lying one after the other.
Bytes Sdx1Tile(int16_t subWidth, int16_t subHeight) {
    // Where the block files keep their byte count, this header holds two signed 16-bit sub-image
    // sides.
    Bytes bytes(16);
    std::memcpy(bytes.data(), "SDX1", 4);
    PutU32(bytes, 4, 16);
    PutU32(bytes, 8, 8);
    std::memcpy(&bytes[12], &subWidth, 2);
    std::memcpy(&bytes[14], &subHeight, 2);
    // Sub-images 0 to 3 get blue 7, 15, 23 and 31. Eight blocks are written whatever sides the
    // caller passes, so the cases with bad sides differ from the good file in the header alone.
    for (int s = 0; s < 4; ++s)
        for (int k = 0; k < 2; ++k) AppendFileBlock(bytes, 8 * (s + 1) - 1);
    return bytes;
}

// In the file the first two blocks belong to sub-image 0, one above the other. Decoded in plain
// row order, the second would land at x 4 to 7 of the top row, with blue 7 where 15 is expected.
TEST_F(ContainerTest, Sdx1SubImagesComeOutSideBySide) {
    Sdx1Texture* texture = Sdx1Texture::Create(&m_allocator);
    auto held = Load(texture, Sdx1Tile(4, 8));
    ASSERT_TRUE(texture->IsReady());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            // The column alone decides the colour: x = 5 lies in sub-image 1, so blue is 15 and
            // the pixel holds 15 * 8 + 15 / 4 = 123.
            int blue = 8 * (x / 4 + 1) - 1;
            ASSERT_EQ(Pixels(*texture)[(y * 16 + x) * 4 + 2], uint8_t(blue * 8 + blue / 4))
                << x << "," << y;
        }
    // The whole picture is one sub-image now.
    TextureMetaData sub = texture->GetSubImageMetaData(0, 0);
    EXPECT_EQ(sub.width, 16);
    // The sub-image points into the texture's own pixels and shares its cache id, so it holds no
    // copy of its own.
    EXPECT_EQ(sub.data, texture->GetMetaData().data);
    EXPECT_EQ(sub.cacheId, texture->GetMetaData().cacheId);
}

TEST_F(ContainerTest, Sdx1SubImageSizesMustDivideThePaddedSize) {
    const struct {
        // Zero has to be refused before any division by it. -4 would divide 16 without a
        // remainder, so the sign needs a check of its own, while 4x16 is taller than the 8-row
        // picture.
        int16_t width, height;
    } cases[] = {{0, 8}, {4, 0}, {-4, 8}, {3, 8}, {4, 3}, {4, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Sdx1Texture* texture = Sdx1Texture::Create(&m_allocator);
        auto held = Load(texture, Sdx1Tile(c.width, c.height));
        EXPECT_TRUE(texture->HasLoadFailed());
    }
}

// A DDS header with the given pixel format, and pixel data of `dataBytes` bytes counting up.
Bytes DdsFile(uint32_t width, uint32_t height, uint32_t flags, const char* fourCc, uint32_t bits,
              size_t dataBytes, uint32_t caps2 = 0) {
    // The pixels start at byte 128, after the 4-byte magic and the 124-byte header.
    Bytes bytes(128 + dataBytes);
    std::memcpy(bytes.data(), "DDS ", 4);
    PutU32(bytes, 4, 124);
    // Height comes before width in this header, the other way round from the block files.
    PutU32(bytes, 12, height);
    PutU32(bytes, 16, width);
    PutU32(bytes, 76, 32);
    PutU32(bytes, 80, flags);
    // Four bytes are always copied, so callers without a code pass four explicit zeros. An empty
    // literal would have only one byte to read.
    std::memcpy(&bytes[84], fourCc, 4);
    PutU32(bytes, 88, bits);
    PutU32(bytes, 112, caps2);
    // Neighbouring bytes differ (1, 8, 15, 22, ...), so exchanged channels or a shifted row show
    // up. The values repeat only after 256 bytes.
    for (size_t i = 0; i < dataBytes; ++i) bytes[128 + i] = uint8_t(i * 7 + 1);
    return bytes;
}

TEST_F(ContainerTest, DdsFormatsAndHeaderChecks) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool ok;
        TextureMetaData::TextureFormat format;
        int channels;
    };
    // Everything else in this file is valid, with all 8 * 8 * 4 = 256 pixel bytes present, so only
    // the changed header size can make it fail.
    Bytes badHeaderSize = DdsFile(8, 8, 0x41, "\0\0\0\0", 32, 256);
    PutU32(badHeaderSize, 4, 100);
    const Case cases[] = {
        {"DXT1", DdsFile(8, 8, 0x4, "DXT1", 0, 32), true, TextureMetaData::kDxt1, 3},
        {"DXT3", DdsFile(8, 4, 0x4, "DXT3", 0, 32), true, TextureMetaData::kDxt3, 4},
        {"DXT5", DdsFile(8, 8, 0x4, "DXT5", 0, 64), false, {}, 0},
        {"RGB with alpha", DdsFile(8, 2, 0x41, "\0\0\0\0", 32, 64), true,
         TextureMetaData::kRgba8888, 4},
        {"RGB 32-bit", DdsFile(8, 2, 0x40, "\0\0\0\0", 32, 64), true, TextureMetaData::kRgba8888,
         4},
        {"RGB 24-bit", DdsFile(8, 2, 0x40, "\0\0\0\0", 24, 48), false, {}, 0},
        {"cube map", DdsFile(8, 8, 0x4, "DXT1", 0, 32, 0x200), false, {}, 0},
        {"header size", badHeaderSize, false, {}, 0},
        {"pixels cut short", DdsFile(8, 8, 0x41, "\0\0\0\0", 32, 255), false, {}, 0},
        {"DXT1 not a multiple of 8 wide", DdsFile(4, 4, 0x4, "DXT1", 0, 8), false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DdsTexture* texture = DdsTexture::Create(&m_allocator);
        auto held = Load(texture, c.bytes);
        ASSERT_EQ(texture->IsReady(), c.ok);
        // The format and channel count of the failing rows are placeholders and must not be
        // compared.
        if (!c.ok) continue;
        EXPECT_EQ(texture->GetFormat(), c.format);
        EXPECT_EQ(texture->GetChannelCount(), c.channels);
        EXPECT_EQ(texture->GetMetaData().format, c.format);
        // The header stays in the buffer, and the metadata points past it to the first pixel.
        EXPECT_EQ(texture->GetMetaData().data, texture->Data()->GetData() + 128);
        // 32-bit pixels are stored B, G, R, A and kept R, G, B, A.
        if (c.format == TextureMetaData::kRgba8888) {
            // The file's first pixel is 1, 8, 15, 22. Red is taken from its third byte, 15, and
            // blue from its first, 1.
            EXPECT_EQ(Pixels(*texture)[0], c.bytes[130]);
            EXPECT_EQ(Pixels(*texture)[2], c.bytes[128]);
        }
    }
}

// Padding rounds 100x3 up to 104x8, so the stored rows are longer than those in the file and each
// one has to be moved. The visible size still tells how much is picture.
TEST_F(ContainerTest, DdsPixelsArePaddedToMultiplesOf8AndKeepTheirVisibleSize) {
    Bytes file = DdsFile(100, 3, 0x41, "\0\0\0\0", 32, 100 * 3 * 4);
    DdsTexture* texture = DdsTexture::Create(&m_allocator);
    auto held = Load(texture, file);
    ASSERT_TRUE(texture->IsReady());
    const TextureMetaData& meta = texture->GetMetaData();
    EXPECT_EQ(meta.width, 104);
    EXPECT_EQ(meta.height, 8);
    EXPECT_EQ(meta.visibleWidth, 100);
    EXPECT_EQ(meta.visibleHeight, 3);
    ASSERT_EQ(texture->GetSize(), 104u * 8 * 4 + 128);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 104; ++x) {
            const uint8_t* pixel = Pixels(*texture) + (y * 104 + x) * 4;
            // The file's rows are 100 pixels long and the texture's 104, so pixel (0, 1) moves
            // from file byte 528 to pixel byte 416. For padding pixels this offset can lie past
            // the end of the file, so it is used only inside the branch below.
            size_t source = 128 + (size_t(y) * 100 + x) * 4;
            if (x < 100 && y < 3) {
                ASSERT_EQ(pixel[0], file[source + 2]) << x << "," << y;
                ASSERT_EQ(pixel[1], file[source + 1]) << x << "," << y;
            } else {
                // Padding is transparent black. The OR of the four channels is 0 only when each of
                // them is 0.
                ASSERT_EQ(pixel[0] | pixel[1] | pixel[2] | pixel[3], 0) << x << "," << y;
            }
        }
}

TEST_F(ContainerTest, RawDataMustHaveTheExpectedSizeAndKeepsItsMetadataEither) {
    // The size must match exactly: 48 bytes load, 47 fail, and so do 52, one pixel too many.
    const struct {
        size_t bytes;
        bool ok;
    } cases[] = {{4 * 3 * 4, true}, {4 * 3 * 4 - 1, false}, {4 * 3 * 4 + 4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        RGBA8888Texture* texture = RGBA8888Texture::Create(&m_allocator);
        // Raw data has no header, so the sides must be given before the load. The expected byte
        // count follows from them.
        texture->Create(4, 3);
        auto held = Load(texture, Bytes(c.bytes, 9));
        EXPECT_EQ(texture->IsReady(), c.ok);
        // These hold after a failed load too: the sides stay, and the data pointer refers to the
        // bytes that came in.
        EXPECT_EQ(texture->GetMetaData().width, 4);
        EXPECT_EQ(texture->GetMetaData().height, 3);
        EXPECT_EQ(texture->GetMetaData().data, texture->Data()->GetData());
    }
}

TEST_F(ContainerTest, ATextureWithoutDataEndsCreatedAndFailed) {
    Dxt1Texture* texture = Dxt1Texture::Create(&m_allocator);
    FwStd::IntrusivePtr<Texture> held(texture, false);
    // A lambda without captures can still reach a static variable, which lets it serve as a plain
    // callback. The reset below matters when the test is repeated in one process.
    static std::atomic<unsigned> calls{0};
    calls = 0;
    texture->SetCallback([](unsigned user) { calls += user; }, 5);
    texture->CompleteCreation(ResourcePtr());
    EXPECT_TRUE(texture->HasLoadFailed());
    // The callback adds its user value, so a total of 5 shows that it ran exactly once and was
    // given the value set above.
    EXPECT_EQ(calls.load(), 5u);
    // A texture left in its loading state would hang the test here.
    texture->WaitForLoad();  // returns
}

// The last release has to block until the loader thread has called CompleteCreation. If it freed
// the object at once, that thread would work on a dead texture.
TEST_F(ContainerTest, ReleasingATextureStillLoadingWaitsForCreation) {
    static std::atomic<bool> created{false};
    created = false;
    Dxt1Texture* texture = Dxt1Texture::Create(&m_allocator);
    texture->SetCallback([](unsigned) { created = true; }, 0);
    ResourcePtr data = MakeResource(BlockFile("DXT1", 4, 4, 8));
    texture->BindForLoad(data);  // before its load completes, as the texture manager does
    std::thread loader([&] {
        // The pause lets the release below normally start first, so that it really has to wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        texture->CompleteCreation(data);
    });
    texture->Release();  // the last reference
    // The callback has run by the time Release returns. The texture must not be touched from here
    // on.
    EXPECT_TRUE(created.load());
    // The thread uses locals by reference and must be joined before they go. The check above is
    // not a fatal one, so a failure still gets here.
    loader.join();
}

TEST_F(ContainerTest, ObjectsComeFromTheirAllocatorAndNoneWithoutMemory) {
    struct Refusing : Allocator {
        void* Alloc(int, int) override { return nullptr; }
    } refusing;
    // When the allocator has no memory, Create returns null and constructs nothing, so callers
    // have to test the result.
    EXPECT_EQ(Dxt1Texture::Create(&refusing), nullptr);
    EXPECT_EQ(PngTexture::Create(&refusing), nullptr);
    // This one gives null even with a working allocator.
    EXPECT_EQ(GimTexture::Create(&m_allocator), nullptr);
}

}  // namespace
