// comic.txt: each sample written out and read back (its pictures' sizes given) packs to the
// same binary and the same shown texts; malformed lines and values out of range (as written, or
// against the page once its picture is read) are refused with their line number and the rule.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "comic_text.h"
#include "sample_comics.h"

namespace {

// A row pairs the text of a whole comic.txt with a piece of the error its reading must give. Both
// are plain pointers to literals, so a row owns nothing.
struct Refusal {
    const char* text;
    const char* message;  // what the message must say
};

void ExpectRefused(const std::vector<Refusal>& rows) {
    for (const Refusal& row : rows) {
        SCOPED_TRACE(row.text);
        kivcomic::ComicText read;
        std::string error;
        EXPECT_FALSE(kivcomic::ReadComicText(row.text, &read, &error));
        EXPECT_NE(error.find(row.message), std::string::npos) << error;
    }
}

// Covers every sample the library names, so a new sample is tested without a change here.
TEST(ComicTextTest, SamplesRoundTripThroughTheirDescription) {
    for (const std::string& name : kivcomic::SampleNames()) {
        SCOPED_TRACE(name);
        // Filled by position, so the order must follow the fields of ComicText. The values hold
        // spaces, a full stop and a number, which the text form has to carry through unchanged.
        kivcomic::ComicText written{
            kivcomic::SampleComic(name),
            {},
            {"Sample " + name, "Night Harbour", 7, "Quayside Press", "A long night.", "Ann Bell"},
            {},
            0};
        // One picture name per spread, spread0.png, spread1.png and so on, because the text form
        // introduces a spread by its picture. No such file is opened in this test.
        for (size_t s = 0; s < written.comic.spreads.size(); ++s)
            written.pictures.push_back("spread" + std::to_string(s) + ".png");
        kivcomic::ComicText read;
        std::string error;
        // ASSERT, because the comparisons below mean nothing if the read failed.
        ASSERT_TRUE(kivcomic::ReadComicText(kivcomic::WriteComicText(written), &read, &error))
            << error;
        EXPECT_EQ(read.pictures, written.pictures);
        EXPECT_EQ(read.info.title, written.info.title);
        EXPECT_EQ(read.info.series, written.info.series);
        EXPECT_EQ(read.info.issue, written.info.issue);
        EXPECT_EQ(read.info.publisher, written.info.publisher);
        EXPECT_EQ(read.info.summary, written.info.summary);
        EXPECT_EQ(read.info.artist, written.info.artist);
        // The description does not give the pages' sizes, so the size of each spread's first mip
        // stands in for its picture. This has to come before the binaries are compared: until then
        // the read spreads lack what is worked out from the size.
        for (size_t s = 0; s < read.comic.spreads.size(); ++s) {
            const kivcomic::MipDesc& largest = written.comic.spreads[s].mips.at(0);
            kivcomic::CompleteSpread(read.comic.spreads[s], largest.width, largest.height,
                                     read.comic);
        }
        // Comparing the packed output covers the comic's content without listing its fields. Both
        // values of the flag are tried, here and below, so both forms must match.
        EXPECT_EQ(kivcomic::WriteComic(read.comic, false),
                  kivcomic::WriteComic(written.comic, false));
        EXPECT_EQ(kivcomic::WriteComic(read.comic, true),
                  kivcomic::WriteComic(written.comic, true));
    }
}

// These rows pin where the reader stops, not the wording. A text with no spread at all, empty or
// only a comment, has no line to blame, so its message is about the missing spread instead.
TEST(ComicTextTest, MalformedDescriptionsAreRefused) {
    ExpectRefused({
        {"", "names no spread"},
        {"# only a comment\n", "names no spread"},
        {"number 3\n", "line 1"},
        {"direction up\nspread a.png\n", "line 1"},
        {"spread a.png\npanel 1 2 3\n", "line 2"},
        {"spread a.png\npath\n", "line 2"},
        {"spread a.png\nflags 0xZZ\n", "line 2"},
        {"spread a.png\nclip c.mp3 1 1\n", "line 2"},
        {"tile 256\nspread a.png\n", "line 1"},
        {"interval -1\nspread a.png\n", "line 1"},
        {"spread a.png\nsize 4\n", "line 2"},
        {"issue seven\nspread a.png\n", "line 1"},
        {"title   \nspread a.png\n", "line 1"},
    });
}

// Values a person can write that the binary, the reader or the packer cannot take.
TEST(ComicTextTest, ValuesOutOfRangeAreRefusedNamingTheLineAndTheRule) {
    // Rows sit on either side of each rule. A tile side of 24 is in range but no multiple of 16,
    // while 16384 is a multiple but above 1024. 2147483648 is one more than a signed 32-bit
    // integer holds. NaN needs its own rows because every ordered comparison with it is false.
    // Order matters too: "clip x" is refused for its name, and the same numbers after x.mp3 for
    // the animation. The long clip name has 38 characters, or 32 without its folder, so it is over
    // 31 either way.
    ExpectRefused({
        {"tile 0 0\nspread a.png\n", "line 1: \"tile 0 0\": a tile's sides are multiples of 16"},
        {"tile 99999999 99999999\nspread a.png\n", "line 1: \"tile 99999999 99999999\": a tile"},
        {"tile 1 1\nspread a.png\n", "from 16 to 1024"},
        {"tile 16384 16384\nspread a.png\n", "from 16 to 1024"},
        {"tile 24 256\nspread a.png\n", "multiples of 16"},
        {"tile -16 16\nspread a.png\n", "line 1"},
        {"tile 256 256 256\nspread a.png\n", "tile takes a width and a height"},
        {"interval nan\nspread a.png\n", "the sample interval is 0.001 to 1 second"},
        {"interval 0\nspread a.png\n", "the sample interval"},
        {"interval 1e-30\nspread a.png\n", "the sample interval"},
        {"reversed twice\nspread a.png\n", "reversed takes nothing"},
        {"direction rtl ltr\nspread a.png\n", "ltr or rtl"},
        {"spread a.png\npath 0.5 0.5 nan\n",
         "line 2: \"path 0.5 0.5 nan\": a path's values are finite"},
        {"spread a.png\npath 0.5 inf 1\n", "finite"},
        {"spread a.png\npath 0.5 0.5 1 0.4\n", "samples of X Y HEIGHT"},
        {"spread a.png\npath 0.5 0.5 0\n", "height is above 0"},
        {"spread a.png\npath 0.5 0.5 -1\n", "height is above 0"},
        {"spread a.png\npanel 10 10 0 5\n", "the sizes from 1"},
        {"spread a.png\npanel -1 0 5 5\n", "panel takes X Y WIDTH HEIGHT"},
        {"spread a.png\npanel 99999999999 0 5 5\n", "panel takes"},
        {"spread a.png\npanel 1 1 5 5\npath 0.5 0.5 1\n",
         "line 3: \"path 0.5 0.5 1\": a spread has panels or paths"},
        {"spread a.png\nnumber 10000\n", "the page number is -9999 to 9999"},
        {"spread a.png\nnumber 2147483648\n", "the page number"},
        {"spread a.png\ncount 0\n", "the page count is 1, or 2"},
        {"spread a.png\ncount 3\n", "the page count"},
        {"spread a.png\nflags 4\n", "the spread's flags are 0x1"},
        {"spread a.png\nclip x 1 1 1 999999 999999\n",
         "line 2: \"clip x 1 1 1 999999 999999\": a clip is an .mp3 file"},
        {"spread a.png\nclip x.mp3 1 1 1 999999 999999\n",
         "line 2: \"clip x.mp3 1 1 1 999999 999999\": a clip's animation"},
        {"spread a.png\nclip a.mp3 101 1 0 0 0\n", "0 (for ever) to 100 times"},
        {"spread a.png\nclip a.mp3 1 2 0 0 0\n", "FORWARD and BACKWARD are 0 or 1"},
        {"spread a.png\nclip music/a_name_of_more_than_31_chars.mp3 1 1 0 0 0\n",
         "1 to 31 characters"},
        {"spread a.png\nclip a.mp3 1 1 0 0\n", "clip takes an MP3 file"},
        {"spread a.png\nclip metadata.xml 1 1 0 0 0\n", "a clip is an .mp3 file"},
        {"spread a.png\nclip music/mp3 1 1 0 0 0\n", "a clip is an .mp3 file"},
        {"spread a.png\nclip a.mp3 1 1 0 -1 0\n", "clip takes an MP3 file"},
        {"spread a.png\nspread\n", "spread takes the name of its picture"},
        {"spread a.png\nsize 4\n", "unknown item size"},
        {"panel 1 1 5 5\nspread a.png\n", "panel belongs to a spread"},
    });
}

// A comic.txt is read a line at a time: a line longer than 4,096 bytes (a file of zeros, say)
// stops the read at that line, and so does a spread beyond the two thousandth.
TEST(ComicTextTest, LinesAndSpreadsAreBounded) {
    {
        // 1,048,576 zero bytes without a newline are one endless first line. The count is passed
        // to the constructor because a literal would end at its first zero.
        std::istringstream zeros(std::string(1 << 20, '\0'));
        kivcomic::ComicText read;
        std::string error;
        EXPECT_FALSE(kivcomic::ReadComicText(zeros, &read, &error));
        EXPECT_NE(error.find("comic.txt line 1: longer than 4096 bytes"), std::string::npos)
            << error;
    }
    // "title " is 6 characters and 4090 more make exactly 4096, the longest line accepted; the
    // newline is not counted.
    std::string longest = "title " + std::string(4090, 'a') + "\nspread a.png\n";
    kivcomic::ComicText read;
    std::string error;
    EXPECT_TRUE(kivcomic::ReadComicText(longest, &read, &error)) << error;
    std::string many;
    for (int s = 0; s <= 2000; ++s) many += "spread a.png\n";
    kivcomic::ComicText tooMany;
    EXPECT_FALSE(kivcomic::ReadComicText(many, &tooMany, &error));
    EXPECT_NE(error.find("line 2001"), std::string::npos) << error;
    EXPECT_NE(error.find("at most 2000 spreads"), std::string::npos) << error;
}

// What is only known once the page is read: the panels, samples and clips must lie on it and
// its tile grid within the reader's 1024 a row.
TEST(ComicTextTest, ValuesAreCheckedAgainstThePageNamingTheirLine) {
    // The width and height are handed over as if the picture had been read, so no image file is
    // needed.
    struct Row {
        const char* text;
        uint32_t width, height;
        const char* message;  // null when the spread is good
    };
    // Good rows sit at the limits: 16384 / 16 is exactly 1024 tiles, while 20000 / 16 is 1250. A
    // path's x is measured in page heights: 1.4 fits a 150 x 100 page, 1.5 wide, but 2 is off a
    // square one. Animations and samples count from 0, so animation 1 is refused where the spread
    // has one. Without a tile line to blame, the last row's message starts with the picture's
    // name.
    const Row rows[] = {
        {"spread a.png\npanel 0 0 64 64\nclip m.mp3 1 1 0 0 1\n", 64, 64, nullptr},
        {"spread a.png\npath 0.5 0.5 1 1.4 0.5 0.5\nclip m.mp3 1 1 0 0 1\n", 150, 100, nullptr},
        {"spread a.png\npanel 4294967295 4294967295 4294967295 4294967295\n", 64, 64,
         "line 2: the panel does not lie inside a.png (64 x 64 pixels)"},
        {"spread a.png\npanel 0 0 32 32\npanel 40 40 32 32\n", 64, 64, "line 3: the panel"},
        {"spread a.png\npath 0.5 0.5 1 2 0.5 1\n", 100, 100, "line 2: a path sample's centre"},
        {"spread a.png\npath 0.5 0.5 3\n", 100, 100, "line 2: a path sample's centre"},
        {"spread a.png\npath 0.5 -0.1 1\n", 100, 100, "line 2"},
        {"spread a.png\npanel 0 0 64 64\nclip m.mp3 1 1 0 1 0\n", 64, 64,
         "line 3: the clip's animation is not one of the spread's 1"},
        {"spread a.png\npath 0.5 0.5 1\nclip m.mp3 1 1 0 0 999999\n", 64, 64,
         "line 3: the clip's sample is not one of its animation's 1"},
        {"spread a.png\n", 64, 64, nullptr},
        {"tile 16 16\nspread a.png\n", 16384, 64, nullptr},
        {"tile 16 16\nspread a.png\n", 20000, 64,
         "line 1: a.png (20000 x 64 pixels) needs more than 1024 tiles of 16 x 16"},
        {"spread a.png\n", 65535, 300000, "a.png: a.png (65535 x 300000 pixels) needs more"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        kivcomic::ComicText read;
        std::string error;
        // Each text must read without error, even a panel at 4294967295, so that the refusal can
        // come only from the check against the page.
        ASSERT_TRUE(kivcomic::ReadComicText(row.text, &read, &error)) << error;
        // The size has to be filled in first, since CheckSpread judges the spread against it.
        kivcomic::CompleteSpread(read.comic.spreads[0], row.width, row.height, read.comic);
        // A null message stands for a good spread, so the expected result is derived from it and
        // the error is searched only for the refused rows.
        EXPECT_EQ(kivcomic::CheckSpread(read, 0, &error), row.message == nullptr) << error;
        if (row.message) {
            EXPECT_NE(error.find(row.message), std::string::npos) << error;
        }
    }
}

}  // namespace
