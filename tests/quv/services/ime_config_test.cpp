// The keyboard configuration calls, each on a connection of its own.
#include <gtest/gtest.h>
#include <kiv/kernel.h>

#include "ime_test_support.h"

using namespace ime_test;

namespace {

TEST_F(ImeTest, ConfigurationValuesAreKeptByKeyAndIndex) {
    ASSERT_EQ(kivImeConfigSet(0x1234567890ull, 2, -42), 0);
    int value = 0;
    ASSERT_EQ(kivImeConfigGet(0x1234567890ull, 2, &value), 0);
    EXPECT_EQ(value, -42);
    ASSERT_EQ(kivImeConfigGet(0x1234567890ull, 3, &value), 0);
    EXPECT_EQ(value, 0);

    // The keyboard's own client and the configuration's live side by side.
    KivImeTrellParam p = ValidParam();
    ASSERT_EQ(kivImeTrellOpen(&p), 0);
    ASSERT_EQ(kivImeTrellUpdate(), 0);
    ASSERT_EQ(kivImeConfigGet(0x1234567890ull, 2, &value), 0);
    EXPECT_EQ(value, -42);
}

TEST_F(ImeTest, ConfigurationGivesUpAfterASecondWithoutService) {
    WithoutService();
    const KivUInt64 start = kivKernelGetSystemTimeWide();
    EXPECT_EQ(kivImeConfigSet(1, 0, 1), KIV_IME_ERROR_CONFIG_NO_SERVICE);
    const KivUInt64 waited = kivKernelGetSystemTimeWide() - start;
    EXPECT_GE(waited, 1000000u);
    EXPECT_LT(waited, 3000000u);
}

}  // namespace
