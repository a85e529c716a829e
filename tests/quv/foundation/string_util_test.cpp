#include "common/string_util.h"

#include <gtest/gtest.h>

namespace {

using quv::common::StringUtil;
namespace su = quv::common::string_util;

TEST(StringUtil, FormsAndConversion) {
    StringUtil wide(u"h\u00E9");
    EXPECT_EQ(wide.GetString(), "h\xC3\xA9");
    EXPECT_EQ(wide.GetString(), "h\xC3\xA9");  // converted again, not cached
    EXPECT_EQ(StringUtil("h\xC3\xA9").GetWString(), u"h\u00E9");
    EXPECT_TRUE(StringUtil(static_cast<const char*>(nullptr)).GetString().empty());
    EXPECT_TRUE(StringUtil(static_cast<const char16_t*>(nullptr)).GetWString().empty());
}

TEST(StringUtil, CombinationAndComparison) {
    EXPECT_TRUE(StringUtil("abc") == StringUtil(u"abc"));
    EXPECT_TRUE(StringUtil(u"abc") == StringUtil("abc"));
    EXPECT_FALSE(StringUtil("abc") == StringUtil("abcd"));
    EXPECT_TRUE(StringUtil("abc") != StringUtil("ab"));
    EXPECT_FALSE(StringUtil() == StringUtil());
    EXPECT_FALSE(StringUtil() != StringUtil("x"));

    EXPECT_TRUE((StringUtil() + StringUtil("x")).GetString().empty());
    StringUtil joined = StringUtil(u"ab") + StringUtil("cd");
    EXPECT_EQ(joined.GetWString(), u"abcd");
    EXPECT_EQ(joined.GetString(), "abcd");
    StringUtil text("a");
    text += StringUtil(u"\u00E9");
    EXPECT_EQ(text.GetString(), "a\xC3\xA9");
    StringUtil empty;
    empty += StringUtil("x");
    EXPECT_TRUE(empty.GetString().empty());
}

TEST(StringUtil, FormattedStringIsNeverCut) {
    StringUtil text;
    text.SetFormattedString("%s-%05d", std::string(5000, 'x').c_str(), 42);
    EXPECT_EQ(text.GetString(), std::string(5000, 'x') + "-00042");
    StringUtil wide(u"kept");
    wide.SetFormattedString(u"%d:%s", 7, std::u16string(3000, u'w').c_str());
    EXPECT_EQ(wide.GetWString(), u"7:" + std::u16string(3000, u'w'));
}

TEST(StringUtil, Split) {
    EXPECT_EQ(StringUtil("a,b").Split(',').size(), 2u);
    EXPECT_TRUE(StringUtil(",,,").Split(',').empty());
    auto parts = StringUtil("x::y").Split(quv::string("::"));
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].GetString(), "x");
    EXPECT_EQ(parts[1].GetString(), "y");
    EXPECT_TRUE(StringUtil("a,b").Split(quv::string()).empty());
}

TEST(StringUtilFunctions, Tokenize) {
    struct Case {
        const char* text;
        unsigned pos;
        su::token_list expected;
    } cases[] = {
        {"a,,b,", 0, {"a", "b"}}, {",a", 0, {"a"}}, {"abc,de", 2, {"c", "de"}},
        {"abc", 10, {}},          {"", 0, {}},
    };
    for (auto const& c : cases) {
        su::token_list tokens;
        su::tokenize(tokens, c.text, c.pos, ',');
        EXPECT_EQ(tokens, c.expected) << c.text;
    }
}

TEST(StringUtilFunctions, Mapping) {
    su::token_map map;
    su::mapping(map, "w=640;h=480;fs;=x;w=800;k=", 0, ';', '=');
    su::token_map expected{{"w", "800"}, {"h", "480"}, {"fs", ""}, {"", "x"}, {"k", ""}};
    EXPECT_EQ(map, expected);
}

TEST(StringUtilFunctions, Dissolve) {
    struct Case {
        const char* text;
        su::token_list expected;
    } cases[] = {
        {"ab{cd}ef", {"ab", "{cd}", "ef"}},
        // A leading delimiter is skipped like a run separator.
        {"{a}{b}c", {"a}", "{b}", "c"}},
        {"ab{cd", {"ab", "{cd"}},
        {"x{y}", {"x", "{y}"}},
    };
    for (auto const& c : cases) {
        su::token_list tokens;
        su::dissolve(tokens, c.text, 0, '{', '}');
        EXPECT_EQ(tokens, c.expected) << c.text;
    }
}

TEST(StringUtilFunctions, HexText) {
    const unsigned char bytes[] = {0x41, 0xAB, 0x00, 0xFF};
    EXPECT_EQ(su::ToString(bytes, 4), "41AB00FF");
    EXPECT_EQ(su::ToString(bytes, 0), "");
    EXPECT_EQ(std::string(su::s_hexstr, 4), "0001");
    EXPECT_EQ(su::s_hexstr[512], '\0');
    EXPECT_EQ(std::string(su::s_hexstr + 510), "FF");
}

}  // namespace
