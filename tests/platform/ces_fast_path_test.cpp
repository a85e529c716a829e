// The block-wise UTF-8 check and the fast conversion against a plain reference decoder, on
// long texts where they take over from the per-sequence code.
#include <gtest/gtest.h>
#include <kiv/ces.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ces/utf8_scan.h"

namespace {

// Well-formed UTF-8 by the table of the Unicode standard, decoded one sequence at a time.
struct Reference {
    bool valid = true;
    // Index of the first byte of the offending sequence, not of the byte that breaks it. It has
    // meaning only when valid is false; utf16 then holds the units before that point.
    uint32_t bad_offset = 0;
    std::u16string utf16;
};

Reference Decode(const std::string& text) {
    Reference result;
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    // The bounds check comes first, so a position past the end simply doesn't match, and a
    // truncated sequence ends up in the error branch below.
    auto in = [&](size_t at, int lo, int hi) { return at < n && s[at] >= lo && s[at] <= hi; };
    while (i < n) {
        const uint8_t b = s[i];
        uint32_t cp;
        size_t len;
        // The branches follow the lead byte. C0, C1, F5 and above, and stray continuation bytes
        // match none of them. The narrower ranges for the second byte exclude overlong forms
        // (after E0 and F0), surrogates (after ED) and values above U+10FFFF (after F4).
        if (b <= 0x7F) {
            cp = b, len = 1;
        } else if (b >= 0xC2 && b <= 0xDF && in(i + 1, 0x80, 0xBF)) {
            // For example, C3 A9 gives 3 << 6 | 0x29 = 0xE9.
            cp = (b & 0x1F) << 6 | (s[i + 1] & 0x3F), len = 2;
        } else if (((b == 0xE0 && in(i + 1, 0xA0, 0xBF)) ||
                    (b >= 0xE1 && b <= 0xEC && in(i + 1, 0x80, 0xBF)) ||
                    (b == 0xED && in(i + 1, 0x80, 0x9F)) ||
                    (b >= 0xEE && b <= 0xEF && in(i + 1, 0x80, 0xBF))) &&
                   in(i + 2, 0x80, 0xBF)) {
            cp = (b & 0x0F) << 12 | (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F), len = 3;
        } else if (((b == 0xF0 && in(i + 1, 0x90, 0xBF)) ||
                    (b >= 0xF1 && b <= 0xF3 && in(i + 1, 0x80, 0xBF)) ||
                    (b == 0xF4 && in(i + 1, 0x80, 0x8F))) &&
                   in(i + 2, 0x80, 0xBF) && in(i + 3, 0x80, 0xBF)) {
            // For example, F0 9F 98 80 gives 0x1F << 12 | 0x18 << 6 = 0x1F600.
            cp = (b & 0x07) << 18 | (s[i + 1] & 0x3F) << 12 | (s[i + 2] & 0x3F) << 6 |
                 (s[i + 3] & 0x3F);
            len = 4;
        } else {
            result.valid = false;
            result.bad_offset = static_cast<uint32_t>(i);
            return result;
        }
        if (cp >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600, whose upper ten bits are 0x3D, so the high surrogate
            // is D83D. The low one takes 0x1F600 & 0x3FF = 0x200 and becomes DE00; it needs no
            // subtraction because 0x10000 has no bits in that range.
            result.utf16 += char16_t(0xD800 + ((cp - 0x10000) >> 10));
            result.utf16 += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            result.utf16 += char16_t(cp);
        }
        i += len;
    }
    return result;
}

// Deterministic texts: runs of every sequence length, with some bytes replaced by arbitrary
// ones (no zero bytes, which would end the text).
std::vector<std::string> Texts() {
    // Several pieces sit on the edge of a range: U+07FF, U+D7FF just before the surrogates, U+E000
    // just after them, and U+10FFFF. The modulus in the loop below must match the number of
    // pieces.
    const char* pieces[] = {"plain ASCII words ",
                            "\xC3\xA9",
                            "\xE2\x82\xAC",
                            "\xF0\x9F\x98\x80",
                            "\xED\x9F\xBF",
                            "\xEE\x80\x80",
                            "\xF4\x8F\xBF\xBF",
                            "x",
                            "\xDF\xBF"};
    std::vector<std::string> texts;
    // The fixed seed gives both tests the same texts on each run, so a failure can be repeated.
    uint32_t seed = 7;
    // The shift drops the low bits, which in this kind of generator repeat after short periods,
    // and leaves values from 0 to 65535.
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int t = 0; t < 300; ++t) {
        std::string text;
        // A target of 1 to 200 bytes. Only whole pieces are added, so a text can exceed it by up
        // to 17 bytes, the 18-byte ASCII piece less one.
        const size_t size = 1 + next() % 200;
        while (text.size() < size) text += pieces[next() % 9];
        // Two texts in three get damaged bytes somewhere.
        if (t % 3 != 0) {
            const int damage = 1 + next() % 3;
            // The new value lies between 1 and 255, never 0. The text may still be well formed
            // afterwards, so the tests ask Decode instead of assuming that damage makes it
            // invalid.
            for (int d = 0; d < damage; ++d) text[next() % text.size()] = char(1 + next() % 255);
        }
        // Some lose their last byte, cutting a sequence short.
        if (t % 7 == 0) text.pop_back();
        // A one-byte text that lost its byte is left out. The length it would give, 0, tells the
        // conversion functions to read up to a terminator, which the buffer of exact size doesn't
        // have.
        if (!text.empty()) texts.push_back(text);
    }
    return texts;
}

TEST(CesFastPaths, ScannersAgreeWithTheReference) {
    // Calling the AVX2 version on a processor without these instructions would crash the test, so
    // it is compared only where they exist.
    const bool has_avx2 = __builtin_cpu_supports("avx2");
    int valid_texts = 0;
    for (const std::string& text : Texts()) {
        const Reference expected = Decode(text);
        valid_texts += expected.valid;
        const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
        const auto length = static_cast<uint32_t>(text.size());
        uint32_t units = 0;
        EXPECT_EQ(kiv::ces::scan_utf8_sse2(bytes, length, &units), expected.valid) << text;
        // The unit count is compared only for well-formed texts, as the reference stops counting
        // at the first error.
        if (expected.valid) {
            EXPECT_EQ(units, expected.utf16.size());
        }
        if (has_avx2) {
            EXPECT_EQ(kiv::ces::scan_utf8_avx2(bytes, length, &units), expected.valid) << text;
            if (expected.valid) {
                EXPECT_EQ(units, expected.utf16.size());
            }
        }
    }
    // Both kinds of text were exercised.
    EXPECT_GT(valid_texts, 50);
    EXPECT_LT(valid_texts, 250);
}

TEST(CesFastPaths, ConversionsAgreeWithTheReference) {
    KivCesUcsContext context;
    kivCesUcsContextInit(&context);
    for (const std::string& text : Texts()) {
        const Reference expected = Decode(text);
        const auto* bytes = reinterpret_cast<const uint8_t*>(text.c_str());
        KivUInt32 used = 0, length = 0, written = 0;
        const int measured = kivCesUtf8StrGetUtf16Len(&context, bytes, 0, &used, &length);
        // One unit more than the text needs, for the terminator. The filler makes a missing
        // terminator visible.
        std::vector<char16_t> out(expected.utf16.size() + 1, u'?');
        const int converted = kivCesUtf8StrToUtf16Str(&context, bytes, 0, &used, out.data(),
                                                      static_cast<KivUInt32>(out.size()), &written);
        if (expected.valid) {
            ASSERT_EQ(measured, 0) << text;
            EXPECT_EQ(length, expected.utf16.size());
            ASSERT_EQ(converted, 0) << text;
            EXPECT_EQ(std::u16string(out.data(), written), expected.utf16);
            EXPECT_EQ(out[written], u'\0');
            // An explicit length over a buffer without terminator: nothing is read past it.
            const std::vector<uint8_t> exact(text.begin(), text.end());
            // A length other than 0 is the exact number of bytes to read.
            const auto size = static_cast<KivUInt32>(exact.size());
            EXPECT_EQ(kivCesUtf8StrGetUtf16Len(&context, exact.data(), size, &used, &length), 0);
            EXPECT_EQ(kivCesUtf8StrToUtf16Str(&context, exact.data(), size, &used, out.data(),
                                              static_cast<KivUInt32>(out.size()), &written),
                      0);
            EXPECT_EQ(std::u16string(out.data(), written), expected.utf16);
            // With one unit less room the conversion stops cleanly at a code point.
            if (written > 0) {
                // Room for all the units but not for the terminator, so the last code point must
                // be dropped. For "abc" and a surrogate pair the room is 5; one unit is kept for
                // the terminator and the pair no longer fits, leaving 3 written.
                std::vector<char16_t> short_out(expected.utf16.size(), u'?');
                EXPECT_EQ(
                    kivCesUtf8StrToUtf16Str(&context, bytes, 0, &used, short_out.data(),
                                            static_cast<KivUInt32>(short_out.size()), &written),
                    KIV_CES_ERROR_NO_ROOM);
                EXPECT_LT(written, expected.utf16.size());
                EXPECT_EQ(std::u16string(short_out.data(), written),
                          expected.utf16.substr(0, written));
            }
        } else {
            EXPECT_EQ(measured, KIV_CES_ERROR_ILLEGAL_SEQUENCE) << text;
            EXPECT_EQ(converted, KIV_CES_ERROR_ILLEGAL_SEQUENCE) << text;
            // used was last set by the conversion, which must stop at the start of the offending
            // sequence.
            EXPECT_EQ(used, expected.bad_offset) << text;
            // Whatever was written before the error must be a correct beginning of the text.
            EXPECT_EQ(std::u16string(out.data(), written), expected.utf16.substr(0, written));
        }
    }
}

}  // namespace
