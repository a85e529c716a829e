// Byte and wide memory functions, the block engines behind them and the character classes.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "std/stdc/kiv_quv_string.h"

namespace {

// Runs the memory functions beside the C library's, or beside bytes worked out by hand, on equal
// buffers. Most comparisons take in the bytes around the target, so a write outside the asked
// range fails like a wrong one inside. The source data are 3, 10, 17 and so on, which repeat after
// 256 bytes, so a block taken from a nearby wrong offset shows. The last test leaves memory for
// the character classes and case changes.
std::vector<uint8_t> pattern_bytes(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + 3);
    return v;
}

// Sizes around every branch of the engines: scalar steps, 16- and 32-byte blocks, the
// 128-byte loop and its tail.
const size_t kSizes[] = {0,  1,  2,  3,   4,   7,   8,   15,  16,  17,  31,   32,   33,
                         63, 64, 65, 127, 128, 129, 130, 255, 256, 257, 1000, 4096, 4099};

TEST(StdcMemory, CopyMatchesAtEveryAlignmentAndSize) {
    for (size_t n : kSizes) {
        for (size_t src_off = 0; src_off < 4; ++src_off) {
            // The target offsets are 0, 11 and 22, so with four source offsets each size meets
            // twelve pairings.
            for (size_t dst_off = 0; dst_off < 33; dst_off += 11) {
                auto src = pattern_bytes(n + 64);
                // Bytes of 0xEE around the target must survive; the comparison of whole vectors
                // checks them too.
                std::vector<uint8_t> dst(n + 64, 0xEE), want(n + 64, 0xEE);
                std::memcpy(want.data() + dst_off, src.data() + src_off, n);
                void* r = kiv_quv_memcpy(dst.data() + dst_off, src.data() + src_off, n);
                EXPECT_EQ(r, dst.data() + dst_off);
                ASSERT_EQ(dst, want) << "n=" << n << " src+" << src_off << " dst+" << dst_off;
            }
        }
    }
}

// Long copies between blocks whose addresses agree in their low 12 bits run backward; blocks
// that touch or overlap must still come out as a forward copy would leave them.
TEST(StdcMemory, LongCopiesBetweenPageAliasedBlocks) {
    for (size_t n : {4097u, 8192u + 37u, 65536u}) {
        // The distances lie at or near multiples of 4096: -4096 leaves the low 12 bits equal, and
        // 4099 shifts them by 3.
        for (ptrdiff_t distance : {-8192 - 100, -4096, 4096 + 3, 8192 + 255}) {
            std::vector<uint8_t> buf = pattern_bytes(3 * n + 20000), want = buf;
            // Starting at n + 10000 leaves room on both sides. The lowest target begins at n +
            // 1708 and the highest ends at 2n + 18447, inside the 3n + 20000 bytes.
            size_t src = n + 10000, dst = static_cast<size_t>(src + distance);
            std::memmove(want.data() + dst, want.data() + src, n);
            kiv_quv_memmove(buf.data() + dst, buf.data() + src, n);
            ASSERT_EQ(buf, want) << "n=" << n << " distance=" << distance;
            buf = pattern_bytes(3 * n + 20000);
            want = buf;
            // std::memcpy is undefined for overlapping blocks, so the copy is compared when they
            // are at least n apart: n = 4097 runs with distance 4099 but not with -4096.
            if (static_cast<size_t>(distance < 0 ? -distance : distance) >= n) {
                std::memcpy(want.data() + dst, want.data() + src, n);
                kiv_quv_memcpy(buf.data() + dst, buf.data() + src, n);
                ASSERT_EQ(buf, want) << "copy n=" << n << " distance=" << distance;
            }
        }
    }
}

TEST(StdcMemory, MoveHandlesOverlapInBothDirections) {
    for (size_t n : kSizes) {
        for (ptrdiff_t shift : {-65, -33, -8, -1, 1, 3, 32, 100}) {
            std::vector<uint8_t> buf = pattern_bytes(n + 256), want = buf;
            // The source at 128 puts the targets between 63 and 228, so the end, at most n + 228,
            // stays within the n + 256 bytes.
            size_t src = 128, dst = static_cast<size_t>(128 + shift);
            std::memmove(want.data() + dst, want.data() + src, n);
            kiv_quv_memmove(buf.data() + dst, buf.data() + src, n);
            ASSERT_EQ(buf, want) << "n=" << n << " shift=" << shift;
        }
    }
    std::vector<uint8_t> buf = pattern_bytes(300), want = buf;
    // bcopy takes the source first, the reverse of memmove: bytes 10 to 209 go to 20 to 219.
    kiv_quv_bcopy(buf.data() + 10, buf.data() + 20, 200);
    std::memmove(want.data() + 20, want.data() + 10, 200);
    EXPECT_EQ(buf, want);
}

TEST(StdcMemory, FillsKeepThePatternInPlace) {
    for (size_t n : kSizes) {
        for (size_t off = 0; off < 5; ++off) {
            std::vector<uint8_t> buf(n + 16, 0xEE), want(n + 16, 0xEE);
            std::memset(want.data() + off, 0xA5, n);
            // The value is cut to its low byte, so 0x1A5 must fill with 0xA5.
            kiv_quv_memset(buf.data() + off, 0x1A5, n);
            ASSERT_EQ(buf, want) << "memset n=" << n << " off=" << off;

            std::fill(buf.begin(), buf.end(), 0xEE);
            // The count is in bytes although the pattern has four. It starts with its low byte at
            // the target whatever the alignment, giving 11 22 33 44 in hex, and n = 3 stops after
            // 33.
            kiv_quv_vfpmemset32(buf.data() + off, 0x44332211u, n);
            for (size_t i = 0; i < n; ++i)
                ASSERT_EQ(buf[off + i], 0x11 * (i % 4 + 1)) << "n=" << n << " i=" << i;
            EXPECT_EQ(buf[off + n], 0xEE);
        }
    }
    uint32_t words[5] = {};
    // This count is in words: four of the five are set and the last stays 0.
    kiv_quv_memset32(words, 0xDEADBEEF, 4);
    EXPECT_EQ(words[3], 0xDEADBEEFu);
    EXPECT_EQ(words[4], 0u);
    char16_t units[6] = {};
    kiv_quv_wmemset(units + 1, u'Z', 4);
    EXPECT_EQ(std::u16string(units + 1, 5), std::u16string(u"ZZZZ\0", 5));
}

TEST(StdcMemory, NegativeCountsDoNothing) {
    uint8_t a[4] = {1, 2, 3, 4}, b[4] = {9, 9, 9, 9};
    // The cast gives the largest size_t, which is -1 when read as signed; a plain loop over it
    // would run far past the four bytes. The calls below must leave a alone, and the compare and
    // the search must find nothing.
    size_t negative = static_cast<size_t>(-1);
    kiv_quv_memcpy(a, b, negative);
    kiv_quv_memmove(a, b, negative);
    kiv_quv_memset(a, 0, negative);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(kiv_quv_memcmp(a, b, negative), 0);
    EXPECT_EQ(kiv_quv_memchr(a, 1, negative), nullptr);
}

TEST(StdcMemory, CompareGivesOnlyTheSign) {
    // The wanted results are exactly -1, 0 or 1, not a difference. Bytes compare as unsigned: 0x01
    // is below 0xF0, which a signed char would turn round. A count of 0 gives 0 though x and y
    // differ.
    struct Case {
        const char* a;
        const char* b;
        size_t n;
        int want;
    } cases[] = {
        {"b", "a", 1, 1},
        {"a", "b", 1, -1},
        {"abcdefghij", "abcdefghij", 10, 0},
        {"abcdefgh\x01z", "abcdefgh\xF0z", 10, -1},
        {"abcdefghijklmnoZ", "abcdefghijklmnoA", 16, 1},
        {"x", "y", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kiv_quv_memcmp(c.a, c.b, c.n), c.want) << c.a << " vs " << c.b;
        EXPECT_EQ(kiv_quv_bcmp(c.a, c.b, c.n), c.want);
    }
    const char16_t wa[] = u"ab\xFFFF", wb[] = u"ab\x0001";
    EXPECT_EQ(kiv_quv_wmemcmp(wa, wb, 3), 1);
    EXPECT_EQ(kiv_quv_wmemcmp(wa, wa, 3), 0);
}

TEST(StdcMemory, ChrFindsTheLowByte) {
    const char text[] = "abc\xE9xyz";
    // The value sought is cut to its low byte: 0x1E9 finds the 0xE9 at index 3.
    EXPECT_EQ(kiv_quv_memchr(text, 0x1E9, sizeof text), text + 3);
    EXPECT_EQ(kiv_quv_memchr(text, 'q', sizeof text), nullptr);
    const char16_t wide[] = u"h\x4E2Dllo";
    EXPECT_EQ(kiv_quv_wmemchr(wide, u'\x4E2D', 5), wide + 1);
    EXPECT_EQ(kiv_quv_wmemchr(wide, u'q', 5), nullptr);
}

TEST(StdcMemory, WideCopyAndMoveCountUnits) {
    char16_t buf[8] = u"abcdefg";
    // Five units move up by one over themselves. A plain forward loop would read units it had just
    // written and spread the first a.
    kiv_quv_wmemmove(buf + 1, buf, 5);
    EXPECT_EQ(std::u16string(buf), u"aabcdeg");
    char16_t out[4] = {};
    EXPECT_EQ(kiv_quv_wmemcpy(out, u"xyz", 3), out);
    EXPECT_EQ(std::u16string(out), u"xyz");
}

TEST(StdcCtype, ClassesAndCaseOfAsciiOnly) {
    // The rows show how bits combine: A and F give 0x41 but G gives 0x01, so 0x40 marks the hex
    // letters on top of the upper or lower case bit. Values outside 0 to 127 give 0, negative ones
    // included.
    struct Case {
        int c;
        int cls;
    } cases[] = {
        {-1, 0x00},  {0x00, 0x20}, {0x08, 0x20}, {'\t', 0x08}, {0x0D, 0x08}, {0x0E, 0x20},
        {' ', 0x08}, {'!', 0x10},  {'/', 0x10},  {'0', 0x04},  {'9', 0x04},  {':', 0x10},
        {'@', 0x10}, {'A', 0x41},  {'F', 0x41},  {'G', 0x01},  {'Z', 0x01},  {'[', 0x10},
        {'`', 0x10}, {'a', 0x42},  {'f', 0x42},  {'g', 0x02},  {'z', 0x02},  {'{', 0x10},
        {'~', 0x10}, {0x7F, 0x20}, {128, 0x00},  {0xE9, 0x00}, {-2, 0x00},
    };
    for (const Case& c : cases) EXPECT_EQ(kiv_quv_look_ctype_table(c.c), c.cls) << c.c;
    EXPECT_EQ(kiv_quv_toupper('a'), 'A');
    EXPECT_EQ(kiv_quv_toupper('Z'), 'Z');
    EXPECT_EQ(kiv_quv_toupper(0xE9), 0xE9);
    EXPECT_EQ(kiv_quv_tolower('Q'), 'q');
    EXPECT_EQ(kiv_quv_tolower('['), '[');
    EXPECT_EQ(kiv_quv_tolower(-1), -1);
}

}  // namespace
