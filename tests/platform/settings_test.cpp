#include "core/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace {

TEST(Settings, IntegerSettingFallsBackOnMissingOrMalformedValue) {
    struct Case {
        const char* value;
        long long expected;
    };
    const Case cases[] = {{nullptr, 7},
                          {"", 7},
                          {"42", 42},
                          {"0x10", 16},
                          {"12abc", 7},
                          {"99999999999999999999", 7},
                          {"-99999999999999999999", 7}};
    for (const Case& c : cases) {
        if (c.value)
            setenv("KIV_TEST_SETTING", c.value, 1);
        else
            unsetenv("KIV_TEST_SETTING");
        EXPECT_EQ(kivhost::SettingInt("KIV_TEST_SETTING", 7), c.expected)
            << (c.value ? c.value : "unset");
    }
    unsetenv("KIV_TEST_SETTING");
}

// CTest hands every test the build's run root, one blank per frame waited for and no window,
// whatever the shell that started it has set.
TEST(TestEnvironment, EveryTestGetsTheRunRootVirtualBlanksAndNoWindow) {
    EXPECT_EQ(kivhost::Setting("KIV_ROOT"), KIV_TEST_RUN_ROOT);
    EXPECT_EQ(kivhost::Setting("KIV_VBLANK"), "virtual");
    EXPECT_EQ(kivhost::Setting("KIV_DISPLAY"), "headless");
}

}  // namespace
