// Linked formats: DDS, GIM and GXT file images whose elements point into the file image.
#include <gtest/gtest.h>

#include "../../common/device_folder.h"
#include "image_test_util.h"

using namespace quv::image;
using imagetest::Make;

namespace {

// The element addresses of every level, as offsets into the file image.
std::vector<ptrdiff_t> LevelOffsets(Image& image, const imggen::Generated& g) {
    // Subtracting the addresses has a meaning only while the elements point into g.bytes, so g
    // must be the very object the image was opened from and its vector must not be resized in
    // between.
    std::vector<ptrdiff_t> out;
    for (int32_t level = 0; level < image.GetArraySize().x; ++level) {
        EXPECT_TRUE(image.SetArrayPos(ImagePoint{level, 0}));
        ImageBuffer b = image.ToBuffer();
        out.push_back(static_cast<const uint8_t*>(b.buff) - g.bytes.data());
    }
    return out;
}

// Like LevelOffsets, this moves the image's current position and leaves it on the last level; a
// caller that needs level 0 afterwards has to select it again.
std::vector<uint32_t> LevelSizes(Image& image) {
    std::vector<uint32_t> out;
    for (int32_t level = 0; level < image.GetArraySize().x; ++level) {
        image.SetArrayPos(ImagePoint{level, 0});
        out.push_back(image.ToBuffer().size);
    }
    return out;
}

}  // namespace

// The pixel data follows the 4-byte magic and the 124-byte header, so it starts at 128. An 8x8
// DXT1 level is four blocks of 8 bytes, which makes the whole file 160 bytes: cut to 100 it lacks
// part of the header, cut to 150 it has 22 of the 32 data bytes.
TEST(ImageDdsTest, FlagsBitsMasksAndFourCcChooseTheMode) {
    struct Row {
        const char* description;
        ImageMode mode;  // ImageMode_NONE: refused at open
    } rows[] = {
        {"dds 8x8 fourcc=DXT1", ImageMode_DXT1},
        {"dds 8x8 fourcc=DXT3", ImageMode_DXT3},
        {"dds 8x8 fourcc=DXT5", ImageMode_DXT5},
        {"dds 8x8 fourcc=DXT2", ImageMode_NONE},
        {"dds 8x8 flags=0x41 bits=32 rmask=0xFF", ImageMode_RGBA8888},
        {"dds 8x8 flags=0x40 bits=32 rmask=0xFF000000", ImageMode_BGRA8888},
        {"dds 8x8 flags=0x41 bits=32 rmask=0xFF0000", ImageMode_BGRA8888},
        {"dds 8x8 flags=0x40 bits=24", ImageMode_RGB888},
        {"dds 8x8 flags=0x41 bits=24", ImageMode_NONE},
        {"dds 8x8 flags=0x2 bits=8", ImageMode_A8},
        {"dds 8x8 flags=0x20000 bits=8", ImageMode_L8},
        {"dds 8x8 flags=0x20000 bits=16", ImageMode_NONE},
        {"dds 8x8 mips=17 fourcc=DXT1", ImageMode_NONE},
        {"dds 8x8 caps2=0x200000 depth=4", ImageMode_NONE},
        {"dds 8x8 fourcc=DXT1 cut=100", ImageMode_NONE},
        {"dds 8x8 fourcc=DXT1 cut=150", ImageMode_NONE},  // the level passes the end
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.description);
        auto g = Make(r.description);
        ImagePtr image = imagetest::OpenMemory(g);
        // Compares both ways: a listed mode must open, and a row marked ImageMode_NONE must not.
        EXPECT_EQ(static_cast<bool>(image), r.mode != ImageMode_NONE);
        if (!image) continue;
        EXPECT_EQ(image->GetMode(), r.mode);
        EXPECT_EQ(image->GetFormat(), ImageFormat_Dds);
        ImageBuffer b = image->ToBuffer();
        // Equal addresses, not just equal bytes, prove that the level is linked and was not
        // copied.
        EXPECT_EQ(static_cast<const uint8_t*>(b.buff), g.bytes.data() + 128);
    }
}

TEST(ImageDdsTest, MipLevelsAreLinkedInOrderAndCubesFailAtLoad) {
    auto g = Make("dds 256x64 fourcc=DXT1 mips=9");
    ImagePtr image = imagetest::OpenMemory(g);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetArraySize(), (ImagePoint{9, 1}));
    // DXT1 stores 8 bytes per 4x4 block and rounds partial blocks up. 256x64 is 64 * 16 blocks, or
    // 8192 bytes; 8x2 is two blocks, or 16; 4x1, 2x1 and 1x1 still take one whole block each,
    // hence the three 8s at the end.
    EXPECT_EQ(LevelSizes(*image), (std::vector<uint32_t>{8192, 2048, 512, 128, 32, 16, 8, 8, 8}));
    std::vector<ptrdiff_t> offsets = LevelOffsets(*image, g);
    // Levels lie back to back after the header, so each offset is the sum of the sizes before it:
    // 128, 8320, 10368 and so on.
    ptrdiff_t at = 128;
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(offsets[size_t(i)], at) << i;
        at += (std::vector<ptrdiff_t>{8192, 2048, 512, 128, 32, 16, 8, 8, 8})[size_t(i)];
    }
    // A mip count of 0 in the header is read as a single level.
    auto zero = Make("dds 16x16 fourcc=DXT5 mips=0");
    ImagePtr one = imagetest::OpenMemory(zero);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->GetArraySize(), (ImagePoint{1, 1}));
    EXPECT_FALSE(one->SetDecExtent({8, 8}));  // linked as stored

    // A cube map passes the open and is refused when its elements are loaded, so the error is read
    // from the image itself.
    auto cube = Make("dds 8x8 fourcc=DXT1 caps2=0x200");
    ImagePtr cubemap = imagetest::OpenMemory(cube);
    ASSERT_TRUE(cubemap);
    EXPECT_EQ(cubemap->ToBuffer().buff, nullptr);
    EXPECT_EQ(cubemap->GetDecErrorType(), KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
}

TEST(ImageDdsTest, APathToALinkedFileKeepsTheFileImage) {
    kivtest::DeviceFolder folder("image_dds");
    auto g = Make("dds 16x16 fourcc=DXT1 mips=2");
    std::string path = folder.Write("t.dds", std::string(g.bytes.begin(), g.bytes.end()));
    ImagePtr image = Image::Open(path.c_str());
    ASSERT_TRUE(image);
    ImageBuffer b = image->ToBuffer();
    ASSERT_NE(b.buff, nullptr);
    // The caller has no pointer into the file image when opening by path, so the bytes are
    // compared here instead of the addresses.
    EXPECT_EQ(std::memcmp(b.buff, g.bytes.data() + 128, b.size), 0);
    image->UnLoad();
    EXPECT_EQ(image->ToBuffer().buff, b.buff);  // linked again to the same memory
}

TEST(ImageGimTest, LevelsFramesAndPaletteAreLinked) {
    auto g = Make("gim 64x64 format=5 levels=3 pitchalign=16");
    ImagePtr image = imagetest::OpenMemory(g);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetMode(), ImageMode_index8);
    EXPECT_EQ(image->GetXType(), ImageXType_HalfSize);
    EXPECT_EQ(image->GetArraySize(), (ImagePoint{3, 1}));
    // At one byte per pixel the levels are 64x64, 32x32 and 16x16. Their widths are all multiples
    // of the 16-byte pitch alignment, so no row is padded.
    EXPECT_EQ(LevelSizes(*image), (std::vector<uint32_t>{4096, 1024, 256}));
    EXPECT_EQ(image->GetCLUTSize(), 256u);
    EXPECT_EQ(image->GetCLUTMode(), ImageMode_RGBA8888);
    EXPECT_EQ(image->ToCLUTBuffer().size, 1024u);
    EXPECT_TRUE(image->CheckCLUT());

    struct Row {
        const char* description;
        ImagePoint array;
    } rows[] = {{"gim 16x8 format=3 levels=1 frames=4", {1, 4}},
                {"gim 16x8 format=0 levels=2 frames=3", {2, 3}},
                {"gim 16x8 format=3 pictures=3", {1, 1}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.description);
        auto m = Make(r.description);
        ImagePtr multi = imagetest::OpenMemory(m);
        ASSERT_TRUE(multi);
        EXPECT_EQ(multi->GetArraySize(), r.array);
        // The x coordinate selects the level and y the frame. The last pair, such as 1,2 for a 2
        // by 3 array, is the element where a wrong stride would be most likely to run past the
        // file.
        ASSERT_TRUE(multi->SetArrayPos(ImagePoint{r.array.x - 1, r.array.y - 1}));
        ImageBuffer b = multi->ToBuffer();
        ASSERT_NE(b.buff, nullptr);
        // Equality is allowed because the last element may end exactly where the file does.
        EXPECT_LE(static_cast<const uint8_t*>(b.buff) + b.size, m.bytes.data() + m.bytes.size());
    }
    ImagePtr realigned = imagetest::OpenMemory(g);
    // The setter accepts the new alignment, but linked rows keep the layout they have in the file,
    // written here with 16, so the mismatch shows up as a failed load.
    ASSERT_TRUE(realigned->SetPitchAlign(32));
    EXPECT_EQ(realigned->ToBuffer().buff, nullptr);
}

TEST(ImageGimTest, DamagedChunksAndTablesAreRefused) {
    auto good = Make("gim 8x8 format=5");
    struct Row {
        const char* what;
        std::string damage;
    } rows[] = {
        {"style word", "set=8:0x41"},
        {"file chunk type", "set=16:7"},
        {"short buffer", "cut=100"},
        {"next_offs 0 of the first picture child", "set=52:0,53:0,54:0,55:0"},
        {"file chunk longer than the buffer", "set=22:0x7F"},
        {"descriptor far away", "set=60:0xFF,61:0xFF,62:0xFF"},
        {"offset table past the end", "set=88:0xFF,89:0xFF"},
        {"element past the end", "set=112:0xFF,113:0xFF,114:0xFF"},
        {"pitch alignment 0", "set=78:0,79:0"},
        {"frame count 0", "set=110:0,111:0"},
    };
    // The undamaged file must load first; otherwise the refusals below would prove nothing about
    // the damage.
    ImagePtr intact = imagetest::OpenMemory(good);
    ASSERT_TRUE(intact);
    ASSERT_NE(intact->ToBuffer().buff, nullptr);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Each damage string is a list of offset:value byte patches, or a cut, applied to the same
        // small file, so a row differs from the intact one just in the field it names.
        auto g = Make("gim 8x8 format=5 " + r.damage);
        ImagePtr image = imagetest::OpenMemory(g);
        // Some damage may be found when the headers are parsed and some when an element is linked;
        // both count as a refusal.
        if (image) {
            EXPECT_EQ(image->ToBuffer().buff, nullptr);
        }
    }
}

// The linear 100-pixel row takes 400 bytes and is padded to 416, the next multiple of 32. The
// 64-pixel rows of the other two orders need 256 bytes and the 32-pixel L8 row needs 32, so those
// stay as they are.
TEST(ImageGxtTest, TypeAndFormatWordsGiveOrderModeAndAlignment) {
    struct Row {
        const char* description;
        ImageOrder order;
        ImageMode mode;
        uint64_t pitch;
        int32_t levels;
    } rows[] = {
        {"gxt 100x10 type=0x60000000 format=0x0C000000", ImageOrder_Linear, ImageMode_RGBA8888, 416,
         1},
        {"gxt 64x64 type=0x00000000 format=0x0C001000 mips=5", ImageOrder_Swizzle,
         ImageMode_BGRA8888, 256, 5},
        {"gxt 64x64 type=0x80000000 format=0x0C000000", ImageOrder_Tiled, ImageMode_RGBA8888, 256,
         1},
        {"gxt 32x8 type=0x60000000 format=0x00005000 bpp=8", ImageOrder_Linear, ImageMode_L8, 32,
         1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.description);
        auto g = Make(r.description);
        ImagePtr image = imagetest::OpenMemory(g);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetOrder(), r.order);
        EXPECT_EQ(image->GetMode(), r.mode);
        EXPECT_EQ(image->GetMemPitch(0), r.pitch);
        EXPECT_EQ(image->GetArraySize(), (ImagePoint{r.levels, 1}));
        std::vector<ptrdiff_t> offsets = LevelOffsets(*image, g);
        for (ptrdiff_t o : offsets) EXPECT_EQ(o, 64);  // every level at the data start
    }
    auto two = Make("gxt 8x8 textures=2");
    EXPECT_FALSE(imagetest::OpenMemory(two));
    auto damaged = Make("gxt 8x8 set=12:0xF0");
    EXPECT_FALSE(imagetest::OpenMemory(damaged));
    // Texture data starts at byte 64, so a file cut to 70 bytes keeps its headers and just 6 bytes
    // of pixels.
    auto cut = Make("gxt 8x8 cut=70");
    EXPECT_FALSE(imagetest::OpenMemory(cut));
}
