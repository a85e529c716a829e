// The image object: format detection, opening from a path, a file at an offset and memory,
// the decode settings and the raw-buffer source.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../common/device_folder.h"
#include "image_test_util.h"
#include "misc/file/local_file.h"
#include "misc/file/mem_file.h"

using namespace quv::image;
using imagetest::Make;

namespace {

// Copies by range, so zero bytes inside the data survive; building the string from a bare pointer
// would stop at the first one.
std::string Bytes(const std::vector<uint8_t>& v) {
    return std::string(v.begin(), v.end());
}

}  // namespace

// The length counts as much as the magic. The GIM bytes need a full 16, so the row with 15 is
// refused, while two bytes are enough for BM and for JPEG. Literals with a zero byte inside are
// given an explicit length, as the string would otherwise end at that zero.
TEST(ImageDetectTest, LeadingBytesAndLengthDecideTheFormat) {
    struct Row {
        std::string bytes;
        ImageFormat format;
    } rows[] = {
        {std::string("MIG.00.1TESK") + "abcd", ImageFormat_Gim},
        {std::string("MIG.00.1TESK") + "abc", ImageFormat_None},  // 15 bytes
        {"\x89PNG\r\n\x1a\n", ImageFormat_Png},
        {"\x89PNG\r\n\x1a", ImageFormat_None},
        {"\xFF\xD8", ImageFormat_Jpg},
        {std::string("II\x2A\0", 4), ImageFormat_Tif},
        {std::string("MM\0\x2A", 4), ImageFormat_None},
        {"GIF89a", ImageFormat_Gif},
        {"GIF87a", ImageFormat_Gif},
        {"GIF88a", ImageFormat_None},
        {"BM", ImageFormat_Bmp},
        {"B", ImageFormat_None},
        {"DDS ", ImageFormat_Dds},
        {"DDS", ImageFormat_None},
        {std::string("GXT\0", 4) + std::string(12, '\0'), ImageFormat_Gxt},  // a prefix: magic
        // A whole block must pass the platform check.
        {std::string("GXT\0", 4) + std::string(60, '\0'), ImageFormat_None},
        {"nothing known here", ImageFormat_None},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::PrintToString(r.bytes));
        std::string block = r.bytes;
        Image::SetErrorType(0);
        // The cast to void* selects the overload that takes memory; a plain char pointer would be
        // taken as a path. The block is a mutable copy because that overload takes a non-const
        // pointer.
        EXPECT_EQ(Image::DetectFormat(static_cast<void*>(block.data()), block.size()), r.format);
        if (r.format == ImageFormat_None) {
            // The error word is checked for refusals alone; it was cleared above so that a word
            // from an earlier row cannot satisfy this.
            EXPECT_EQ(Image::GetErrorType(), KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
        }
    }
    EXPECT_EQ(Image::DetectFormat(static_cast<void*>(nullptr), 16), ImageFormat_None);
}

TEST(ImageDetectTest, FilesAreDetectedFromSixteenBytesAtTheOffset) {
    kivtest::DeviceFolder folder("image_detect");
    auto g = Make("bmp 4x4 pad=100");
    std::string path = folder.Write("padded.bin", Bytes(g.bytes));
    // The bitmap begins after 100 bytes of padding, so the same file is recognised at offset 100
    // and not at 0.
    EXPECT_EQ(Image::DetectFormat(path.c_str(), 100), ImageFormat_Bmp);
    EXPECT_EQ(Image::DetectFormat(path.c_str(), 0), ImageFormat_None);

    int32_t error = 0;
    quv::FilePtr file = quv::LocalFile::Open(path.c_str(), 1, 0, &error);
    ASSERT_TRUE(file);
    EXPECT_EQ(Image::DetectFormat(file, 100), ImageFormat_Bmp);
    EXPECT_EQ(file->Seek(0, 1), 0);  // back at byte 0

    // The first offset leaves 8 bytes, fewer than the 16 that detection reads, which is a read
    // error. The second lies beyond the end of the file, where the seek itself fails.
    struct Row {
        size_t offset;
        int32_t error;
    } failures[] = {{g.bytes.size() - 8, KIV_QUV_ERROR_IMAGE_FILE_READ},
                    {g.bytes.size() + 1000, KIV_QUV_ERROR_IMAGE_FILE_SEEK}};
    quv::FilePtr mem = quv::MemFile::Open(g.bytes.data(), g.bytes.size(), &error);
    for (const Row& r : failures) {
        SCOPED_TRACE(r.offset);
        Image::SetErrorType(0);
        EXPECT_EQ(Image::DetectFormat(mem, r.offset), ImageFormat_None);
        EXPECT_EQ(Image::GetErrorType(), r.error);
        // A relative seek by 0 reports the current position. It must be 0 after a failure too,
        // because the file belongs to the caller, who may go on reading it.
        EXPECT_EQ(mem->Seek(0, 1), 0);
    }
    EXPECT_EQ(Image::DetectFormat(folder.Path("missing.png").c_str()), ImageFormat_None);
}

TEST(ImageOpenTest, EveryFormatOpensFromAPathAFileAtAnOffsetAndMemory) {
    kivtest::DeviceFolder folder("image_open");
    for (const char* d : {"png 20x12 color=rgba", "bmp 20x12 bits=24", "jpeg 20x12"}) {
        SCOPED_TRACE(d);
        auto g = Make(d);
        auto padded = Make(std::string(d) + " pad=333");
        std::string whole = folder.Write("whole", Bytes(g.bytes));
        std::string at = folder.Write("at", Bytes(padded.bytes));
        int32_t error = 0;
        quv::FilePtr file = quv::LocalFile::Open(at.c_str(), 1, 0, &error);
        // Four ways to the same picture: a path, a path with offset and length, an open file with
        // offset and length, and memory. The length is that of the unpadded file, as the 333 extra
        // bytes come first.
        ImagePtr images[] = {
            Image::Open(whole.c_str()),
            Image::Open(at.c_str(), nullptr, ImageFormat_None, 333, g.bytes.size()),
            Image::Open(file, nullptr, ImageFormat_None, 333, g.bytes.size()),
            Image::Open(g.bytes.data(), g.bytes.size()),
        };
        // The expected pixels come from a decode of the same bytes and not from the generator, so
        // the lossy JPEG can be compared exactly as well.
        ImagePtr reference = Image::Open(g.bytes.data(), g.bytes.size());
        std::vector<uint8_t> expected = imagetest::Rgba(*reference);
        for (ImagePtr& image : images) {
            ASSERT_TRUE(image);
            EXPECT_EQ(image->GetExtent(), (ImageExtent{20, 12}));
            EXPECT_EQ(imagetest::Rgba(*image), expected);
        }
        EXPECT_TRUE(file->IsOpened());  // a caller's file stays open
    }
}

TEST(ImageOpenTest, OpenRefusesUnknownDataAndMissingFiles) {
    // Sixteen bytes are as many as detection looks at, so the refusal is due to the content and
    // not to a short buffer.
    std::string junk(16, 'x');
    Image::SetErrorType(0);
    EXPECT_FALSE(Image::Open(static_cast<void*>(junk.data()), junk.size()));
    EXPECT_EQ(Image::GetErrorType(), KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
    EXPECT_FALSE(Image::Open(static_cast<void*>(nullptr), 0));
    EXPECT_FALSE(Image::Open("host0:no_such_dir/no_such.png", nullptr, ImageFormat_Png));
    auto jpeg = Make("jpeg 8x8");
    Image::SetErrorType(0);
    // Naming a format does not override the data: a JPEG opened as PNG is a mismatch, which is
    // reported differently from data of no known format.
    EXPECT_FALSE(Image::Open(jpeg.bytes.data(), jpeg.bytes.size(), nullptr, ImageFormat_Png));
    EXPECT_EQ(Image::GetErrorType(), KIV_QUV_ERROR_IMAGE_FORMAT_MISMATCH);
    EXPECT_FALSE(Image::SaveAsPng("host0:x.png", nullptr, {1, 1}, 4, ImageMode_RGBA8888, nullptr));
}

// The steps share one image and build on each other, so their order matters: a refused setting
// must leave the earlier one in place, and the clip checks rely on the 40x20 extent set near the
// top.
TEST(ImageSettingsTest, DecodeSettingsClampAndRefuse) {
    auto g = Make("png 100x50");
    ImagePtr image = imagetest::OpenMemory(g);
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->SetDecExtent({0, 10}));
    // 70000 * 70000 is 4.9 billion, over the 32-bit limit of about 4.29 billion even at one byte
    // per pixel.
    EXPECT_FALSE(image->SetDecExtent({70000, 70000}));  // a work buffer past 32 bits
    EXPECT_TRUE(image->SetDecExtent({40, 20}));
    // Setting the extent also sets the clip to the whole of the new decoded size.
    EXPECT_EQ(image->GetClip(), ImageRect({0, 0}, {40, 20}));

    struct Row {
        ImageRect asked;
        bool ok;
        ImageRect kept;
    } subrects[] = {
        {ImageRect({-10, -10}, {20, 20}), true, ImageRect({0, 0}, {10, 10})},
        {ImageRect({90, 40}, {50, 50}), true, ImageRect({90, 40}, {10, 10})},
        {ImageRect({200, 0}, {10, 10}), false, ImageRect({90, 40}, {10, 10})},
        {ImageRect({INT32_MAX - 1, 0}, {INT32_MAX, 10}), false, ImageRect({90, 40}, {10, 10})},
    };
    // Rectangles are cut to the 100x50 source: 90,40 with size 50x50 keeps 10x10. The two refused
    // rows expect the rectangle of the row before them, so the table cannot be reordered freely.
    // In the last row origin plus width overflows 32 bits, and a sum that wrapped to a negative
    // number must not pass for a valid edge.
    for (const Row& r : subrects) {
        SCOPED_TRACE(testing::Message() << r.asked.origin.x << "," << r.asked.origin.y);
        EXPECT_EQ(image->SetDecSubRect(r.asked), r.ok);
        EXPECT_EQ(image->GetSubRect(), r.kept);
    }
    // The clip is measured in the decoded 40x20 image, not in the source, so from 30,10 just 10x10
    // remains. An origin at x = 40 lies one past the last column and leaves nothing.
    EXPECT_TRUE(image->SetClip(ImageRect({30, 10}, {100, 100})));
    EXPECT_EQ(image->GetClip(), ImageRect({30, 10}, {10, 10}));
    EXPECT_FALSE(image->SetClip(ImageRect({40, 0}, {5, 5})));

    // Alignments must be powers of two, which rules out 48 and 3 as well as 0. 65536 is a power of
    // two but past the accepted range, while 32768 is still allowed for the height.
    EXPECT_FALSE(image->SetPitchAlign(48));
    EXPECT_FALSE(image->SetPitchAlign(0));
    EXPECT_FALSE(image->SetPitchAlign(65536));
    EXPECT_TRUE(image->SetPitchAlign(64));
    EXPECT_FALSE(image->SetHeightAlign(3));
    EXPECT_TRUE(image->SetHeightAlign(32768));

    // This PNG has one element, so 0,0 is the sole valid position.
    EXPECT_FALSE(image->SetArrayPos(ImagePoint{1, 0}));
    EXPECT_FALSE(image->SetArrayPos(ImagePoint{0, -1}));
    EXPECT_TRUE(image->SetArrayPos(ImagePoint{0, 0}));
    EXPECT_FALSE(image->SetArrayPosCLUT(ImagePoint{0, 0}));  // no palette
}

TEST(ImageSettingsTest, PitchAlignmentWidensTheDecodedRows) {
    auto g = Make("png 10x4 color=rgba");
    ImagePtr image = imagetest::OpenMemory(g);
    ASSERT_TRUE(image->SetPitchAlign(64));
    // Ten RGBA pixels take 40 bytes, so each row carries 24 bytes of padding. The pixel comparison
    // below holds only if rows are read by pitch and the padding is left out.
    EXPECT_EQ(image->GetMemPitch(0), 64u);
    EXPECT_EQ(imagetest::Rgba(*image), g.rgba);
}

TEST(ImageSettingsTest, ToBufferDecodesOnceUntilUnLoad) {
    auto g = Make("bmp 6x6 bits=8");
    ImagePtr image = imagetest::OpenMemory(g);
    ASSERT_TRUE(image);
    ImageBuffer first = image->ToBuffer();
    ASSERT_NE(first.buff, nullptr);
    // The same address shows that the second call returned the finished decode and did not run
    // another.
    EXPECT_EQ(image->ToBuffer().buff, first.buff);
    EXPECT_TRUE(image->CheckCLUT());
    ImageBuffer clut = image->ToCLUTBuffer();
    ASSERT_EQ(clut.size, 256u * 4);
    EXPECT_EQ(std::memcmp(clut.buff, g.palette.data(), g.palette.size()), 0);
    EXPECT_TRUE(image->UnLoad());
    // UnLoad gives up the decoded pixels but keeps the source, so the image still counts as
    // present and can be decoded again. Pointers taken before it, such as first.buff, must not be
    // read afterwards.
    EXPECT_TRUE(image->HasImage());
    ImageBuffer again = image->ToBuffer();
    // The new address is not compared with the old one, because an allocator may hand back the
    // same block; the indices below show that the decode was repeated correctly.
    ASSERT_NE(again.buff, nullptr);
    std::vector<uint8_t> rows = imagetest::Rows(*image, 6);
    EXPECT_EQ(rows, g.indices);
}

// At 4 bits per pixel a row of 5 pixels takes 2.5 bytes, rounded up to 3, so four rows need 12
// bytes. A palette of 16 entries at 4 bytes each needs 64. The refusals below sit just under these
// limits, with 11 and 60.
TEST(ImageRawBufferTest, RowsPaletteAndRefusals) {
    std::vector<uint8_t> pixels(3 * 4, 0);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 17);
    std::vector<uint8_t> palette(16 * 4, 0xCC);
    ImagePtr index4 = Image::CreateFromBuffer(pixels.data(), pixels.size(), palette.data(),
                                              palette.size(), {5, 4}, ImageMode_index4);
    ASSERT_TRUE(index4);
    pixels.assign(pixels.size(), 0);  // the source copied its input
    EXPECT_EQ(index4->GetMemPitch(0), 3u);
    EXPECT_EQ(index4->GetCLUTSize(), 16u);
    EXPECT_EQ(index4->GetCLUTMode(), ImageMode_RGBA8888);
    std::vector<uint8_t> rows = imagetest::Rows(*index4, 3);
    ASSERT_EQ(rows.size(), 12u);
    // The second source byte was 1 * 17. Reading 17 after the caller's vector was zeroed proves
    // that the image holds its own copy.
    EXPECT_EQ(rows[1], 17);
    EXPECT_EQ(index4->ToCLUTBuffer().size, 64u);

    struct Refusal {
        const char* what;
        size_t pixel_bytes;
        size_t palette_bytes;
        ImageMode mode;
    } refusals[] = {
        {"mode without raw rows", 64, 0, ImageMode_DXT1},
        {"pixels shorter than the image", 11, 64, ImageMode_index4},
        {"palette shorter than 16 entries", 12, 60, ImageMode_index4},
        {"no palette", 12, 0, ImageMode_index8},
    };
    // One block of 64 bytes serves as both pixels and palette, as large as the biggest size in the
    // table, so no row claims more memory than there is.
    std::vector<uint8_t> memory(64, 1);
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        EXPECT_FALSE(Image::CreateFromBuffer(memory.data(), r.pixel_bytes,
                                             r.palette_bytes ? memory.data() : nullptr,
                                             r.palette_bytes, {5, 4}, r.mode));
    }

    std::vector<uint8_t> rgba(4 * 3 * 4, 9);
    ImagePtr plain =
        Image::CreateFromBuffer(rgba.data(), rgba.size(), nullptr, 0, {4, 3}, ImageMode_RGBA8888);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->SetDecExtent({2, 2}));  // no format: nothing to rescale
    EXPECT_EQ(imagetest::Rgba(*plain), rgba);
}
