// The packer's page reading as picture viewers show a person's files: told by their content
// whatever their name, turned upright by their EXIF orientation, CMYK and YCCK converted,
// transparency composited over the spread's background, and sizes the data cannot fill refused
// before anything is allocated, every failure with a message saying what is wrong.
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/test_folder.h"
#include "imggen.h"
#include "page_files.h"
#include "tools/claimed_size_pictures.h"

namespace {

namespace fs = std::filesystem;

// Makes pictures from short text descriptions, passes their bytes to the packer's page reader, and
// compares the result with pixels worked out independently. The decoding tests go through memory,
// while the test of file names writes real files and reads them by path. Small helpers generate,
// decode and address pixels, so a test mostly consists of a table of rows and a loop over it.
// Refusals are checked by fragments of their message, because the wording is part of what the
// reader promises its user.
imggen::Generated Make(const std::string& description) {
    imggen::Generated image;
    std::string error;
    EXPECT_TRUE(imggen::Generate(description, &image, &error)) << error;
    return image;
}

// The name "page" stands where a file name would, so messages from here begin with "page: ", which
// the test of broken pages relies on. The black default background makes no difference to opaque
// pictures.
bool Decode(const std::vector<uint8_t>& bytes, texcodec::Image* page, std::string* error,
            const kivcomic::Rgb& background = {0, 0, 0}) {
    return kivcomic::DecodePage(bytes.data(), bytes.size(), "page", background, page, error);
}

// Rows are packed with four bytes a pixel and no padding. Nothing checks x and y against the
// picture, so callers confirm its size first.
const uint8_t* Pixel(const texcodec::Image& image, uint32_t x, uint32_t y) {
    return &image.rgba[(size_t(y) * image.width + x) * 4];
}

// Where the stored picture's top-left, top-right and bottom-left corners show, as a viewer
// turns it for each EXIF orientation: 70 x 50 stored, 50 x 70 shown for 5 to 8.
struct Corners {
    unsigned orientation;
    uint32_t width, height;
    // Each is {x, y} in the shown picture, counted from 0, so 69 and 49 are the last positions
    // along the sides of 70 and 50.
    int topLeft[2], topRight[2], bottomLeft[2];
};
constexpr Corners kOrientations[] = {
    {1, 70, 50, {0, 0}, {69, 0}, {0, 49}},    // as stored
    {2, 70, 50, {69, 0}, {0, 0}, {69, 49}},   // mirrored
    {3, 70, 50, {69, 49}, {0, 49}, {69, 0}},  // upside down
    {4, 70, 50, {0, 49}, {69, 49}, {0, 0}},   // mirrored top to bottom
    {5, 50, 70, {0, 0}, {0, 69}, {49, 0}},    // transposed
    {6, 50, 70, {49, 0}, {49, 69}, {0, 0}},   // a phone held upright, turned clockwise
    {7, 50, 70, {49, 69}, {49, 0}, {0, 69}},  // transverse
    {8, 50, 70, {0, 69}, {0, 0}, {49, 69}},   // turned anticlockwise
};

// A phone photograph's JPEG, or a PNG with an eXIf chunk, in either byte order.
TEST(KivcomicPagesTest, EveryExifOrientationIsShownUpright) {
    for (const char* format : {"jpeg", "png"}) {
        std::string error;
        // Decoded from a file without an orientation, this is the reference that every turned
        // picture is compared with. The same seed gives both the same pattern.
        texcodec::Image stored;
        const std::string made = std::string(format) + " 70x50 seed=4";
        ASSERT_TRUE(Decode(Make(made).bytes, &stored, &error)) << error;
        // The sides differ in length, so a reader that forgets to swap them for orientations 5 to
        // 8 fails on the size alone.
        for (const Corners& row : kOrientations)
            for (const char* order : {"", " exifle=1"}) {
                SCOPED_TRACE(testing::Message()
                             << format << " orientation " << row.orientation << order);
                texcodec::Image shown;
                ASSERT_TRUE(Decode(
                    Make(made + " orientation=" + std::to_string(row.orientation) + order).bytes,
                    &shown, &error))
                    << error;
                // An ASSERT, because the loops below index by the expected size and would read
                // outside a picture of another size.
                ASSERT_EQ(shown.width, row.width);
                ASSERT_EQ(shown.height, row.height);
                // The stored pixel (x, y) shows at topLeft + x * across + y * down.
                const int across[2] = {(row.topRight[0] - row.topLeft[0]) / 69,
                                       (row.topRight[1] - row.topLeft[1]) / 69};
                // Corners 70 pixels apart differ by 69 steps and corners 50 apart by 49, so each
                // division gives -1, 0 or 1. For orientation 6, across is (0, 1) and down is (-1,
                // 0): the stored pixel (10, 20) shows at (49 - 20, 0 + 10) = (29, 10).
                const int down[2] = {(row.bottomLeft[0] - row.topLeft[0]) / 49,
                                     (row.bottomLeft[1] - row.topLeft[1]) / 49};
                int wrong = 0;
                for (uint32_t y = 0; y < 50; ++y)
                    for (uint32_t x = 0; x < 70; ++x) {
                        const uint32_t sx =
                            uint32_t(row.topLeft[0] + int(x) * across[0] + int(y) * down[0]);
                        const uint32_t sy =
                            uint32_t(row.topLeft[1] + int(x) * across[1] + int(y) * down[1]);
                        // Exact equality is asked for even from JPEG, since both files are to
                        // decode to the same stored pixels and turning only moves them. Mismatches
                        // are counted so that a wrong turn gives one failure instead of thousands.
                        wrong += std::memcmp(Pixel(shown, sx, sy), Pixel(stored, x, y), 4) != 0;
                    }
                EXPECT_EQ(wrong, 0);
            }
    }
}

// The light each stored ink value leaves: Adobe files (the JPEG library writes the marker for
// four components) store 255 - ink, so red = stored cyan x stored black / 255.
uint8_t InvertedInk(int x, int y, int seed, int channel) {
    // Channel 3 is black. Stored values of 200 for cyan and 128 for black give 200 * 128 / 255 =
    // 100 for red. Two values of 255 give 255, so the result fits a byte.
    return uint8_t(imggen::Pattern(x, y, seed, channel) * unsigned(imggen::Pattern(x, y, seed, 3)) /
                   255);
}

TEST(KivcomicPagesTest, ColourGreyCmykAndYcckPagesShowTheirColours) {
    struct Row {
        const char* description;
        // True when the expected colours must be computed from the ink pattern instead of being
        // taken from the generator's own RGBA pixels.
        bool inks;
    } rows[] = {{"jpeg 48x32 quality=100 seed=2", false},
                {"jpeg 48x32 quality=100 seed=2 color=gray", false},
                {"jpeg 48x32 quality=100 seed=2 color=cmyk", true},
                {"jpeg 48x32 quality=100 seed=2 color=ycck", true},
                {"jpeg 48x32 quality=100 seed=2 color=cmyk progressive=1", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.description);
        const imggen::Generated made = Make(row.description);
        texcodec::Image page;
        std::string error;
        ASSERT_TRUE(Decode(made.bytes, &page, &error)) << error;
        ASSERT_EQ(page.width, 48u);
        ASSERT_EQ(page.height, 32u);
        // The pattern through a lossy code: near on average, and opaque.
        long difference = 0;
        for (uint32_t y = 0; y < 32; ++y)
            for (uint32_t x = 0; x < 48; ++x)
                for (int c = 0; c < 3; ++c) {
                    // The 2 repeats the seed=2 of the descriptions; changing one without the other
                    // compares against a different pattern.
                    const int expected = row.inks ? InvertedInk(int(x), int(y), 2, c)
                                                  : made.rgba[(size_t(y) * 48 + x) * 4 + c];
                    difference += std::abs(int(Pixel(page, x, y)[c]) - expected);
                    EXPECT_EQ(Pixel(page, x, y)[3], 255);
                }
        // The sum covers 48 * 32 * 3 = 4608 channel values, so it must stay below 27648. A mean
        // lets single values stray at sharp edges but still catches inverted or swapped channels.
        EXPECT_LT(double(difference) / (48 * 32 * 3), 6.0);
    }
}

TEST(KivcomicPagesTest, TransparencyIsCompositedOverTheBackground) {
    // The third background has three different channels, so a mix-up of red, green and blue shows,
    // which black and white would hide.
    const kivcomic::Rgb backgrounds[] = {{0, 0, 0}, {255, 255, 255}, {96, 112, 128}};
    for (const char* description :
         {"png 40x30 color=rgba seed=3", "png 40x30 color=graya seed=3",
          "png 40x30 color=rgba depth=16 seed=3", "png 40x30 color=palette entries=16 trns=8"})
        for (const kivcomic::Rgb& background : backgrounds) {
            SCOPED_TRACE(testing::Message() << description << " over " << int(background[0]) << ","
                                            << int(background[1]) << "," << int(background[2]));
            const imggen::Generated made = Make(description);
            texcodec::Image page;
            std::string error;
            ASSERT_TRUE(Decode(made.bytes, &page, &error, background)) << error;
            int wrong = 0;
            for (size_t i = 0; i < made.rgba.size(); i += 4) {
                const int alpha = made.rgba[i + 3];
                for (int c = 0; c < 3; ++c) {
                    // A value of 200 with alpha 128 over a background of 96 gives (200 * 128 + 96
                    // * 127) / 255 = 148. Alpha 0 leaves the background alone and alpha 255 the
                    // picture alone.
                    const int expected =
                        (made.rgba[i + c] * alpha + background[c] * (255 - alpha)) / 255;
                    // One step either way is accepted, as the division here drops the fraction and
                    // a reader may round instead.
                    wrong += std::abs(int(page.rgba[i + c]) - expected) > 1;
                }
                wrong += page.rgba[i + 3] != 255;
            }
            EXPECT_EQ(wrong, 0);
        }
}

// The background block's colour is the mean of its sixteen texels.
TEST(KivcomicPagesTest, TheBackgroundBlockGivesItsColour) {
    struct Row {
        // The first word holds two 5-6-5 colours, colour 0 in its low half; the second holds
        // sixteen two-bit indexes. In 0x0000F800 colour 0 is red and colour 1 black. Index 2
        // repeated sixteen times is 0xAAAAAAAA and means two thirds of colour 0, so red is 255 * 2
        // / 3 = 170.
        std::array<uint32_t, 2> block;
        kivcomic::Rgb colour;
    } rows[] = {
        {{0, 0}, {0, 0, 0}},                      // the default: black
        {{0xFFFFFFFF, 0}, {255, 255, 255}},       // the samples' white
        {{0x001F001F, 0}, {0, 0, 255}},           // blue, colour 0 everywhere
        {{0x0000F800, 0x55555555}, {0, 0, 0}},    // red and black, every texel the second
        {{0x0000F800, 0xAAAAAAAA}, {170, 0, 0}},  // every texel two thirds of the way to red
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.block[0] << " " << row.block[1]);
        const kivcomic::Rgb colour = kivcomic::BlockColour(row.block);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(colour[c], row.colour[c], 1);
    }
}

// The unnamed stream is closed when the statement ends, so the bytes are in the file before a test
// reads it back.
void Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(KivcomicPagesTest, PagesAreToldByTheirContentWhateverTheirName) {
    kivtest::TestFolder folder("kivcomic_pages");
    struct Row {
        const char* name;
        const char* description;
        // When set, this text must be in the message together with the file's name, so a user with
        // many pages can tell which one was refused.
        const char* refusal;  // null when the page is read
    } rows[] = {
        {"IMG_0001.JPG", "jpeg 32x16", nullptr},
        {"scan.JPEG", "jpeg 32x16", nullptr},
        {"Page.PNG", "png 32x16", nullptr},
        {"png_named.jpg", "png 32x16", nullptr},
        {"jpeg_named.png", "jpeg 32x16", nullptr},
        {"no_extension", "jpeg 32x16", nullptr},
        {"drawn.png", "bmp 32x16", "pages are PNG or JPEG files"},
        {"moving.gif", "gif 32x16", "pages are PNG or JPEG files"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Write(folder / row.name, Make(row.description).bytes);
        texcodec::Image page;
        std::string error;
        const bool read =
            kivcomic::ReadPage((folder / row.name).string(), {0, 0, 0}, &page, &error);
        if (!row.refusal) {
            EXPECT_TRUE(read) << error;
            EXPECT_EQ(page.width, 32u);
            EXPECT_EQ(page.height, 16u);
        } else {
            EXPECT_FALSE(read);
            EXPECT_NE(error.find(row.name), std::string::npos) << error;
            EXPECT_NE(error.find(row.refusal), std::string::npos) << error;
        }
    }
    texcodec::Image page;
    std::string error;
    // A path that was never written: failing to open must be told apart from content that is not a
    // picture.
    EXPECT_FALSE(kivcomic::ReadPage((folder / "missing.png").string(), {0, 0, 0}, &page, &error));
    EXPECT_NE(error.find("missing.png: cannot be opened"), std::string::npos) << error;
}

TEST(KivcomicPagesTest, BrokenPagesAreRefusedSayingWhatIsWrong) {
    std::vector<uint8_t> headerOnly = Make("png 32x16").bytes;
    // A PNG signature is 8 bytes. The header chunk is 4 of length, 4 of type, 13 of data and 4 of
    // checksum, 25 in all.
    headerOnly.resize(8 + 25);  // the signature and the header chunk
    std::vector<uint8_t> cutPng = Make("png 64x64 seed=2").bytes;
    // Half the file is expected to keep the header and lose picture data, so the reason is an
    // incomplete picture and not a missing header.
    cutPng.resize(cutPng.size() / 2);
    std::vector<uint8_t> cutJpeg = Make("jpeg 64x64").bytes;
    cutJpeg.resize(cutJpeg.size() / 2);
    // 16384 x 16384 in RGB would need 805306368 bytes, while PngClaiming compresses just four. The
    // width of 70000 is tried with PNG alone, because a JPEG header stores sides in 16 bits and
    // would turn it into 4464.
    struct Row {
        const char* what;
        // For the empty row data() may be null with a size of 0, and the reader must refuse that
        // with a message too.
        std::vector<uint8_t> bytes;
        const char* reason;
    } rows[] = {
        {"empty", {}, "the file is empty"},
        {"PNG signature only", std::vector<uint8_t>(headerOnly.begin(), headerOnly.begin() + 8),
         "ends before its picture header"},
        {"PNG header only", headerOnly, "the file ends before its picture is complete"},
        {"PNG cut", cutPng, "ends before its picture is complete"},
        {"PNG of 16384 x 16384", kivtest::PngClaiming(16384, 16384), "more than its"},
        {"PNG of 65000 x 4096", kivtest::PngClaiming(65000, 4096), "more than its"},
        {"PNG of 70000 x 1", kivtest::PngClaiming(70000, 1), "more than a page may have"},
        {"PNG of 0 x 1", kivtest::PngClaiming(0, 1), "at least one pixel each way"},
        {"PNG chunk of 512 MiB", kivtest::PngWithChunkClaiming(1u << 29),
         "ends before its picture is complete"},
        {"JPEG of 16384 x 16384", kivtest::JpegClaiming(16384, 16384), "more than its"},
        {"JPEG of 65000 x 4096", kivtest::JpegClaiming(65000, 4096), "more than its"},
        {"JPEG cut", cutJpeg, "ends before its picture is complete"},
        {"JPEG signature only", {0xFF, 0xD8, 0xFF}, "JPEG"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        texcodec::Image page;
        std::string error;
        EXPECT_FALSE(Decode(row.bytes, &page, &error));
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with the page's name.
        EXPECT_EQ(error.rfind("page: ", 0), 0u) << error;
        EXPECT_NE(error.find(row.reason), std::string::npos) << error;
        // That is libpng's own wording for a read that fails; the reader's explanation has to
        // appear in its place.
        EXPECT_EQ(error.find("Read Error"), std::string::npos) << error;
        // A refused page leaves no pixels behind, so a half-decoded picture cannot be taken for a
        // page.
        EXPECT_TRUE(page.rgba.empty());
    }
}

}  // namespace
