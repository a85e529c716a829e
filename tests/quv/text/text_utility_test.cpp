// Text records' defaults, rectangle intersection and the picture cache's text key.
#include <gtest/gtest.h>

#include "graphics/text/text_layout.h"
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
    quv::graph::TextLayout::LineInfo line(quv::math::v2(3, 4));
    EXPECT_TRUE(line.m_frame == quv::math::v4(3, 4, 0, 0));
    line.m_itemInfos.push_back(new quv::graph::TextLayout::LineInfo::ItemInfo);
    EXPECT_EQ(line.m_itemInfos[0]->pGraphItem, nullptr);
}

TEST(TextLineTest, ItemsGrowTheFrameAndTheLineCopyCountsEveryCharacter) {
    using Line = quv::graph::TextLayout::LineInfo;
    quv::graph::TextLayout::CharInfo chars[8];
    for (int i = 0; i < 8; ++i) chars[i].x = 10.0f * float(i);
    Line line(quv::math::v2(5, 7));
    const quv::common::SharedPtr<quv::graph::TextStyle> style;
    // Characters 1 and 2, then 3 to 5 (the last of them the line's break).
    ASSERT_EQ(line.AddItemInfo(quv::math::v2(25, 12), 1, 26, 9, 26, 12, 1, 2, style, false, chars),
              0);
    ASSERT_EQ(line.AddItemInfo(quv::math::v2(30, 16), 0, 30, 11, 30, 16, 3, 3, style, true, chars),
              0);
    EXPECT_TRUE(line.m_frame == quv::math::v4(5, 7, 60, 16));  // x of 3 + its width
    EXPECT_EQ(line.m_ascender, 11.0f);
    EXPECT_EQ(line.m_itemInfos[1]->flag, Line::ItemInfo::ItemInfoFlag_Emoji);
    quv::graph::TextLayoutLineInfo copy;
    ASSERT_EQ(line.GetLineInfo(copy), 0);
    EXPECT_EQ(copy.kiv_quv_index, 1u);
    EXPECT_EQ(copy.len, 5u);  // the break counts here; the layout's query leaves it out
    EXPECT_TRUE(copy.frame == line.m_frame);
    // A narrower last item: the frame follows once it is made again from the items.
    line.m_itemInfos[1]->width = 5;
    line.m_itemInfos[1]->height = 4;
    line.UpdateFrame(chars);
    EXPECT_TRUE(line.m_frame == quv::math::v4(5, 7, 35, 12));
    EXPECT_EQ(line.m_ascender, 11.0f);
    ASSERT_EQ(line.SetFrame(quv::math::v4(1, 2, 3, 4)), 0);
    quv::math::v4 frame;
    ASSERT_EQ(line.GetFrame(frame), 0);
    EXPECT_TRUE(frame == quv::math::v4(1, 2, 3, 4));
}

}  // namespace
