// JPEG and PNG textures: header validation, the decoder's limits, decoded pixels against the
// image libraries, and decodes on two threads.
#include <gtest/gtest.h>

#include <thread>

#include "Textures/PixelTextures.h"
#include "Textures/TextureDecoder.h"
#include "Textures/TextureDecoderImpl.h"
#include "picture_files.h"

namespace {

using textest::Bytes;

// Each test gets a fresh fixture, and so a decoder of its own, started before the test body and
// ended after it.
class JpegPngTest : public textest::TextureFixture {
protected:
    void SetUp() override { ASSERT_TRUE(m_decoder.Initialise()); }
    void TearDown() override { m_decoder.Terminate(); }

    TextureDecoder m_decoder;
};

// The smallest JPEG head: start of image, one APP0 segment, then the given segments.
Bytes JpegHead(std::initializer_list<Bytes> segments) {
    // A segment's length counts its own two bytes, so a length of 4 leaves two bytes of content
    // and the next segment starts at byte 8.
    Bytes bytes = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00};
    for (const Bytes& segment : segments) bytes.insert(bytes.end(), segment.begin(), segment.end());
    return bytes;
}
// The length 0x11 is 17 = 8 + 3 * 3 for three components. Height (0x01E0 = 480) is stored before
// width (0x02C0 = 704), both high byte first.
const Bytes kSof = {0xFF, 0xC0, 0x00, 0x11, 8,    0x01, 0xE0, 0x02, 0xC0, 3,
                    1,    0x22, 0,    2,    0x11, 1,    3,    0x11, 1};  // 704 x 480, 3 components
const Bytes kDht = {0xFF, 0xC4, 0x00, 0x04, 0x00, 0x00};

TEST_F(JpegPngTest, JpegValidationWalksTheSegmentsToTheFrameHeader) {
    Bytes pastEnd = JpegHead({kSof});
    // The length becomes 0x40 = 64 in a file of 27 bytes, so a walk that trusted it would read
    // beyond the buffer.
    pastEnd[5] = 0x40;  // the first segment's length points past the end
    Bytes sofTooShort = kSof;
    // 16 in place of 17 no longer agrees with the three components the header declares.
    sofTooShort[3] = 0x10;
    // The segment's length is sound and a good frame header follows it, so only the missing 0xFF
    // can stop the walk.
    Bytes noMarker = JpegHead({Bytes{0x00, 0xC0, 0x00, 0x04, 0, 0}, kSof});
    const struct {
        const char* name;
        Bytes bytes;
        bool ok;
    } cases[] = {
        {"frame header first", JpegHead({kSof}), true},
        {"a Huffman table before it", JpegHead({kDht, kSof}), true},
        {"first length past the end", pastEnd, false},
        {"frame header length not 8 + 3 per component", JpegHead({sofTooShort}), false},
        {"no frame header", JpegHead({kDht}), false},
        {"a segment without 0xFF", noMarker, false},
        {"not a JPEG", Bytes{0x89, 'P', 'N', 'G', 0, 0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JpegTexture* texture = JpegTexture::Create(&m_allocator);
        FwStd::IntrusivePtr<Texture> held(texture, false);
        texture->SetCreated();  // never loaded: its release need not wait
        // The bytes are put in place directly, so Validate runs alone and no decoding is involved.
        texture->Data() = MakeResource(c.bytes);
        ASSERT_EQ(texture->Validate(), c.ok);
        if (!c.ok) continue;
        // A successful Validate leaves the frame header where GetSOF finds it. The static getters
        // read their values from that header.
        EXPECT_EQ(JpegTexture::GetImageWidth(texture->GetSOF()), 704);
        EXPECT_EQ(JpegTexture::GetImageHeight(texture->GetSOF()), 480);
        EXPECT_EQ(JpegTexture::GetImageNumComponents(texture->GetSOF()), 3);
        EXPECT_EQ(JpegTexture::GetImageNumBitsPerSample(texture->GetSOF()), 8);
    }
}

TEST_F(JpegPngTest, JpegsDecodeWithinTheBufferLimits) {
    // 704x480 is the largest picture that fits. One more column or row already fails, as 705
    // rounds up to 720 and 481 to 496.
    const struct {
        int width, height;
        bool progressive;
        bool ok;
    } cases[] = {
        {704, 480, false, true}, {33, 17, true, true},     {705, 16, false, false},
        {720, 16, false, false}, {704, 481, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        JpegTexture* texture = JpegTexture::Create(&m_allocator);
        auto held = Load(texture, textest::Generate("jpeg " + std::to_string(c.width) + "x" +
                                                    std::to_string(c.height) +
                                                    (c.progressive ? " progressive=1" : "")));
        ASSERT_EQ(texture->IsReady(), c.ok);
        if (!c.ok) continue;
        // The decoded sides are rounded up to multiples of 16, so 33x17 becomes 48x32.
        int w = (c.width + 15) / 16 * 16, h = (c.height + 15) / 16 * 16;
        EXPECT_EQ(texture->GetWidth(), w);
        EXPECT_EQ(texture->GetHeight(), h);
        // The pitch is rounded further, to a multiple of 64, but the size does not follow it:
        // 48x32 reports a pitch of 64 and 48 * 32 * 4 = 6144 bytes.
        EXPECT_EQ(texture->GetRowPitch(), (w + 63) / 64 * 64);
        EXPECT_EQ(texture->GetSize(), unsigned(w * h * 4));
        EXPECT_EQ(texture->GetMetaData().format, TextureMetaData::kRgba8888);
        EXPECT_EQ(Pixels(*texture)[3], 255);
    }
}

TEST_F(JpegPngTest, AJpegFileOverTheStreamBufferFailsWhateverItsSize) {
    Bytes big = textest::Generate("jpeg 64x64");
    // The picture itself is small and whole. The file is one byte longer than the stream buffer,
    // and that alone makes it fail.
    big.resize(TextureDecoderImpl::kStreamSize + 1);  // trailing bytes after the picture
    JpegTexture* texture = JpegTexture::Create(&m_allocator);
    auto held = Load(texture, big);
    EXPECT_TRUE(texture->HasLoadFailed());
    EXPECT_EQ(texture->GetSize(), big.size());  // the undecoded file stays
}

TEST_F(JpegPngTest, JpegsDecodeOnTwoThreadsAtOnce) {
    Bytes file = textest::Generate("jpeg 320x240");
    // Both threads share this file, the fixture's allocator and the decoder, while each creates
    // its own textures. Those shared parts therefore have to stand concurrent use.
    auto decodeMany = [&] {
        for (int i = 0; i < 20; ++i) {
            JpegTexture* texture = JpegTexture::Create(&m_allocator);
            auto held = Load(texture, file);
            // A fatal check leaves only the lambda, so the join below is still reached.
            ASSERT_TRUE(texture->IsReady());
            ASSERT_EQ(Pixels(*texture)[3], 255);
        }
    };
    std::thread other(decodeMany);
    decodeMany();
    // The other thread uses the fixture and the locals by reference, so it has to end before they
    // do.
    other.join();
}

TEST_F(JpegPngTest, PngsDecodeToTheLibrarysPixels) {
    const struct { int width, height; } sizes[] = {{1, 1}, {37, 5}, {64, 64}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        Bytes rgba;
        // Generate also hands back the pixels it encoded, which serve as the expected result.
        Bytes file = textest::Generate("png " + std::to_string(size.width) + "x" +
                                           std::to_string(size.height) + " color=rgba alpha=1",
                                       &rgba);
        PngTexture* texture = PngTexture::Create(&m_allocator);
        auto held = Load(texture, file);
        ASSERT_TRUE(texture->IsReady());
        EXPECT_EQ(texture->GetWidth(), size.width);
        // Unlike a JPEG, a PNG keeps its exact size, with no rounding and no header in front: 37x5
        // gives 37 * 5 * 4 = 740 bytes.
        ASSERT_EQ(texture->GetSize(), rgba.size());
        EXPECT_EQ(std::memcmp(Pixels(*texture), rgba.data(), rgba.size()), 0);
    }
}

TEST_F(JpegPngTest, PngHeadersAreCheckedBeforeAnythingIsAllocated) {
    Bytes good = textest::Generate("png 4x4 color=rgba");
    // Copies the good file and changes one byte, so each case breaks a single field. Numbers are
    // stored high byte first, so byte 19 is the low byte of the width, and setting it to 0 turns 4
    // into 0.
    auto with = [&](size_t at, uint8_t value) {
        Bytes bytes = good;
        bytes[at] = value;
        return bytes;
    };
    Bytes huge = good;
    for (size_t at : {16u, 20u}) {
        // Bytes 00 01 00 00 make 65,536 in both the width and the height. At 4 bytes a pixel that
        // is 2 to the power 34, which wraps to 0 in 32 bits, so a size check has to come before
        // the multiplication or use a wider type.
        huge[at] = 0x00, huge[at + 1] = 0x01, huge[at + 2] = 0x00, huge[at + 3] = 0x00;
    }
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"interlace 2", with(28, 2)},      {"bit depth 3", with(24, 3)},
        {"colour type 5", with(25, 5)},    {"width 0", with(19, 0)},
        {"compression 1", with(26, 1)},    {"signature", with(1, 'Q')},
        {"not IHDR first", with(12, 'i')}, {"65,536 squared", huge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts the requests and passes them on to the real allocator.
        struct Counting : Allocator {
            int calls = 0;
            void* Alloc(int size, int alignment) override {
                ++calls;
                return Allocator::Alloc(size, alignment);
            }
        } counting;
        // The file's own block comes from the counting allocator, which accounts for the one call
        // expected at the end.
        char* data = static_cast<char*>(counting.Alloc(int(c.bytes.size()), 64));
        std::memcpy(data, c.bytes.data(), c.bytes.size());
        // The texture object comes from the fixture's allocator, so it does not disturb the count.
        PngTexture* texture = PngTexture::Create(&m_allocator);
        FwStd::IntrusivePtr<Texture> held(texture, false);
        texture->CompleteCreation(
            m_resources.Request(data, unsigned(c.bytes.size()), true, &counting));
        EXPECT_TRUE(texture->HasLoadFailed());
        EXPECT_EQ(counting.calls, 1);  // only the file's own block
    }
}

TEST_F(JpegPngTest, OtherContainersNeedNoDecodingAndUnknownOnesFail) {
    RGBA8888Texture* raw = RGBA8888Texture::Create(&m_allocator);
    FwStd::IntrusivePtr<Texture> held(raw, false);
    // Raw pixels have nothing to decode, so this succeeds even though the texture holds no data.
    EXPECT_TRUE(m_decoder.Decode(raw));
    JpegTexture* empty = JpegTexture::Create(&m_allocator);
    FwStd::IntrusivePtr<Texture> heldEmpty(empty, false);
    raw->SetCreated();  // never loaded: their release need not wait
    empty->SetCreated();
    EXPECT_FALSE(m_decoder.Decode(empty));  // no data to validate
}

}  // namespace
