// Bounded string helpers, the assertion report and the print handler.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <string>

#include "Fp/FwBaseAssert.h"
#include "Fp/FwString.h"

namespace {

// The size counts the terminator: "abc" fits in 4, while "abcd" is cut to "abc" and reported as
// not fitting. The result is what the buffer holds in both cases, so a cut text is still
// terminated.
struct BoundedRow {
    const char* source;
    unsigned size;
    bool fits;
    const char* result;
};

TEST(FwStringTest, CopyAndFormatAtSizeOneExactAndOneOver) {
    const BoundedRow rows[] = {
        {"", 1, true, ""},         {"a", 1, false, ""},   {"abc", 4, true, "abc"},
        {"abcd", 4, false, "abc"}, {"ab", 8, true, "ab"},
    };
    for (const BoundedRow& row : rows) {
        SCOPED_TRACE(std::string(row.source) + " size " + std::to_string(row.size));
        char copy[16];
        // The guard fill makes a write past the size visible. The largest size is 8 and the buffer
        // has 16 bytes, so the guard byte at index size exists.
        std::memset(copy, 'x', sizeof copy);
        EXPECT_EQ(FwStrCpy(copy, row.source, row.size), row.fits);
        EXPECT_STREQ(copy, row.result);
        EXPECT_EQ(copy[row.size], 'x');  // nothing past size bytes
        char formatted[16];
        std::memset(formatted, 'x', sizeof formatted);
        EXPECT_EQ(FwStrFormat(formatted, row.size, "%s", row.source), row.fits);
        EXPECT_STREQ(formatted, row.result);
        EXPECT_EQ(formatted[row.size], 'x');
    }
}

TEST(FwStringTest, AppendStopsAtTheBufferAndRefusesAnUnterminatedDestination) {
    // The size is that of the whole buffer, not the room left: "ab" plus "cd" in 4 bytes gives
    // "abc" and false. Appending nothing to a full buffer still fits.
    struct Row {
        const char* start;
        const char* source;
        unsigned size;
        bool fits;
        const char* result;
    } rows[] = {
        {"abc", "", 4, true, "abc"},   {"abc", "d", 4, false, "abc"}, {"ab", "c", 4, true, "abc"},
        {"ab", "cd", 4, false, "abc"}, {"", "xyz", 8, true, "xyz"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.start) + "+" + row.source);
        char buffer[16];
        std::memset(buffer, 'x', sizeof buffer);
        std::strcpy(buffer, row.start);
        EXPECT_EQ(FwStrCat(buffer, row.source, row.size), row.fits);
        EXPECT_STREQ(buffer, row.result);
    }
    // Four characters fill the array and leave no terminator, so there is no end to append to
    // within the size. The call must answer false and leave the bytes alone; memcmp checks them
    // because the array is not a C string.
    char full[4] = {'a', 'b', 'c', 'd'};
    EXPECT_FALSE(FwStrCat(full, "e", 4));
    EXPECT_EQ(std::memcmp(full, "abcd", 4), 0);
}

// With size 0 there is no room even for a terminator, so empty text does not fit either.
TEST(FwStringTest, SizeZeroWritesNothingAndAnswersFalse) {
    char byte = 'x';
    EXPECT_FALSE(FwStrCpy(&byte, "", 0));
    EXPECT_FALSE(FwStrCat(&byte, "", 0));
    EXPECT_FALSE(FwStrFormat(&byte, 0, "%s", ""));
    EXPECT_EQ(byte, 'x');
}

TEST(FwStringTest, ReplaceChangesEveryOccurrence) {
    char text[] = "a/b/c/";
    FwStrReplace(text, '/', '\\');
    EXPECT_STREQ(text, "a\\b\\c\\");
}

// Capture adds to this string instead of replacing it, so a report printed in several calls is
// compared as a whole. Tests clear it before each report.
std::string g_printed;
int Capture(const char* format, va_list arguments) {
    char text[1024];
    int n = vsnprintf(text, sizeof text, format, arguments);
    g_printed += text;
    return n;
}

// The print handler is a static pointer, so it is set back at the end; otherwise later tests would
// keep printing into g_printed. A null message leaves out the second line, and the result true
// asks for the break.
TEST(FwBaseAssertTest, DefaultHandlerPrintsOneLineOrTwoAndAsksForTheBreak) {
    FwBasePrintfCtrl::ms_pHandler = Capture;
    g_printed.clear();
    EXPECT_TRUE(FwBaseAssertCtrl::DefaultHandler("(x == 0)", nullptr, "a.cpp", 12));
    EXPECT_EQ(g_printed, "Assertion failed: (x == 0), file a.cpp, line 12\n");
    g_printed.clear();
    // The formatted message is passed on as a plain pointer, and the handler adds the line break
    // after it.
    EXPECT_TRUE(FwBaseAssertCtrl::DefaultHandler(
        "(x == 0)", FwBaseAssertCtrl::BuildConditionMsg("x is %d", 7), "a.cpp", 12));
    EXPECT_EQ(g_printed, "Assertion failed: (x == 0), file a.cpp, line 12\nx is 7\n");
    FwBasePrintfCtrl::ms_pHandler = FwBasePrintfCtrl::DefaultHandler;
}

// 511 characters and the terminator make 512 bytes; the rest of the 600 is dropped without an
// error.
TEST(FwBaseAssertTest, ConditionMessageIsCutTo511Characters) {
    std::string longText(600, 'm');
    const char* message = FwBaseAssertCtrl::BuildConditionMsg("%s", longText.c_str());
    EXPECT_EQ(std::strlen(message), 511u);
}

}  // namespace
