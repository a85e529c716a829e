// The formatting engines: conversions, flags, widths, precisions, truncation and sinks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "std/stdc/kiv_quv_stdio.h"

namespace {

// Formats without the compiler's format check, which knows the standard's conversions and
// not this engine's (%zu prints its letters, %D is %ld).
std::string format(const char* fmt, ...) {
    char buf[256];
    va_list args;
    va_start(args, fmt);
    int n = kiv_quv_vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    // The count leaves out the NUL, so it equals strlen while the output fits in 255 characters
    // and holds no zero character. A test with longer output would fail here, because the count is
    // of the uncut text.
    EXPECT_EQ(n, static_cast<int>(std::strlen(buf))) << fmt;
    return buf;
}

TEST(StdcFormat, IntegerConversions) {
    EXPECT_EQ(format("%d|%i|%u", -12, 34, 56u), "-12|34|56");
    EXPECT_EQ(format("%-6d|", 42), "42    |");
    EXPECT_EQ(format("%6d|", 42), "    42|");
    // Zeros go between the sign and the digits, and the sign takes one of the five places. On the
    // next line the minus flag wins over the zero flag.
    EXPECT_EQ(format("%05d", -42), "-0042");
    EXPECT_EQ(format("%-05d|", 42), "42   |");
    // The minus sign uses up one of the three places of the precision: -5 gets one zero, where 5
    // gets two.
    EXPECT_EQ(format("%.3d", -5), "-05");
    EXPECT_EQ(format("%.3d", 5), "005");
    // With a precision present the zero flag gives way: the precision makes 005 and spaces fill
    // the rest of the width of 8.
    EXPECT_EQ(format("%08.3d", 5), "     005");
    // The value 0 with precision 0 has no digits at all, yet a width still pads: three spaces.
    EXPECT_EQ(format("%.0d|%3.0d|", 0, 0), "|   |");
    // Plus beats space in whichever order the two flags come.
    EXPECT_EQ(format("%+d|% d|%+ d|% +d", 5, 5, 5, 5), "+5| 5|+5|+5");
    EXPECT_EQ(format("%+u|% x", 5u, 5u), "5|5");
    EXPECT_EQ(format("%x|%X|%o", 0xABCDEFu, 0xABCDEFu, 8u), "abcdef|ABCDEF|10");
    EXPECT_EQ(format("%#x|%#X|%#x", 255u, 255u, 0u), "0xff|0XFF|0");
    // The octal prefix is a single leading 0: 8 becomes 010, while 0 stays one digit, even with
    // precision 0.
    EXPECT_EQ(format("%#o|%#o|%#.0o", 8u, 0u, 0u), "010|0|0");
    // The 0x counts toward the precision of 6, so two zeros join ff to make 0x00ff, and four
    // spaces fill the width of 10.
    EXPECT_EQ(format("%#10.6x|", 255u), "    0x00ff|");
    EXPECT_EQ(format("%#06x", 255u), "0x00ff");
    EXPECT_EQ(format("%p", reinterpret_cast<void*>(256)), "100");
    // A negative width taken from an argument means left alignment in its absolute value; a
    // negative precision, on the next line, counts as none given.
    EXPECT_EQ(format("%*d|%*d|", 5, 42, -5, 42), "   42|42   |");
    EXPECT_EQ(format("%.*d|%.*d", 4, 7, -1, 7), "0007|7");
    // The h size cuts the argument to 16 bits: 65537 is 0x10001 and leaves 1.
    EXPECT_EQ(format("%hd|%hu", 65537, -1), "1|65535");
    EXPECT_EQ(format("%ld|%lu", -1L, 4000000000UL), "-1|4000000000");
    EXPECT_EQ(format("%lld|%llx|%Lu", -1LL, 0x123456789abULL, 18446744073709551615ULL),
              "-1|123456789ab|18446744073709551615");
    // The magnitude of INT64_MIN does not fit in a signed 64-bit integer, so the digits cannot
    // come from simply negating the value.
    EXPECT_EQ(format("%lld", INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(format("%D|%U|%O", -5L, 5UL, 8UL), "-5|5|10");
    EXPECT_EQ(format("%d", INT32_MIN), "-2147483648");
}

TEST(StdcFormat, UnknownConversionsPrintLiterally) {
    EXPECT_EQ(format("%zu|%j|%t|%q", 99), "zu|j|t|q");
    // Flags and width before a percent sign are read and dropped: no padding appears.
    EXPECT_EQ(format("%5%|%-3%|"), "%|%|");
    EXPECT_EQ(format("%zu%d", 7), "zu7");  // no argument consumed
    // A format that ends inside a conversion stops there and prints nothing for it.
    EXPECT_EQ(format("ab%"), "ab");
    EXPECT_EQ(format("ab%5"), "ab");
}

TEST(StdcFormat, CharactersAndStrings) {
    EXPECT_EQ(format("%c%c", 'A' + 256, 'b'), "Ab");
    EXPECT_EQ(format("%3c|%-3c|", 'x', 'y'), "  x|y  |");
    EXPECT_EQ(format("%s|%5s|%-5s|", "ab", "ab", "ab"), "ab|   ab|ab   |");
    EXPECT_EQ(format("%.3s|%.0s|", "abcdef", "abc"), "abc||");
    EXPECT_EQ(format("%.10s|", "abc"), "abc|");
    EXPECT_EQ(format("%s", static_cast<const char*>(nullptr)), "(null)");
    // A precision bounds the read: the text need not be terminated.
    const char unterminated[3] = {'x', 'y', 'z'};
    EXPECT_EQ(format("%.3s", unterminated), "xyz");
}

TEST(StdcFormat, FixedPointInSinglePrecision) {
    // The rows fix the habits of the float path. An integer part too large for 32 bits holds at
    // 2147483647, 2.25 at one decimal is cut to 2.2, -0.0 loses its sign, and %e and %g print as
    // %f does.
    struct Case {
        const char* fmt;
        double value;
        const char* want;
    } cases[] = {
        {"%5.2f", 3.14159, " 3.14"},
        {"%.0f", 2.5, "2"},
        {"%#.0f", 2.5, "2."},
        {"%f", 3.0e9, "2147483647.000000"},
        {"%.15f", 0.5, "0.500000000000000"},
        {"%f", 0.1, "0.100000"},
        {"%f", 1234.5, "1234.500000"},
        {"%.3f", 0.999, "0.998"},  // cut, never rounded: 0.999f is 0.99899...
        {"%f", -1.5, "-1.500000"},
        {"%f", -0.0, "0.000000"},
        {"%+f|", 1.0, "+1.000000|"},
        {"% .1f", 2.25, " 2.2"},
        {"%08.3f", -3.5, "-003.500"},
        {"%-8.2f|", 1.5, "1.50    |"},
        {"%e|%g", 1.5, "1.500000|1.500000"},
        {"%f", 0.0, "0.000000"},
        {"%.2f", 100.0, "100.00"},
    };
    for (const Case& c : cases) {
        // This row has two conversions and so needs the value twice; with one argument the second
        // read would be undefined.
        if (std::strstr(c.fmt, "%e|%g"))
            EXPECT_EQ(format(c.fmt, c.value, c.value), c.want);
        else
            EXPECT_EQ(format(c.fmt, c.value), c.want) << c.fmt << " " << c.value;
    }
    EXPECT_EQ(format("%Lf", 2.5L), "2.500000");
}

TEST(StdcFormat, CountStoresTheRunningCount) {
    int n = -1;
    short h = -1;
    // abc makes 3 at the first store; the padded number adds 5, so the short receives 8.
    EXPECT_EQ(format("abc%n%5d%hn", &n, 1, &h), "abc    1");
    EXPECT_EQ(n, 3);
    EXPECT_EQ(h, 8);
}

TEST(StdcFormat, BoundedBufferCutsAndCounts) {
    char buf[8];
    std::memset(buf, '#', sizeof buf);
    // Size 3 holds two digits and the NUL. The return value is still the full length, and the '#'
    // left in buf[3] shows that nothing was written past the size.
    EXPECT_EQ(kiv_quv_snprintf(buf, 3, "%d", 987), 3);
    EXPECT_EQ(std::string(buf, 4), std::string("98\0#", 4));

    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(kiv_quv_snprintf(buf, 0, "%s", "hello"), 5);
    EXPECT_EQ(buf[0], '#');
    EXPECT_EQ(kiv_quv_snprintf(nullptr, 0, "%d-%d", 10, 20), 5);

    EXPECT_EQ(kiv_quv_snprintf(buf, 1, "abc"), 3);
    EXPECT_EQ(buf[0], 0);
    // Seven characters and the NUL fill the eight bytes exactly; the eight characters of the next
    // call lose their last one.
    EXPECT_EQ(kiv_quv_snprintf(buf, sizeof buf, "%s", "exactly"), 7);
    EXPECT_STREQ(buf, "exactly");
    EXPECT_EQ(kiv_quv_snprintf(buf, sizeof buf, "%s", "one more"), 8);
    EXPECT_STREQ(buf, "one mor");
    EXPECT_EQ(kiv_quv_snprintf(buf, sizeof buf, "%s", ""), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(kiv_quv_snprintf(buf, sizeof buf, nullptr), 0);
    EXPECT_EQ(kiv_quv_snprintf(buf, sizeof buf, "%3000d", 1), 3000);
    EXPECT_STREQ(buf, "       ");

    char big[64];
    EXPECT_EQ(kiv_quv_sprintf(big, "%s=%d", "k", 12), 4);
    EXPECT_STREQ(big, "k=12");
}

TEST(StdcFormat, WideEngine) {
    char16_t buf[16];
    // Here %s takes char16_t text and %c keeps the low 16 bits, so 0x14E2D becomes 0x4E2D. The
    // count is 2 + 1 + 2 + 1 = 6 units.
    EXPECT_EQ(kiv_quv_swprintf(buf, 16, u"%s=%d%c",
                               u"\x4E2D"
                               u"b",
                               -3, 0x14E2D),
              6);
    EXPECT_EQ(std::u16string(buf),
              u"\x4E2D"
              u"b=-3\x4E2D");
    EXPECT_EQ(kiv_quv_swprintf(buf, 16, u"%5.1f|%#x", 2.25, 255u), 9 + 1);
    EXPECT_EQ(std::u16string(buf), u"  2.2|0xff");
    EXPECT_EQ(kiv_quv_swprintf(buf, 4, u"%s", u"abcdef"), 6);
    EXPECT_EQ(std::u16string(buf), u"abc");
    std::fill(std::begin(buf), std::end(buf), u'#');
    EXPECT_EQ(kiv_quv_swprintf(buf, 0, u"%d", 12345), 5);
    EXPECT_EQ(buf[0], u'#');
    EXPECT_EQ(kiv_quv_swprintf(buf, 16, u"%s", static_cast<const char16_t*>(nullptr)), 6);
    EXPECT_EQ(std::u16string(buf), u"(null)");
}

// Keeps the values handed to a sink in order, control values included, so a test can compare the
// whole sequence of calls. The context pointer must be the address of a Recorder.
struct Recorder {
    std::vector<int> values;
    static void sink(void* context, int c) { static_cast<Recorder*>(context)->values.push_back(c); }
};

// Runs an engine over any sink.
int through(kiv_quv_sink_t sink, void* context, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    int n = prnt(sink, context, fmt, args);
    va_end(args);
    return n;
}

// Like through, for a char16_t format and wprnt. The sink type is the same because both engines
// hand over an int.
int through_wide(kiv_quv_sink_t sink, void* context, const char16_t* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    int n = wprnt(sink, context, fmt, args);
    va_end(args);
    return n;
}

TEST(StdcFormat, TheBufferSinksStoreCountAndTerminate) {
    char buf[8];
    std::memset(buf, '#', sizeof buf);
    char* position = buf;
    // The context is the address of the write pointer, which the sink moves on with each stored
    // character.
    EXPECT_EQ(through(sprintf_char, &position, "%d", 12345), 5);
    EXPECT_EQ(position, buf + 5);  // the end value stored the NUL without advancing
    EXPECT_EQ(std::string(buf, 6), std::string("12345\0", 6));

    std::memset(buf, '#', sizeof buf);
    // The limit of 3 leaves out the NUL, which lands in buf[3]: a buffer for this sink needs one
    // byte more than its limit. The engine still returns 5.
    SprintfCharLimit limited{3, 0, buf};
    EXPECT_EQ(through(sprintf_char_limit, &limited, "%d", 12345), 5);
    EXPECT_EQ(limited.count, 3);
    EXPECT_EQ(limited.position, buf + 3);
    EXPECT_EQ(std::string(buf, 5), std::string("123\0#", 5));

    std::memset(buf, '#', sizeof buf);
    SprintfCharLimit counted{0, 0, buf};
    // This sink counts and stores nothing, though its context points at a real buffer.
    EXPECT_EQ(through(sprintf_char_null_buffer, &counted, "%s", "hello"), 5);
    EXPECT_EQ(counted.count, 5);
    EXPECT_EQ(buf[0], '#');

    char16_t wide[4] = {u'#', u'#', u'#', u'#'};
    SwprintfCharLimit wide_limited{2, 0, wide};
    EXPECT_EQ(through_wide(swprintf_char_limit, &wide_limited, u"%c%c%c", 0x4E2D, u'a', u'b'), 3);
    EXPECT_EQ(std::u16string(wide, 3), std::u16string(u"\x4E2D"
                                                      u"a\0",
                                                      3));
}

TEST(StdcFormat, SinksSeeEveryCharacterBetweenTheControlValues) {
    Recorder r;
    // The accented letter is two bytes in UTF-8, so the count is 4. Bytes arrive as 0 to 255 and
    // not as negative values, which keeps them apart from the control values 512 and 513.
    EXPECT_EQ(through(Recorder::sink, &r, "a%dé", 7), 4);
    EXPECT_EQ(r.values, (std::vector<int>{512, 'a', '7', 0xC3, 0xA9, 513}));
    Recorder w;
    // The wide control values lie above 0xFFFF, so even that unit cannot be mistaken for one.
    EXPECT_EQ(through_wide(Recorder::sink, &w, u"%c\xFFFF", 0x4E2D), 2);
    EXPECT_EQ(w.values, (std::vector<int>{0x20200, 0x4E2D, 0xFFFF, 0x20201}));
    Recorder none;
    // A null format ends before the first control value, so the sink is not called at all.
    EXPECT_EQ(through(Recorder::sink, &none, nullptr), 0);
    EXPECT_TRUE(none.values.empty());
}

}  // namespace
