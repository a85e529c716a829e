/*
 * Checks date formatting by percent codes, cutting at the buffer size, date arithmetic and the
 * clock readings. The stored date, time and combined formats are static state shared by all
 * DateTime values, so the fixture clears them after each test.
 */
#include "misc/datetime/datetime.h"

#include <gtest/gtest.h>

namespace {

using quv::datetime::DateTime;

class DateTimeFormat : public ::testing::Test {
protected:
    void TearDown() override {
        DateTime::SetDateFormat(nullptr);
        DateTime::SetTimeFormat(nullptr);
        DateTime::SetDateTimeFormat(nullptr);
    }
    static std::u16string Text(const DateTime& value, const char16_t* format,
                               unsigned int size = 64) {
        // The size passed must not exceed these 64 characters. Format returns the count without
        // the terminator, which is then looked up at that index; a size of 0 writes no terminator,
        // so that case calls Format directly.
        char16_t buffer[64];
        unsigned int count = value.Format(buffer, size, format);
        EXPECT_EQ(buffer[count], u'\0');
        return std::u16string(buffer, count);
    }
};

DateTime At(uint16_t hour, uint16_t minute) {
    return DateTime(2024, 3, 7, hour, minute, 9, 0);
}

TEST_F(DateTimeFormat, Codes) {
    struct Case {
        DateTime value;
        const char16_t* format;
        const char16_t* text;
    } cases[] = {
        {At(13, 5), u"%I:%M %p", u"1:05 PM"},
        {At(0, 30), u"%I:%M %p", u"12:30 AM"},
        {At(12, 0), u"%I %p", u"12 PM"},
        {At(11, 59), u"%I %p", u"11 AM"},
        {At(9, 4), u"%H:%M:%S", u"9:04:09"},
        {DateTime(2005, 3, 7, 0, 0, 0, 0), u"%Y/%m/%d %y", u"2005/3/7 05"},
        {At(1, 1), u"100%% %Q!", u"100% !"},
        {At(1, 1), u"end %", u"end "},
    };
    // Hours, months and days print without padding, minutes and seconds with two digits: 13:05
    // becomes 1:05 PM and hour 0 becomes 12 AM. A doubled percent prints one, while an unknown
    // code or a lone percent at the end prints nothing.
    for (auto const& c : cases) EXPECT_EQ(Text(c.value, c.format), c.text);
}

TEST_F(DateTimeFormat, StoredFormats) {
    DateTime::SetDateFormat(u"%Y/%m/%d");
    DateTime::SetTimeFormat(u"%H:%M");
    DateTime::SetDateTimeFormat(u"%x  %X");
    EXPECT_EQ(Text(At(8, 15), u"%c"), u"2024/3/7  8:15");
    DateTime::SetTimeFormat(u"");
    EXPECT_EQ(Text(At(8, 15), u"[%X]"), u"[]");
}

TEST_F(DateTimeFormat, SelfReferenceStops) {
    DateTime::SetDateFormat(u"d%x");
    DateTime::SetTimeFormat(u"t%c");
    DateTime::SetDateTimeFormat(u"<%X|%x>");
    // The stored format is d%x, so %x meets itself while it is still being expanded; the inner one
    // yields nothing and only the d remains.
    EXPECT_EQ(Text(At(1, 1), u"%x"), u"d");
    // %c -> %X -> %c stops at the second %c.
    EXPECT_EQ(Text(At(1, 1), u"%c"), u"<t|d>");
}

TEST_F(DateTimeFormat, CutsAtTheBufferSize) {
    DateTime year(2024, 1, 1, 0, 0, 0, 0);
    // The size counts the terminator, so 4 leaves room for three characters, and a number may be
    // cut between its digits: 2024 becomes 202.
    EXPECT_EQ(Text(year, u"%Y", 4), u"202");
    EXPECT_EQ(Text(year, u"ab%Y", 4), u"ab2");
    EXPECT_EQ(Text(year, u"abcdef", 4), u"abc");
    EXPECT_EQ(Text(At(13, 0), u"x%p", 3), u"xP");
    DateTime::SetDateFormat(u"%Y-%m-%d");
    EXPECT_EQ(Text(year, u"%x", 6), u"2024-");
    char16_t untouched = u'?';
    EXPECT_EQ(year.Format(&untouched, 0, u"%Y"), 0u);
    EXPECT_EQ(untouched, u'?');
}

TEST(DateTimeArithmetic, AddAndCompare) {
    // The right operand acts as a duration, with its fields added to the left one; 2024 is a leap
    // year, so the day after the 28th is the 29th.
    DateTime leap = DateTime(2024, 2, 28, 0, 0, 0, 0) + DateTime(0, 0, 1, 0, 0, 0, 0);
    EXPECT_EQ(leap.year, 2024);
    EXPECT_EQ(leap.month, 2);
    EXPECT_EQ(leap.day, 29);
    // One microsecond carries through every field up to the year.
    DateTime carried = DateTime(2023, 12, 31, 23, 59, 59, 999999) + DateTime(0, 0, 0, 0, 0, 0, 1);
    EXPECT_EQ(carried.year, 2024);
    EXPECT_EQ(carried.month, 1);
    EXPECT_EQ(carried.day, 1);
    EXPECT_EQ(carried.hour, 0);
    EXPECT_EQ(carried.microsecond, 0u);
    // A year and a month after 31 January 2024 would be 31 February 2025, so the day is held to
    // 28. The time adds separately: 6:00 plus 2:30 gives 8:30.
    DateTime moved = DateTime(2024, 1, 31, 6, 0, 0, 0) + DateTime(1, 1, 0, 2, 30, 0, 0);
    EXPECT_EQ(moved.year, 2025);
    EXPECT_EQ(moved.month, 2);
    EXPECT_EQ(moved.day, 28);
    EXPECT_EQ(moved.hour, 8);
    EXPECT_EQ(moved.minute, 30);

    EXPECT_TRUE(DateTime(2024, 1, 1, 0, 0, 0, 0) < DateTime(2024, 1, 1, 0, 0, 0, 1));
    EXPECT_FALSE(DateTime(2024, 1, 2, 0, 0, 0, 0) < DateTime(2024, 1, 1, 23, 0, 0, 0));
    // A value the clock rejects is left as it is by addition.
    DateTime invalid(2024, 13, 1, 0, 0, 0, 0);
    EXPECT_EQ((invalid + DateTime(0, 0, 1, 0, 0, 0, 0)).month, 13);
}

TEST(DateTimeClock, ReadingsAreCalendarValues) {
    for (DateTime now : {DateTime::UTC(), DateTime::Now(), DateTime::NetworkUTC()}) {
        EXPECT_GE(now.year, 2020);
        EXPECT_GE(now.month, 1);
        EXPECT_LE(now.month, 12);
        EXPECT_GE(now.day, 1);
        EXPECT_LE(now.hour, 23);
    }
    // Declarators initialise from left to right, so utc is read first; the minute added below
    // leaves slack for a clock that steps back a little.
    DateTime utc = DateTime::UTC(), network = DateTime::NetworkUTC();
    // Both read the same UTC clock, the network one a moment later.
    EXPECT_FALSE(network + DateTime(0, 0, 0, 0, 1, 0, 0) < utc);
}

}  // namespace
