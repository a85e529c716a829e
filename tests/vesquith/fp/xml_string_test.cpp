// XML number, float, boolean and array conversions.
#include <gtest/gtest.h>

#include <string>

#include "Fp/FpXml/FpXmlString.h"

namespace {

TEST(XmlStringTest, IntegersInEveryBaseAndRange) {
    // The consumed count includes whitespace, sign and prefix. Base prefixes are lower case: 0X1F
    // reads as 0 and stops at the X. A digit outside the base also stops the reading, so 0o78
    // gives 7 after three characters.
    struct Row {
        const char* text;
        bool u8ok, s8ok, u32ok, s32ok;
        long long value;  // of the 64-bit signed conversion, and of the others when they succeed
        int consumed;
    } rows[] = {
        {"0x1F", true, true, true, true, 31, 4},
        {"0d31", true, true, true, true, 31, 4},
        {"0o37", true, true, true, true, 31, 4},
        {"0b11111", true, true, true, true, 31, 7},
        {"0X1F", true, true, true, true, 0, 1},
        {"12a", true, true, true, true, 12, 2},
        {"0o78", true, true, true, true, 7, 3},
        {"0", true, true, true, true, 0, 1},
        {"+7", true, true, true, true, 7, 2},
        {"  9", true, true, true, true, 9, 3},
        {"-5", false, true, false, true, -5, 2},
        {"256", false, false, true, true, 256, 3},
        {"-129", false, false, false, true, -129, 4},
        {"2147483648", false, false, true, false, 2147483648LL, 10},
        {"-2147483648", false, false, false, true, -2147483648LL, 11},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        bool ok;
        const char* after;
        EXPECT_EQ(FpXmlString::AsciiToS64(row.text, nullptr, &ok, &after), row.value);
        EXPECT_TRUE(ok);
        EXPECT_EQ(after - row.text, row.consumed);
        unsigned char u8 = FpXmlString::AsciiToU8(row.text, nullptr, &ok, &after);
        EXPECT_EQ(ok, row.u8ok);
        if (ok) {
            EXPECT_EQ(u8, row.value);
        } else {
            // A value outside the range of the type fails instead of being cut to its low bits,
            // and the end pointer goes back to the start, as if nothing had been read.
            EXPECT_EQ(after, row.text);
        }
        FpXmlString::AsciiToS8(row.text, nullptr, &ok);
        EXPECT_EQ(ok, row.s8ok);
        unsigned u32 = FpXmlString::AsciiToU32(row.text, nullptr, &ok);
        EXPECT_EQ(ok, row.u32ok);
        if (ok) {
            EXPECT_EQ(u32, (unsigned long long)row.value);
        }
        int s32 = FpXmlString::AsciiToS32(row.text, nullptr, &ok);
        EXPECT_EQ(ok, row.s32ok);
        if (ok) {
            EXPECT_EQ(s32, row.value);
        }
    }
}

TEST(XmlStringTest, FailuresAndWrapping) {
    // Whitespace, a sign or a prefix without a digit behind it is no number; 0x doesn't fall back
    // to its leading 0. The end pointer returns to the start of the text.
    for (const char* text : {"", "   ", "0x", "x", "-", "+"}) {
        SCOPED_TRACE(text);
        bool ok = true;
        const char* after = nullptr;
        EXPECT_EQ(FpXmlString::AsciiToU32(text, nullptr, &ok, &after), 0u);
        EXPECT_FALSE(ok);
        EXPECT_EQ(after, text);
    }
    bool ok;
    // Unlike 256 in 8 bits, a number too large for 32 unsigned bits wraps and still succeeds: 2 to
    // the power 32 gives 0. In 64 bits, 2 to the power 64 plus 1 gives 1.
    EXPECT_EQ(FpXmlString::AsciiToU32("4294967296", nullptr, &ok), 0u);
    EXPECT_TRUE(ok);
    EXPECT_EQ(FpXmlString::AsciiToU64("18446744073709551617", nullptr, &ok), 1u);
    // The comma operator runs the conversion first and then yields the ok it stored.
    EXPECT_FALSE((FpXmlString::AsciiToU32(nullptr, nullptr, &ok), ok));
    const char digits[] = "12345";
    const char* after;
    EXPECT_EQ(FpXmlString::AsciiToU32(digits, digits + 2, &ok, &after), 12u);  // stops at the end
    EXPECT_EQ(after, digits + 2);
}

TEST(XmlStringTest, Floats) {
    // A digit is needed before the point but not behind it, an e without digits adds nothing, and
    // a trailing f is tolerated. The powers of ten pass at 1e-36 and 1e38 and fail one step beyond
    // either.
    struct Row {
        const char* text;
        bool ok;
        float value;
    } rows[] = {
        {"1.5", true, 1.5f},
        {"1.05", true, 1.05f},
        {"2.5e3", true, 2500.0f},
        {"25e2f", true, 2500.0f},
        {"-0.25", true, -0.25f},
        {".5", false, 0},
        {"5.", true, 5.0f},
        {"1e39", false, 0},
        {"1e-37", false, 0},
        {"1e38", true, 1e38f},
        {"1e-36", true, 1e-36f},
        {"-3", true, -3.0f},
        {"12e", true, 12.0f},
        {"0x10", true, 16.0f},
        {"1.00000000000000000000000000000000000000000001", true, 1.0f},
        {"99999999999999999.99999999999999999999", true, 1e17f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        bool ok;
        float value = FpXmlString::AsciiToFloat(row.text, nullptr, &ok);
        EXPECT_EQ(ok, row.ok);
        // The tolerance is relative, so a failed row with value 0 must give exactly 0.
        EXPECT_NEAR(value, row.value, std::abs(row.value) * 1e-6f);
    }
}

TEST(XmlStringTest, Booleans) {
    // Only lower-case words and the digits 0 and 1 count. A word is matched as a prefix, so
    // trueish is true. A failure gives false.
    struct Row {
        const char* text;
        bool ok, value;
    } rows[] = {{"true", true, true}, {"false", true, false}, {"0", true, false},
                {"1", true, true},    {" true", true, true},  {"True", false, false},
                {"2", false, false},  {"yes", false, false},  {"trueish", true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        bool ok;
        EXPECT_EQ(FpXmlString::AsciiToBool(row.text, nullptr, &ok), row.value);
        EXPECT_EQ(ok, row.ok);
    }
}

TEST(XmlStringTest, Arrays) {
    // Separator 0 splits at whitespace. A separator that doesn't match ends the list after the
    // first number. Behind the last comma of "1,2," the third conversion fails: it isn't counted,
    // but its slot gets 0.
    struct Row {
        const char* text;
        int count;
        char separator;
        int converted;
        int third;
    } rows[] = {
        {"1, 2, 3", 3, ',', 3, 3}, {"1 ,2,3", 4, ',', 3, 3}, {"1, 2, 3", 3, ';', 1, -1},
        {"1,2,", 3, ',', 2, 0},    {"1 2\t3", 3, 0, 3, 3},   {"1 2 3", 3, ' ', 3, 3},
        {"", 3, ',', 0, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // -1 marks slots that must stay untouched; the fourth does so even with a count of 4, as
        // that text has only three numbers.
        int values[4] = {-1, -1, -1, -1};
        EXPECT_EQ(FpXmlString::AsciiToArray(values, row.text, row.count, row.separator),
                  row.converted);
        EXPECT_EQ(values[2], row.third);
        EXPECT_EQ(values[3], -1);
    }
    int value;
    EXPECT_EQ(FpXmlString::AsciiToArray(&value, "1", 0, ','), 0);
    EXPECT_EQ(FpXmlString::AsciiToArray(&value, nullptr, 1, ','), 0);
    bool flags[2];
    EXPECT_EQ(FpXmlString::AsciiToArray(flags, "true,0", 2, ','), 2);
    EXPECT_FALSE(flags[1]);
}

}  // namespace
