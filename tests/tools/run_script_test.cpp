// What the UI runs read of their scripts themselves: frame span, captures and the run's own
// lines, taken out of the host's script without moving the host's line numbers.
#include <gtest/gtest.h>

#include <string>

#include "run_script.h"

TEST(RunScriptTest, RunLinesLeaveTheHostScriptWithItsLineNumbers) {
    const std::string script =
        "# a walk\n"
        "0 event activate\n"
        "0 setup types 1\n"
        "20 press cross\n"
        "24 check socket crit1 \"All Comics\"\n"
        "30 capture types.png\n"
        "\n"
        "90 check focus menu1\n";
    const uirender::ScriptSummary summary = uirender::SummariseScript(script, {"setup", "check"});
    EXPECT_EQ(summary.hostText,
              "# a walk\n0 event activate\n\n20 press cross\n\n30 capture types.png\n\n\n");
    // Frame 90 occurs only on a run line, so lines taken from the host still count towards the
    // span.
    EXPECT_EQ(summary.lastFrame, 90);
    ASSERT_EQ(summary.captures.size(), 1u);
    EXPECT_EQ(summary.captures[0], "types.png");
    ASSERT_EQ(summary.runLines.size(), 3u);
    // The number is the line in the script counted from 1, comments and blank lines included.
    // Quotes join "All Comics" into one word and are dropped.
    const struct {
        int frame, number;
        const char* verb;
        std::vector<std::string> words;
    } expected[] = {{0, 3, "setup", {"types", "1"}},
                    {24, 5, "check", {"socket", "crit1", "All Comics"}},
                    {90, 8, "check", {"focus", "menu1"}}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(summary.runLines[i].frame, expected[i].frame);
        EXPECT_EQ(summary.runLines[i].number, expected[i].number);
        EXPECT_EQ(summary.runLines[i].verb, expected[i].verb);
        EXPECT_EQ(summary.runLines[i].words, expected[i].words);
    }
}

TEST(RunScriptTest, WithoutRunVerbsEveryLineIsTheHosts) {
    const std::string script = "5 check focus menu1\n10 capture a.png\nnot a line\n";
    // No verbs are given, so "check" stays with the host. "not a line" has no frame; it is kept in
    // the text and leaves the last frame at 10.
    const uirender::ScriptSummary summary = uirender::SummariseScript(script);
    EXPECT_TRUE(summary.runLines.empty());
    EXPECT_EQ(summary.hostText, script);
    EXPECT_EQ(summary.lastFrame, 10);
}

TEST(RunScriptTest, AnUnterminatedQuoteEndsItsWordAtTheLineEnd) {
    const uirender::ScriptSummary summary =
        uirender::SummariseScript("3 check socket breadcrumb \"menu_collection\n", {"check"});
    ASSERT_EQ(summary.runLines.size(), 1u);
    // The word stops before the newline, and the lone opening quote is not part of it.
    EXPECT_EQ(summary.runLines[0].words,
              (std::vector<std::string>{"socket", "breadcrumb", "menu_collection"}));
}
