// Text records' defaults, rectangle intersection and the picture cache's text key.
#include <gtest/gtest.h>

#include "graphics/text/text_records.h"
#include "graphics/text/text_utility.h"

namespace {

using quv::graph::TextUtility;
using quv::math::v4;

TEST(TextUtilityTest, IntersectRectClampsEmptyOverlaps) {
    struct Case {
        const char* name;
        v4 a, b, expected;
    } cases[] = {
        {"overlap", v4(0, 0, 10, 10), v4(5, 2, 10, 4), v4(5, 2, 5, 4)},
        {"itself", v4(1, 2, 3, 4), v4(1, 2, 3, 4), v4(1, 2, 3, 4)},
        {"apart", v4(0, 0, 2, 2), v4(5, 5, 1, 1), v4(5, 5, 0, 0)},
        {"touching edges", v4(0, 0, 2, 2), v4(2, 0, 2, 2), v4(2, 0, 0, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        v4 out;
        EXPECT_EQ(TextUtility::IntersectRect(c.a, c.b, out), 0);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(out.mVec[i], c.expected.mVec[i]) << i;
    }
}

TEST(TextUtilityTest, HashValueTakesFourDigestBytesOfTheUnits) {
    // Digest bytes 0, 5, 10 and 15 of SHA-1 over the bytes 61 00 62 00.
    uint32_t key = TextUtility::GetHashValue(u"ab", 2);
    EXPECT_EQ(key, 0x9c17255bu);
    EXPECT_EQ(key, TextUtility::GetHashValue(u"ab", 2));
    EXPECT_NE(key, TextUtility::GetHashValue(u"ba", 2));
    EXPECT_NE(key, TextUtility::GetHashValue(u"\u0161b", 2));  // differs in the high byte only
    EXPECT_NE(TextUtility::GetHashValue(u"", 0), key);
}

TEST(TextRecordsTest, NewRecordsStartEmpty) {
    quv::graph::FontInfo info;
    EXPECT_EQ(info.height, 0.0f);
    EXPECT_EQ(info.scale, 1.0f);
    quv::graph::TextLayoutCharInfo c;
    EXPECT_EQ(c.x, 0.0f);
    EXPECT_EQ(c.line, 0u);
    quv::graph::TextLayoutLineRecord line;
    line.m_itemInfos.push_back(new quv::graph::TextLayoutLineRecord::ItemInfo);
    EXPECT_EQ(line.m_itemInfos[0]->pGraphItem, nullptr);
}

}  // namespace
