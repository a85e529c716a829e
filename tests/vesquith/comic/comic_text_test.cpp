// comic.txt: each sample written out and read back (its pictures' sizes given) packs to the
// same binary and the same shown texts; malformed lines are refused with their line number.
#include <gtest/gtest.h>

#include <string>

#include "comic_text.h"
#include "sample_comics.h"

namespace {

TEST(ComicTextTest, SamplesRoundTripThroughTheirDescription) {
    for (const std::string& name : kivcomic::SampleNames()) {
        SCOPED_TRACE(name);
        kivcomic::ComicText written{
            kivcomic::SampleComic(name),
            {},
            {"Sample " + name, "Night Harbour", 7, "Quayside Press", "A long night.", "Ann Bell"}};
        for (size_t s = 0; s < written.comic.spreads.size(); ++s)
            written.pictures.push_back("spread" + std::to_string(s) + ".png");
        kivcomic::ComicText read;
        std::string error;
        ASSERT_TRUE(kivcomic::ReadComicText(kivcomic::WriteComicText(written), &read, &error))
            << error;
        EXPECT_EQ(read.pictures, written.pictures);
        EXPECT_EQ(read.info.title, written.info.title);
        EXPECT_EQ(read.info.series, written.info.series);
        EXPECT_EQ(read.info.issue, written.info.issue);
        EXPECT_EQ(read.info.publisher, written.info.publisher);
        EXPECT_EQ(read.info.summary, written.info.summary);
        EXPECT_EQ(read.info.artist, written.info.artist);
        for (size_t s = 0; s < read.comic.spreads.size(); ++s) {
            const kivcomic::MipDesc& largest = written.comic.spreads[s].mips.at(0);
            kivcomic::CompleteSpread(read.comic.spreads[s], largest.width, largest.height,
                                     read.comic);
        }
        EXPECT_EQ(kivcomic::WriteComic(read.comic, false),
                  kivcomic::WriteComic(written.comic, false));
        EXPECT_EQ(kivcomic::WriteComic(read.comic, true),
                  kivcomic::WriteComic(written.comic, true));
    }
}

TEST(ComicTextTest, MalformedDescriptionsAreRefused) {
    struct Row {
        const char* text;
        const char* message;
    };
    const Row rows[] = {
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
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        kivcomic::ComicText read;
        std::string error;
        EXPECT_FALSE(kivcomic::ReadComicText(row.text, &read, &error));
        EXPECT_NE(error.find(row.message), std::string::npos) << error;
    }
}

}  // namespace
