/*
 * Checks the conversions between UTF-8 and UTF-16 on short, hand-picked texts. The fixture sets up
 * a fresh context for each test, and its two helpers first ask for the length, then convert into a
 * buffer of just that size plus a terminator, and compare the two results. Good texts go through
 * the helpers in both directions. Malformed input, tight buffers and null pointers are passed to
 * the library directly, because the helpers expect success.
 */
#include <gtest/gtest.h>
#include <kiv/ces.h>

#include <string>
#include <vector>

namespace {

class Ces : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(kivCesUcsContextInit(&context), 0); }

    // Measures and converts, checking that the length query and the conversion agree.
    std::u16string ToUtf16(const std::string& utf8) {
        // The source length of 0 passed below means that the text runs up to its terminating zero,
        // which c_str() provides.
        const auto* source = reinterpret_cast<const uint8_t*>(utf8.c_str());
        KivUInt32 used = 0, length = 0, written = 0;
        EXPECT_EQ(kivCesUtf8StrGetUtf16Len(&context, source, 0, &used, &length), 0);
        // The measured length leaves out the terminator, so the conversion needs one unit more.
        std::vector<char16_t> buffer(length + 1, u'?');
        EXPECT_EQ(kivCesUtf8StrToUtf16Str(&context, source, 0, &used, buffer.data(), length + 1,
                                          &written),
                  0);
        EXPECT_EQ(written, length);
        // The terminator is not counted among the consumed bytes either.
        EXPECT_EQ(used, utf8.size());
        EXPECT_EQ(buffer[length], u'\0');
        return std::u16string(buffer.data(), written);
    }
    std::string ToUtf8(const std::u16string& utf16) {
        KivUInt32 used = 0, length = 0, written = 0;
        EXPECT_EQ(kivCesUtf16StrGetUtf8Len(&context, utf16.c_str(), 0, &used, &length), 0);
        std::vector<uint8_t> buffer(length + 1, '?');
        EXPECT_EQ(kivCesUtf16StrToUtf8Str(&context, utf16.c_str(), 0, &used, buffer.data(),
                                          length + 1, &written),
                  0);
        EXPECT_EQ(written, length);
        EXPECT_EQ(buffer[length], 0);
        return std::string(buffer.begin(), buffer.begin() + written);
    }

    KivCesUcsContext context;
};

TEST_F(Ces, RoundTrips) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"plain ASCII text longer than eight bytes", u"plain ASCII text longer than eight bytes"},
        {"\xC3\xA9", u"\u00E9"},              // two bytes, one unit
        {"\xE2\x82\xAC", u"\u20AC"},          // three bytes
        {"\xF0\x9F\x98\x80", u"\U0001F600"},  // four bytes, a surrogate pair
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},  // the last code point
        {"abcdefgh\xC3\xA9z\xF0\x90\x80\x80", u"abcdefgh\u00E9z\U00010000"},
    };
    // Each row is checked both ways, so the two columns must be exact counterparts.
    for (auto const& c : cases) {
        EXPECT_EQ(ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(ToUtf8(c.utf16), c.utf8) << c.utf8;
    }
    EXPECT_EQ(ToUtf16("\xF0\x9F\x98\x80").size(), 2u);
}

TEST_F(Ces, MalformedUtf8StopsWithAnError) {
    struct Case {
        const char* text;
        // Where the offending sequence starts: for "x\xE2\x82" that is 1, the position of the lead
        // byte, and not 3, where the text runs out.
        KivUInt32 bad_offset;
    } cases[] = {
        {"ab\x80", 2},            // stray continuation byte
        {"\xC3", 0},              // truncated
        {"x\xE2\x82", 1},         // truncated three-byte sequence
        {"\xC0\xAF", 0},          // overlong
        {"\xE0\x80\xAF", 0},      // overlong three-byte
        {"\xED\xA0\x80", 0},      // an encoded surrogate
        {"\xF4\x90\x80\x80", 0},  // above U+10FFFF
        {"\xC3\x28", 0},          // bad continuation
        {"12345678\xFF", 8},      // invalid lead byte after a fast run
    };
    for (auto const& c : cases) {
        // Most cases expect an offset of 0, so used starts at 99 to show that the call really set
        // it.
        KivUInt32 used = 99, length = 99;
        EXPECT_EQ(kivCesUtf8StrGetUtf16Len(&context, reinterpret_cast<const uint8_t*>(c.text), 0,
                                           &used, &length),
                  KIV_CES_ERROR_ILLEGAL_SEQUENCE)
            << c.bad_offset;
        EXPECT_EQ(used, c.bad_offset);
        char16_t out[16];
        KivUInt32 written = 0;
        EXPECT_EQ(kivCesUtf8StrToUtf16Str(&context, reinterpret_cast<const uint8_t*>(c.text), 0,
                                          &used, out, 16, &written),
                  KIV_CES_ERROR_ILLEGAL_SEQUENCE);
        // The output is terminated even after an error, right behind the units converted so far:
        // the last case leaves eight digits and a zero at out[8].
        EXPECT_EQ(out[written], u'\0');
    }
}

TEST_F(Ces, UnpairedSurrogatesStopWithAnError) {
    // A high surrogate at the end, a low one with nothing before it, and a high one followed by an
    // ordinary letter. The last is joined from two literals because a "b" directly after \xD83D
    // would be read as another hex digit.
    const std::u16string cases[] = {u"a\xD800", u"\xDC00x", std::u16string(u"\xD83D") + u"b"};
    for (auto const& text : cases) {
        KivUInt32 used = 0, length = 0;
        EXPECT_EQ(kivCesUtf16StrGetUtf8Len(&context, text.c_str(), 0, &used, &length),
                  KIV_CES_ERROR_ILLEGAL_SEQUENCE);
    }
}

TEST_F(Ces, LengthsRoomAndArguments) {
    // Six bytes but five units, as the second letter takes two bytes. The first three bytes
    // therefore give the length 2 checked below.
    const auto* text = reinterpret_cast<const uint8_t*>("h\xC3\xA9llo");
    KivUInt32 used = 0, length = 0, written = 0;
    // An explicit length converts only that many bytes.
    EXPECT_EQ(kivCesUtf8StrGetUtf16Len(&context, text, 3, &used, &length), 0);
    EXPECT_EQ(length, 2u);
    // Stops at a zero even inside the given length.
    EXPECT_EQ(kivCesUtf8StrGetUtf16Len(&context, reinterpret_cast<const uint8_t*>("ab\0cd"), 5,
                                       &used, &length),
              0);
    EXPECT_EQ(length, 2u);
    char16_t out[4] = {u'?', u'?', u'?', u'?'};
    EXPECT_EQ(kivCesUtf8StrToUtf16Str(&context, text, 0, &used, out, 4, &written),
              KIV_CES_ERROR_NO_ROOM);
    // The room of 4 includes the terminator, so three units are converted and out[3] becomes the
    // zero.
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(out[3], u'\0');
    EXPECT_EQ(kivCesUtf8StrGetUtf16Len(nullptr, text, 0, &used, &length),
              KIV_CES_ERROR_INVALID_POINTER);
    EXPECT_EQ(kivCesUtf16StrToUtf8Str(&context, nullptr, 0, &used, nullptr, 1, &written),
              KIV_CES_ERROR_INVALID_POINTER);
    uint8_t narrow[2];
    // A surrogate pair needs four bytes; nothing of it is written when they do not fit.
    EXPECT_EQ(kivCesUtf16StrToUtf8Str(&context, u"\U0001F600", 0, &used, narrow, 2, &written),
              KIV_CES_ERROR_NO_ROOM);
    EXPECT_EQ(written, 0u);
    // Even with nothing converted, the terminator is written.
    EXPECT_EQ(narrow[0], 0);
}

}  // namespace
