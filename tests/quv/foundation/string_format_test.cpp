#include "common/string_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace quv::common;

TEST(StringFormat, FormatStringCutsAt255) {
    EXPECT_EQ(FormatString("%d-%s", 7, "x"), "7-x");
    EXPECT_EQ(FormatString("%s", std::string(300, 'a').c_str()), std::string(255, 'a'));
}

TEST(StringFormat, FormatBytesize) {
    struct Case {
        unsigned int bytes;
        const char* text;
    } cases[] = {
        {0, "0M"},
        {3072, "3K"},
        {1500, "1.46K (1500 bytes)"},
        {1000, "1000 bytes"},
        {1024, "1K"},
        {1025, "1.00K (1025 bytes)"},
        {1048576, "1M"},
        {1049600, "1025K"},
        {1048577, "1.00M (1048577 bytes)"},
        {0x80000001u, "2048.00M (-2147483647 bytes)"},
    };
    for (auto const& c : cases) EXPECT_EQ(FormatBytesize(c.bytes, 8), c.text) << c.bytes;
}

TEST(StringFormat, FloatToString) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        bool c_style, sane, workaround;
        const char* text;
    } cases[] = {
        {0.0f, true, true, true, "0.f"},
        {-0.0f, false, false, true, "-0"},
        {-0.0f, true, false, true, "-0.f"},
        {inf, false, false, true, "+INF"},
        {-inf, true, true, true, "-INF"},
        {NAN, false, false, true, "NaN"},
        // The framework's formatter writes every float in fixed-point form.
        {inf, false, false, false, "2147483647.000000"},
        {2.5f, true, true, false, "2.5f"},
        {2.0f, true, true, false, "2.f"},
        {1.5f, false, true, false, "1.5"},
        {10.0f, false, true, false, "10"},
        {1.5e10f, true, true, false, "2147483647.f"},
        {0.125f, false, false, false, "0.125000"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(ToString(c.value, c.c_style, c.sane, c.workaround), c.text) << c.value;
}

TEST(StringFormat, StripFilename) {
    struct Case {
        const char* path;
        const char* opt;
        const char* result;
    } cases[] = {
        {"a/b.c/d", "E", ""},
        {"a/b.c/d", "F", "d"},
        {"c:\\dir\\file.tar.gz", "FE", "file.tar.gz"},
        {"c:\\dir\\file.tar.gz", "F", "file.tar"},
        {"c:\\dir\\file.tar.gz", "E", "gz"},
        {"c:\\dir\\file.tar.gz", "P", "c:\\dir"},
        {"c:\\dir\\file.tar.gz", "PF", "c:\\dir\\file.tar"},
        {"dir/name.", "PFE", "dir/name"},
        {"dir/a\\b.png", "PFE", "dir/a\\b.png"},
        {"name.png", "P", ""},
        {"name.png", "PF", "name"},
        {"dir/.png", "PF", "dir"},
        {"x/y.z", "Q", "x/y.z"},
        {"x/y.z", "", "x/y.z"},
        {"", "F", ""},
    };
    for (auto const& c : cases)
        EXPECT_EQ(StripFilename(c.path, c.opt), c.result) << c.path << " " << c.opt;
}

TEST(StringFormat, RmatchAndSubst) {
    EXPECT_TRUE(Rmatch("abc", "bc"));
    EXPECT_FALSE(Rmatch("abc", "xabc"));
    EXPECT_TRUE(Rmatch("abc", ""));
    EXPECT_FALSE(Rmatch("", ""));
    EXPECT_FALSE(Rmatch("abc", "ab"));

    EXPECT_EQ(Subst("aaa", "a", "aa", 0), "aaaaaa");
    EXPECT_EQ(Subst("a-b-c", "-", "", 2), "a-bc");
    EXPECT_EQ(Subst("abc", "abcd", "x", 0), "abc");
    EXPECT_EQ(Subst("abc", "b", "x", 9), "abc");
    EXPECT_EQ(Subst("abc", "", "x", 0), "abc");
}

TEST(StringFormat, FromString) {
    struct IntCase {
        const char* text;
        unsigned size;
        int value;
    } ints[] = {{"+42", 3, 42}, {"-42", 3, -42}, {"4-2", 3, 402}, {"1a2", 3, 102},
                {"123", 0, 0},  {"123", 2, 12},  {"-", 1, 0}};
    for (auto const& c : ints) EXPECT_EQ(FromString<int>(c.text, c.size), c.value) << c.text;

    struct FloatCase {
        const char* text;
        unsigned size;
        float value;
    } floats[] = {
        {"2.5e-3", 6, 0.0025f},
        {"1E2", 3, 100.0f},
        {"-1.25", 5, -1.25f},
        {"1.5e+10", 7, 1.5e10f},
        {"12\0"
         "3",
         4, 123.0f},
        {"7.5", 1, 7.0f},
        {"", 0, 0.0f},
        {"0.000000000001", 14, 1e-12f},
        {"1e12", 4, 1e12f},
    };
    for (auto const& c : floats)
        EXPECT_FLOAT_EQ(FromString<float>(c.text, c.size), c.value) << c.text;
    EXPECT_EQ(FromString<float>(nullptr, 3), 0.0f);
    // What ToString writes reads back to the same value.
    for (float v : {0.1f, 3.25f, -7.0f, 1234.5f}) {
        std::string text = ToString(v, false, true, true);
        EXPECT_FLOAT_EQ(FromString<float>(text.c_str(), static_cast<unsigned>(text.size())), v);
    }
}

}  // namespace
