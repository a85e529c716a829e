// The texture tool says why when it cannot write its output, and exits with 1.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

TEST(GxtToolTest, AnUnwritableOutputIsReportedWithItsReason) {
    const std::string command = std::string(KIV_KIVGXT) + " " + KIV_GXT_TEST_PNG +
                                " -o /nonexistent_kivgxt_dir/out.gxt 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string said;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) said += buffer;
    int rc = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 1);
    EXPECT_NE(said.find("cannot write /nonexistent_kivgxt_dir/out.gxt"), std::string::npos) << said;
}
