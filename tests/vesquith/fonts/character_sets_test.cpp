// The character lists kivfont takes: code-point ranges and the named sets of common
// ideographs, as the UI archive's fonts name them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "font_builder.h"

namespace {

bool Has(std::vector<uint32_t> const& set, uint32_t codePoint) {
    return std::find(set.begin(), set.end(), codePoint) != set.end();
}

TEST(CharacterSetsTest, RangesAndNamedSetsOfCommonIdeographs) {
    struct Case {
        const char* text;
        size_t count;
        std::vector<uint32_t> members, outsiders;
    };
    const Case cases[] = {
        {"0,32-126", 96, {0, ' ', '~'}, {31, 127}},
        {"160-255,8364", 97, {0xA0, 0xFF, 0x20AC}, {0x100}},
        // 東京 日本語 漢字 国 are common kanji; 亜 opens the set and 腕 closes it; 丼 is of the
        // second level, 们 simplified Chinese only.
        {"kanji",
         2965,
         {0x6771, 0x4EAC, 0x65E5, 0x672C, 0x8A9E, 0x6F22, 0x5B57, 0x4E9C, 0x8155, 0x56FD},
         {0x4E3C, 0x4EEC, 0x3042}},
        {"12352-12447,kanji", 96 + 2965, {0x3042, 0x6771}, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<uint32_t> set;
        ASSERT_TRUE(kivfont::ParseRanges(c.text, &set));
        EXPECT_EQ(set.size(), c.count);
        for (uint32_t member : c.members) EXPECT_TRUE(Has(set, member)) << std::hex << member;
        for (uint32_t outsider : c.outsiders)
            EXPECT_FALSE(Has(set, outsider)) << std::hex << outsider;
    }
    for (const char* bad : {"", "kanjis", "hanzi", "32-", "126-32", "32,hiragana", "0x110000"}) {
        SCOPED_TRACE(bad);
        std::vector<uint32_t> set;
        EXPECT_FALSE(kivfont::ParseRanges(bad, &set));
    }
}

}  // namespace
