#include "common/utf_conversion.h"

#include <gtest/gtest.h>

namespace {

using quv::common::Utf16ToUtf8;
using quv::common::Utf8ToUtf16;

TEST(UtfConversion, WholeTexts) {
    quv::wstring wide;
    EXPECT_EQ(Utf8ToUtf16("\xC3\xA9t\xC3\xA9", &wide), 3);
    EXPECT_EQ(wide, u"\u00E9t\u00E9");
    EXPECT_EQ(Utf8ToUtf16(quv::string("\xF0\x9F\x98\x80"), &wide), 2);
    EXPECT_EQ(wide, u"\U0001F600");
    quv::string narrow;
    EXPECT_EQ(Utf16ToUtf8(wide, &narrow), 4);
    EXPECT_EQ(narrow, "\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16ToUtf8(u"abc", &narrow), 3);
    EXPECT_EQ(narrow, "abc");
}

TEST(UtfConversion, DestinationIsResized) {
    quv::wstring wide = u"a much longer previous text";
    EXPECT_EQ(Utf8ToUtf16("hi", &wide), 2);
    EXPECT_EQ(wide, u"hi");
    EXPECT_EQ(Utf8ToUtf16("", &wide), 0);
    EXPECT_TRUE(wide.empty());
    quv::string narrow = "previous";
    // Malformed input converts nothing and empties the destination.
    EXPECT_EQ(Utf16ToUtf8(u"a\xD800", &narrow), 0);
    EXPECT_TRUE(narrow.empty());
    wide = u"kept";
    EXPECT_EQ(Utf8ToUtf16("bad \xC3", &wide), 0);
    EXPECT_TRUE(wide.empty());
}

TEST(UtfConversion, NullArguments) {
    quv::wstring wide = u"unchanged";
    EXPECT_EQ(Utf8ToUtf16(static_cast<const char*>(nullptr), &wide), -1);
    EXPECT_EQ(wide, u"unchanged");
    EXPECT_EQ(Utf8ToUtf16("x", nullptr), -1);
    EXPECT_EQ(Utf16ToUtf8(static_cast<const char16_t*>(nullptr), nullptr), -1);
}

}  // namespace
