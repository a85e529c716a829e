/*
 * Checks formatted printing to the console, through captured output, and into a bounded buffer,
 * through its contents and returned length.
 */
#include <gtest/gtest.h>
#include <kiv/clib.h>

#include <string>

#include "io/tty.h"

namespace {

TEST(Clib, PrintfGoesToTheConsoleWhateverItsLength) {
    kivhost::tty::SetCapture(true);
    EXPECT_EQ(kivClibPrintf("%s %d (0x%x)\n", "failed.", -1, 255), 18);
    std::string long_text(600, 'z');  // longer than the formatter's first buffer
    EXPECT_EQ(kivClibPrintf("%s", long_text.c_str()), 600);
    EXPECT_EQ(kivhost::tty::TakeCaptured(), "failed. -1 (0xff)\n" + long_text);
    kivhost::tty::SetCapture(false);
}

TEST(Clib, SnprintfIsBoundedAndReportsTheFullLength) {
    char buf[8];
    // "Srv" and "00000abc" make 11 characters; the 8-byte buffer keeps seven and the terminator.
    EXPECT_EQ(kivClibSnprintf(buf, sizeof(buf), "%s%08x", "Srv", 0xabcu), 11);
    EXPECT_STREQ(buf, "Srv0000");
    EXPECT_EQ(kivClibSnprintf(nullptr, 0, "%d", 12345), 5);
    EXPECT_LT(kivClibSnprintf(nullptr, 4, "%d", 1), 0);
}

}  // namespace
