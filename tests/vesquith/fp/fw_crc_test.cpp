// CRCs of the framework base and of the CRC class, name keys, StringUtils.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "Fp/CRC.h"
#include "Fp/FwCrc.h"
#include "Fp/StringUtils.h"

namespace {

// With no bytes the 16-bit form returns its start value unchanged, 0x1D0F, while the 32-bit form
// returns 0. Null and empty text give the same 32-bit answer, so a caller cannot tell them apart
// by the CRC.
TEST(FwCrcTest, CheckValuesAndTables) {
    EXPECT_EQ(crctab[1], 0x1021);
    EXPECT_EQ(crctab32[1], 0x77073096u);
    EXPECT_EQ(FwCrc16("123456789", 9), 0xE5CC);
    EXPECT_EQ(FwCrc16("", 0), 0x1D0F);
    EXPECT_EQ(FwCrc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(FwCrc32("", 0), 0u);
    EXPECT_EQ(FwCrc32String("abc"), 0x352441C2u);
    EXPECT_EQ(FwCrc32String(nullptr), 0u);
    EXPECT_EQ(FwCrc32String(""), 0u);
}

// Offsets 0 to 7 start the scan at each position within an eight-byte word. Lengths grow by 7,
// which shares no factor with 8, so the lengths 0, 7, 14 and so on leave each possible remainder
// after whole eight-byte steps. The fixed seed gives the same bytes on each run.
TEST(FwCrcTest, EightByteStepsAgreeWithZlibAtEveryLengthAndOffset) {
    std::vector<unsigned char> data(300);
    std::mt19937 random(7);
    for (auto& byte : data) byte = static_cast<unsigned char>(random());
    for (unsigned offset = 0; offset < 8; ++offset)
        for (unsigned length = 0; length + offset <= data.size(); length += 7) {
            const unsigned long expected = crc32(0, data.data() + offset, length);
            ASSERT_EQ(FwCrc32(data.data() + offset, length), expected) << offset << " " << length;
            ASSERT_EQ(CRC::Compute32(data.data() + offset, length), expected);
        }
}

// A key is the bitwise inverse of the CRC: "abc" has the CRC 0x352441C2, and its inverse is
// 0xCADBBE3D. Null and empty text have the CRC 0, so both become 0xFFFFFFFF.
TEST(FwCrcTest, KeysAreTheInvertedCrcOrderedUnsignedAndCaseSensitive) {
    EXPECT_EQ(FwHashedString("abc").GetHash(), 0xCADBBE3Du);
    EXPECT_EQ(FwHashedString(nullptr).GetHash(), 0xFFFFFFFFu);
    EXPECT_EQ(FwHashedString("").GetHash(), 0xFFFFFFFFu);
    EXPECT_NE(FwHashedString("Name"), FwHashedString("name"));
    EXPECT_EQ(~CRC::Compute32("gadget"), FwHashedString("gadget").GetHash());
    // 0xCADBBE3D has its top bit set. Compared as signed it would be negative and come first;
    // compared as unsigned, 0x352441C2 comes first and the map begins with 1.
    std::map<FwHashedString, int> keys;
    keys[FwHashedString::FromKey(0xCADBBE3Du)] = 2;
    keys[FwHashedString::FromKey(0x352441C2u)] = 1;
    EXPECT_EQ(keys.begin()->second, 1);
}

// The results for no input expose the start values: 0 for the form with a length, 0xFFFF for the
// form that reads up to the terminator. The casts on nullptr select the overload.
TEST(CrcClassTest, SixteenBitFormsDifferOnlyInTheirStartValue) {
    EXPECT_EQ(CRC::Compute16("abc", 3), 0x1EE4);
    EXPECT_EQ(CRC::Compute16("abc"), 0xD278);
    EXPECT_EQ(CRC::Compute16(static_cast<const char*>(nullptr)), 0xFFFF);
    EXPECT_EQ(CRC::Compute16("", 0u), 0);
    EXPECT_EQ(CRC::Compute32(static_cast<const char*>(nullptr)), 0u);
    EXPECT_EQ(CRC::Compute32(""), 0u);
}

// Both trims get the same buffer as source and destination, so the text is copied in afresh before
// each edit. Only spaces are trimmed: the leading tab of "\tx " survives. The bytes of the UTF-8
// capital 0xC3 0x89 pass through StrLower unchanged.
TEST(StringUtilsTest, EditsInPlace) {
    struct Row {
        const char* input;
        const char* lower;
        const char* left;
        const char* right;
    } rows[] = {
        {"  Ab C  ", "  ab c  ", "Ab C  ", "  Ab C"},
        {"   ", "   ", "", ""},
        {"\xC3\x89t\xC3\xA9", "\xC3\x89t\xC3\xA9", "\xC3\x89t\xC3\xA9", "\xC3\x89t\xC3\xA9"},
        {"\tx ", "\tx ", "\tx ", "\tx"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        char text[32];
        std::strcpy(text, row.input);
        StringUtils::StrLower(text);
        EXPECT_STREQ(text, row.lower);
        std::strcpy(text, row.input);
        StringUtils::LTrim(text, text);
        EXPECT_STREQ(text, row.left);
        std::strcpy(text, row.input);
        StringUtils::RTrim(text, text);
        EXPECT_STREQ(text, row.right);
    }
    char path[] = "a\\b\\c";
    StringUtils::CharReplace(path, '\\', '/');
    EXPECT_STREQ(path, "a/b/c");
    char small[3];
    // The size includes the terminator, so size 3 keeps "ab" and reports the cut. With size 0 an
    // empty source still counts as copied, unlike in FwStrCpy, which answers false there.
    EXPECT_FALSE(StringUtils::StrCopy(small, "abc", 3));
    EXPECT_STREQ(small, "ab");
    EXPECT_TRUE(StringUtils::StrCopy(small, "", 0));
    EXPECT_FALSE(StringUtils::StrCopy(small, "a", 0));
}

}  // namespace
