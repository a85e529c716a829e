// Byte and wide string functions, integer parsing and the other standard functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "std/stdc/kiv_quv_string.h"

namespace {

TEST(StdcString, StrlenAtEveryAlignmentAndLength) {
    std::vector<char> buf(600, 'x');
    for (size_t start = 0; start < 64; ++start) {
        for (size_t len = 0; len < 300; len += (len < 70 ? 1 : 37)) {
            std::fill(buf.begin(), buf.end(), 'x');
            buf[start + len] = 0;
            ASSERT_EQ(kiv_quv_strlen(buf.data() + start), len) << start << "+" << len;
        }
    }
    std::string big(1 << 20, 'y');
    EXPECT_EQ(kiv_quv_strlen(big.c_str()), big.size());
    EXPECT_EQ(kiv_quv_strlen(nullptr), 0u);
    EXPECT_EQ(kiv_quv_strlen(""), 0u);
}

TEST(StdcString, ComparesOrderNullFirstAndBytesUnsigned) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {nullptr, nullptr, 0}, {nullptr, "x", -1}, {"x", nullptr, 1}, {nullptr, "", -1},
        {"", "", 0},           {"abc", "abd", -1}, {"abc", "ab", 1},  {"\xE9", "a", 1},
    };
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case& c : cases) {
        EXPECT_EQ(sign(kiv_quv_strcmp(c.a, c.b)), c.sign);
        EXPECT_EQ(sign(kiv_quv_strncmp(c.a, c.b, 10)), c.sign);
        EXPECT_EQ(sign(kiv_quv_strcasecmp(c.a, c.b)), c.sign);
    }
    EXPECT_EQ(kiv_quv_strcmp("abc", "abd"), 'c' - 'd');
    EXPECT_EQ(kiv_quv_strncmp("abcX", "abcY", 3), 0);
    EXPECT_EQ(kiv_quv_strcasecmp("HeLLo", "hello"), 0);
    EXPECT_NE(kiv_quv_strcasecmp("\xC9", "\xE9"), 0);  // only ASCII letters fold
    EXPECT_EQ(kiv_quv_strncasecmp("ABCx", "abcy", 3), 0);
}

TEST(StdcString, CopiesAndAppendsWithNullRules) {
    char buf[16];
    EXPECT_EQ(kiv_quv_strcpy(buf, "hello"), buf);
    EXPECT_STREQ(buf, "hello");
    EXPECT_EQ(kiv_quv_strcpy(nullptr, "x"), nullptr);
    EXPECT_EQ(kiv_quv_strcpy(buf, nullptr), nullptr);
    EXPECT_STREQ(buf, "hello");

    std::memset(buf, 'z', sizeof buf);
    kiv_quv_strncpy(buf, "ab", 6);
    EXPECT_EQ(std::string(buf, 7), std::string("ab\0\0\0\0z", 7));
    kiv_quv_strncpy(buf, "abcdef", 3);
    EXPECT_EQ(std::string(buf, 4), std::string("abc\0", 4));
    EXPECT_EQ(kiv_quv_strncpy(nullptr, "a", 1), nullptr);

    kiv_quv_strcpy(buf, "ab");
    kiv_quv_strcat(buf, "cd");
    kiv_quv_strncat(buf, "efgh", 2);
    EXPECT_STREQ(buf, "abcdef");
    EXPECT_EQ(kiv_quv_strncat(buf, nullptr, 2), nullptr);
    EXPECT_STREQ(buf, "abcdef");
}

TEST(StdcString, CharacterSearchSignedness) {
    const char text[] =
        "a\xE9"
        "b\xE9";
    // strchr compares signed bytes with c unconverted: 0xE9 itself does not match.
    EXPECT_EQ(kiv_quv_strchr(text, 0xE9), nullptr);
    EXPECT_EQ(kiv_quv_strchr(text, static_cast<signed char>(0xE9)), text + 1);
    EXPECT_EQ(kiv_quv_strchr(text, 0), text + 4);
    // index and the reverse searches convert c to a signed char first.
    EXPECT_EQ(kiv_quv_index(text, 0xE9), text + 1);
    EXPECT_EQ(kiv_quv_strrchr(text, 0xE9), text + 3);
    EXPECT_EQ(kiv_quv_rindex(text, 'a'), text);
    EXPECT_EQ(kiv_quv_strrchr(text, 'q'), nullptr);
    EXPECT_EQ(kiv_quv_index(nullptr, 'a'), nullptr);
    EXPECT_EQ(kiv_quv_strrchr(nullptr, 'a'), nullptr);
}

TEST(StdcString, SpansAndSubstrings) {
    EXPECT_EQ(kiv_quv_strspn("aabbc", "ab"), 4u);
    EXPECT_EQ(kiv_quv_strcspn("hello, world", ", "), 5u);
    EXPECT_EQ(kiv_quv_strcspn("", "x"), 0u);
    const char text[] = "key=value;next";
    EXPECT_EQ(kiv_quv_strpbrk(text, ";="), text + 3);
    EXPECT_EQ(kiv_quv_strpbrk(text, "#"), nullptr);
    EXPECT_EQ(kiv_quv_strstr(text, "val"), text + 4);
    EXPECT_EQ(kiv_quv_strstr(text, ""), text);
    EXPECT_EQ(kiv_quv_strstr(text, "nexty"), nullptr);
}

TEST(StdcString, TokensEndWithANullPosition) {
    char text[] = "  one,two,,three  ";
    char* lasts = nullptr;
    std::vector<std::string> tokens;
    for (char* t = kiv_quv_strtok_r(text, " ,", &lasts); t;
         t = kiv_quv_strtok_r(nullptr, " ,", &lasts))
        tokens.push_back(t);
    EXPECT_EQ(tokens, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(lasts, nullptr);
    EXPECT_EQ(kiv_quv_strtok_r(nullptr, ",", &lasts), nullptr);

    char last_word[] = "a b";
    lasts = nullptr;
    kiv_quv_strtok_r(last_word, " ", &lasts);
    EXPECT_STREQ(kiv_quv_strtok_r(nullptr, " ", &lasts), "b");
    EXPECT_EQ(lasts, nullptr);

    char plain[] = "x;y";
    EXPECT_STREQ(kiv_quv_strtok(plain, ";"), "x");
    EXPECT_STREQ(kiv_quv_strtok(nullptr, ";"), "y");
    EXPECT_EQ(kiv_quv_strtok(nullptr, ";"), nullptr);
}

TEST(StdcString, IntegerParsing) {
    struct Case {
        const char* text;
        int base;
        long long value;
        ptrdiff_t end;
    } cases[] = {
        {"  --12", 10, 12, 6},   {"-+-7x", 10, 7, 4}, {"o17", 10, 15, 3}, {"0x1F", 0, 31, 4},
        {"0x1F", 10, 0, 1},      {"0x1f", 16, 31, 4}, {"0b101", 0, 5, 5}, {"0B11", 2, 3, 4},
        {"017", 0, 15, 3},       {"017", 10, 17, 3},  {"z", 36, 35, 1},   {"12", 99, 12, 2},
        {"\t\n 42 ", 10, 42, 5}, {"-", 10, 0, 1},     {"0x", 0, 0, 2},    {"ff", 16, 255, 2},
        {"19", 8, 1, 1},         {"", 10, 0, 0},
    };
    for (const Case& c : cases) {
        char* end = nullptr;
        EXPECT_EQ(kiv_quv_strtoll(c.text, &end, c.base), c.value) << c.text << " base " << c.base;
        EXPECT_EQ(end - c.text, c.end) << c.text;
        EXPECT_EQ(kiv_quv_strtol(c.text, nullptr, c.base), c.value) << c.text;
    }
    char* end = reinterpret_cast<char*>(1);
    EXPECT_EQ(kiv_quv_strtol(nullptr, &end, 10), 0);
    EXPECT_EQ(end, reinterpret_cast<char*>(1));
    // Unsigned variants take no sign; values wrap around.
    EXPECT_EQ(kiv_quv_strtoul("-5", &end, 10), 0u);
    EXPECT_EQ(kiv_quv_strtoull("18446744073709551617", nullptr, 10), 1u);
    EXPECT_EQ(kiv_quv_strtoll("-9223372036854775808", nullptr, 10), INT64_MIN);

    EXPECT_EQ(kiv_quv_atoi("010"), 10);
    EXPECT_EQ(kiv_quv_atoll("010"), 8);
    EXPECT_EQ(kiv_quv_atol("-33"), -33);
    int out = 0;
    const char* text = "123abc";
    EXPECT_EQ(kiv_quv_atob(text, &out), text + 3);
    EXPECT_EQ(out, 123);
}

TEST(StdcStdlib, RandomSequenceStartsAtOne) {
    kiv_quv_srand(1);
    EXPECT_EQ(kiv_quv_rand(), 16838);
    EXPECT_EQ(kiv_quv_rand(), 5758);
    kiv_quv_srand(1);
    EXPECT_EQ(kiv_quv_rand(), 16838);
    EXPECT_EQ(kiv_quv_abs(-5), 5);
    EXPECT_EQ(kiv_quv_abs(7), 7);
}

int compare_ints(const void* a, const void* b) {
    int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
    return (x > y) - (x < y);
}

TEST(StdcStdlib, SortAndSearch) {
    std::vector<std::vector<int>> inputs = {{},
                                            {1},
                                            {2, 1},
                                            {3, 3, 3},
                                            {5, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5},
                                            {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}};
    std::vector<int> big(1000);
    for (int i = 0; i < 1000; ++i) big[i] = (i * 7919) % 1000;
    inputs.push_back(big);
    for (auto v : inputs) {
        auto want = v;
        std::sort(want.begin(), want.end());
        kiv_quv_qsort(v.data(), v.size(), sizeof(int), compare_ints);
        EXPECT_EQ(v, want);
        for (int key : want) {
            auto* found = static_cast<int*>(
                kiv_quv_bsearch(&key, v.data(), v.size(), sizeof(int), compare_ints));
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(*found, key);
        }
        int missing = 5000;
        EXPECT_EQ(kiv_quv_bsearch(&missing, v.data(), v.size(), sizeof(int), compare_ints),
                  nullptr);
    }
    // Elements larger than the swap buffer sort whole.
    struct Big {
        int key;
        char pad[300];
    };
    std::vector<Big> records(20);
    for (int i = 0; i < 20; ++i) {
        records[i].key = 19 - i;
        std::memset(records[i].pad, 'a' + i, sizeof records[i].pad);
    }
    kiv_quv_qsort(records.data(), records.size(), sizeof(Big), compare_ints);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(records[i].key, i);
        EXPECT_EQ(records[i].pad[299], 'a' + 19 - i);
    }
    int one = 1;
    kiv_quv_qsort(nullptr, 3, sizeof(int), compare_ints);
    EXPECT_EQ(kiv_quv_bsearch(&one, nullptr, 3, sizeof(int), compare_ints), nullptr);
}

TEST(StdcStdlib, LongJumpReturnsToSetJump) {
    kiv_quv_jmp_buf buf;
    volatile int passes = 0;
    int r = kiv_quv_setjmp(buf);
    passes = passes + 1;
    if (passes == 1) kiv_quv_longjmp(buf, 0);
    if (passes == 2) {
        EXPECT_EQ(r, 1);
        kiv_quv_longjmp(buf, 42);
    }
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(r, 42);
}

TEST(StdcWideString, FollowsTheByteTwins) {
    char16_t buf[32];
    EXPECT_EQ(kiv_quv_wcslen(u"h\x4E2Dllo"), 5u);
    EXPECT_EQ(kiv_quv_wcslen(nullptr), 0u);
    kiv_quv_wcscpy(buf, u"ab");
    kiv_quv_wcscat(buf, u"cd");
    kiv_quv_wcsncat(buf, u"efgh", 2);
    EXPECT_EQ(std::u16string(buf), u"abcdef");
    EXPECT_EQ(kiv_quv_wcscpy(nullptr, u"x"), nullptr);
    // Appending a string to itself would never end.
    EXPECT_EQ(kiv_quv_wcscat(buf, buf), nullptr);
    EXPECT_EQ(kiv_quv_wcscat(buf, buf + 3), nullptr);
    EXPECT_EQ(std::u16string(buf), u"abcdef");

    std::fill(std::begin(buf), std::end(buf), u'z');
    kiv_quv_wcsncpy(buf, u"ab", 4);
    EXPECT_EQ(std::u16string(buf, 5), std::u16string(u"ab\0\0z", 5));

    EXPECT_LT(kiv_quv_wcscmp(nullptr, u"a"), 0);
    EXPECT_GT(kiv_quv_wcscmp(u"a", nullptr), 0);
    EXPECT_GT(kiv_quv_wcscmp(u"\xFF01", u"a"), 0);
    EXPECT_EQ(kiv_quv_wcsncmp(u"abX", u"abY", 2), 0);
    EXPECT_EQ(kiv_quv_wcscasecmp(u"HeLLo", u"hello"), 0);
    EXPECT_NE(kiv_quv_wcscasecmp(u"\x00C9", u"\x00E9"), 0);
    EXPECT_EQ(kiv_quv_wcsncasecmp(u"ABx", u"aby", 2), 0);

    const char16_t text[] =
        u"a\x4E2D"
        u"b\x4E2D";
    EXPECT_EQ(kiv_quv_wcschr(text, 0x14E2D), text + 1);  // low 16 bits of c
    EXPECT_EQ(kiv_quv_wcsrchr(text, 0x4E2D), text + 3);
    EXPECT_EQ(kiv_quv_wcschr(text, 'q'), nullptr);
    EXPECT_EQ(kiv_quv_wcsspn(u"aabbc", u"ab"), 4u);
    EXPECT_EQ(kiv_quv_wcscspn(u"ab;c", u";"), 2u);
    EXPECT_EQ(kiv_quv_wcspbrk(text, u"b"), text + 2);
    EXPECT_EQ(kiv_quv_wcsstr(text, u"b\x4E2D"), text + 2);
    EXPECT_EQ(kiv_quv_wcsstr(text, u"zz"), nullptr);

    char16_t list[] = u"x,,y";
    char16_t* lasts = nullptr;
    EXPECT_EQ(std::u16string(kiv_quv_wcstok(list, u",", &lasts)), u"x");
    EXPECT_EQ(std::u16string(kiv_quv_wcstok(nullptr, u",", &lasts)), u"y");
    EXPECT_EQ(lasts, nullptr);
    EXPECT_EQ(kiv_quv_wcstok(nullptr, u",", &lasts), nullptr);
}

}  // namespace
