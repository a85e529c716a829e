// Launch texts split into outer archive, binary name and the page, anim and frame values.
#include <gtest/gtest.h>

#include <string>

#include "Comic/CodedStringParser.h"

namespace {

// One text and the parts expected from it. Where parses is false the loop stops after checking for
// null params, so the remaining values of such a row are not compared.
struct LaunchCase {
    const char* text;
    bool parses;
    const char* outer;
    const char* binary;
    // Unsigned with 0 when absent, while anim and frame are signed with -1 when absent. So page=-1
    // wraps to 0xFFFFFFFF, but anim=-2 stays -2.
    uint32_t page;
    int32_t anim;
    int32_t frame;
};

TEST(LaunchDataTest, TextsGiveTheirParts) {
    // The prefix is matched in lower case, the first slash splits archive from name, and the name
    // runs to the first question mark, so a/b#c?page=5 names b#c. A value is read up to its first
    // non-digit, 4294967296 saturates, a repeated key takes its last value, and a # does not stop
    // the search for later keys.
    const LaunchCase cases[] = {
        {"comic:Issue01.lodex/media1.bin", true, "Issue01.lodex", "media1.bin", 0, -1, -1},
        {"manga:x/y?page=3?anim=2?frame=7#top", true, "x", "y", 3, 2, 7},
        {"comic:noslash", false, nullptr, nullptr, 0, -1, -1},
        {"Comic:a/b", false, nullptr, nullptr, 0, -1, -1},
        {"", false, nullptr, nullptr, 0, -1, -1},
        {"comic:/name", true, "", "name", 0, -1, -1},
        {"comic:a/", true, "a", "", 0, -1, -1},
        {"comic:a/b/c", true, "a", "b/c", 0, -1, -1},
        {"comic:a/b#c?page=5", true, "a", "b#c", 5, -1, -1},
        {"comic:a/b?page=12#frag", true, "a", "b", 12, -1, -1},
        {"comic:a/b?page=12?x=1", true, "a", "b", 12, -1, -1},
        {"comic:a/b?pages=4", true, "a", "b", 0, -1, -1},
        {"comic:a/b?page=3#x?anim=4", true, "a", "b", 3, 4, -1},
        {"comic:a/b?page=-1", true, "a", "b", 0xFFFFFFFFu, -1, -1},
        {"comic:a/b?page= 9", true, "a", "b", 9, -1, -1},
        {"comic:a/b?page=", true, "a", "b", 0, -1, -1},
        {"comic:a/b?page=+", true, "a", "b", 0, -1, -1},
        {"comic:a/b?page=x7", true, "a", "b", 0, -1, -1},
        {"comic:a/b?page=4294967296", true, "a", "b", 0xFFFFFFFFu, -1, -1},
        {"comic:a/b?page=4294967295", true, "a", "b", 0xFFFFFFFFu, -1, -1},
        {"comic:a/b?page=1?page=2", true, "a", "b", 2, -1, -1},
        {"comic:a/b?page?anim=6", true, "a", "b", 0, 6, -1},
        {"comic:a/b?frame", true, "a", "b", 0, -1, -1},
        {"comic:a/b?anim=-2?frame=8", true, "a", "b", 0, -2, 8},
    };
    for (const LaunchCase& c : cases) {
        SCOPED_TRACE(c.text);
        CodedStringParser parser;
        // Starts as a non-null dummy so that the null check below proves a failed parse clears the
        // pointer; it must not be dereferenced before a parse succeeds.
        CodedStringParser::LaunchParams* params =
            reinterpret_cast<CodedStringParser::LaunchParams*>(1);
        ASSERT_EQ(parser.ParseLaunchData(c.text, params), c.parses);
        if (!c.parses) {
            EXPECT_EQ(params, nullptr);
            continue;
        }
        ASSERT_NE(params, nullptr);
        EXPECT_STREQ(params->outerArchive, c.outer);
        EXPECT_STREQ(params->binaryName, c.binary);
        EXPECT_EQ(params->innerArchive, nullptr);
        EXPECT_EQ(params->page, c.page);
        EXPECT_EQ(params->anim, c.anim);
        EXPECT_EQ(params->frame, c.frame);
    }
}

TEST(LaunchDataTest, ALongTextIsCutToItsFirst79Characters) {
    std::string text = "comic:a/" + std::string(92, 'n');  // 100 characters
    CodedStringParser parser;
    CodedStringParser::LaunchParams* params = nullptr;
    ASSERT_TRUE(parser.ParseLaunchData(text.c_str(), params));
    // The prefix, the archive and the slash take 8 of the 79 characters, which leaves 71 for the
    // name.
    EXPECT_EQ(std::string(params->binaryName), std::string(79 - 8, 'n'));
    // A parameter past the cut is lost.
    std::string cutParam = "comic:a/" + std::string(64, 'n') + "?page=123";
    ASSERT_TRUE(parser.ParseLaunchData(cutParam.c_str(), params));
    // The text before the number is 8 + 64 + 6 = 78 characters long, so only the 1 of 123 fits,
    // and the shortened number still parses.
    EXPECT_EQ(params->page, 1u);
}

TEST(LaunchDataTest, ANullTextFailsAndAReparseClearsTheValues) {
    CodedStringParser parser;
    CodedStringParser::LaunchParams* params = nullptr;
    EXPECT_FALSE(parser.ParseLaunchData(nullptr, params));
    ASSERT_TRUE(parser.ParseLaunchData("comic:a/b?page=4?anim=5", params));
    // The same parser is used again on a text without parameters: page 4 and anim 5 of the
    // previous text must give way to the defaults.
    ASSERT_TRUE(parser.ParseLaunchData("manga:c/d", params));
    EXPECT_EQ(params->page, 0u);
    EXPECT_EQ(params->anim, -1);
    EXPECT_STREQ(params->binaryName, "d");
}

}  // namespace
