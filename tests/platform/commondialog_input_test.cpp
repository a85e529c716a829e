// The mail dialog answered as a person would: pad presses, taps and typed text in input
// scripts, the result they give, and the pad kept from the program while it runs.
#include <kiv/ctrl.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "commondialog/mail_page.h"
#include "mail_dialog_fixture.h"

namespace {

using maildialogtest::MailDialog;

// "touch" lines tapping the middle of a part of the screen's dialog, from `frame` on.
std::string Tap(int frame, kivhost::commondialog::Rect r) {
    const std::string at = std::to_string(r.x + r.w / 2) + " " + std::to_string(r.y + r.h / 2);
    return std::to_string(frame) + " touch 0 down 1 " + at + "\n" + std::to_string(frame + 2) +
           " touch 0 up 1\n";
}

struct AnswerCase {
    const char* name;
    int mode;
    std::string script;
    int button;
    int detail;
    const char* enter_button = nullptr;  // KIV_ENTER_BUTTON
};

TEST_F(MailDialog, ScriptsAnswerItWithTheButtonTheyPress) {
    const auto l = kivhost::commondialog::LayoutFor(960, 544);
    const AnswerCase cases[] = {
        {"cross on Send", 1, "2 press cross\n", KIV_NP_MAIL_DIALOG_BUTTON_OK, 0},
        {"right, then cross on Cancel", 1, "2 press right\n4 press cross\n",
         KIV_NP_MAIL_DIALOG_BUTTON_CANCEL, 0},
        {"circle cancels", 1, "2 press circle\n", KIV_NP_MAIL_DIALOG_BUTTON_CANCEL, 0},
        {"circle confirms when set so", 1, "2 press circle\n", KIV_NP_MAIL_DIALOG_BUTTON_OK, 0,
         "circle"},
        {"then cross cancels", 1, "2 press cross\n", KIV_NP_MAIL_DIALOG_BUTTON_CANCEL, 0, "circle"},
        {"tap on Send", 1, Tap(2, l.ok), KIV_NP_MAIL_DIALOG_BUTTON_OK, 0},
        {"tap on Cancel", 1, Tap(2, l.cancel), KIV_NP_MAIL_DIALOG_BUTTON_CANCEL, 0},
        {"script finish", 1, "2 dialog finish\n", KIV_NP_MAIL_DIALOG_BUTTON_NONE, 0},
        {"text typed into Body, then Send", 1,
         "2 press up\n3 release up\n4 press cross\n5 release cross\n"
         "6 ime type \"Hello, saucers!\"\n7 ime enter\n9 press cross\n",
         KIV_NP_MAIL_DIALOG_BUTTON_OK, 15},
        {"text typed while Body is not written is dropped", 1,
         "2 ime type \"lost\"\n3 ime enter\n4 press cross\n", KIV_NP_MAIL_DIALOG_BUTTON_OK, 0},
        {"a tap on Body starts writing; the keyboard has the pad until Enter", 1,
         Tap(2, l.body) + "6 press circle\n7 ime type \"ab\"\n8 press right\n9 ime enter\n"
                          "10 release circle\n11 press circle\n",
         KIV_NP_MAIL_DIALOG_BUTTON_CANCEL, 2},
        // Three lines of 36; the caret keeps the last cell.
        {"text beyond the Body line's room is dropped", 1,
         "2 press up\n4 press cross\n5 ime type \"" + std::string(200, 'w') +
             "\"\n6 ime enter\n8 release cross\n9 press cross\n",
         KIV_NP_MAIL_DIALOG_BUTTON_OK, 3 * 36 - 1},
        {"characters beyond ASCII count as one each", 1,
         "2 press up\n4 press cross\n5 ime type \"caf\u00e9 \u65e5\u672c\"\n6 ime enter\n"
         "8 release cross\n9 press cross\n",
         KIV_NP_MAIL_DIALOG_BUTTON_OK, 7},
        {"down twice, then Open", 2, "2 press down\n3 release down\n4 press down\n6 press cross\n",
         KIV_NP_MAIL_DIALOG_BUTTON_OK, 2},
        {"a tap on a message, then on Open", 2, Tap(2, l.rows[3]) + Tap(6, l.ok),
         KIV_NP_MAIL_DIALOG_BUTTON_OK, 3},
        {"right, then cross on Close", 2, "2 press up\n3 press right\n4 press cross\n",
         KIV_NP_MAIL_DIALOG_BUTTON_CANCEL, 0},
        {"tap on Close", 2, Tap(2, l.cancel), KIV_NP_MAIL_DIALOG_BUTTON_CANCEL, 0},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        kivTestReset();
        if (c.enter_button) setenv("KIV_ENTER_BUTTON", c.enter_button, 1);
        ASSERT_EQ(Start(c.mode), 0);
        unsetenv("KIV_ENTER_BUTTON");
        RunScript(c.script, 1);
        EXPECT_EQ(kivNpMailDialogGetStatus(), KIV_COMMON_DIALOG_STATUS_RUNNING);
        kivTestStepVblanks(20);
        const KivNpMailDialogResult r = Answer();
        EXPECT_EQ(r.button, c.button);
        EXPECT_EQ(r.mode, c.mode);
        EXPECT_EQ(r.detail, c.detail);
    }
}

// Presses and taps that must not answer it: the other face buttons, a finger that slides
// off the button it came down on, and the press that was held when it opened.
TEST_F(MailDialog, InputThatIsNotAnAnswerLeavesItRunning) {
    const auto l = kivhost::commondialog::LayoutFor(960, 544);
    struct Case {
        const char* name;
        std::string before_start;
        std::string script;
    } cases[] = {
        {"square, triangle, start, select", "",
         "2 press square\n3 press triangle\n4 press start\n5 press select\n"},
        {"a finger sliding from Send to Cancel", "",
         "2 touch 0 down 1 " + std::to_string(l.ok.x + 8) + " " + std::to_string(l.ok.y + 8) +
             "\n4 touch 0 down 1 " + std::to_string(l.cancel.x + 8) + " " +
             std::to_string(l.cancel.y + 8) + "\n6 touch 0 up 1\n"},
        {"the cross that opened it, held on", "press cross", ""},
        {"a finger already on Send when it opened",
         "touch 0 down 1 " + std::to_string(l.ok.x + 8) + " " + std::to_string(l.ok.y + 8),
         "3 touch 0 up 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kivTestReset();
        if (!c.before_start.empty()) {
            ASSERT_EQ(kivTestInput(c.before_start.c_str()), 0);
        }
        kivTestStepVblanks(1);
        ASSERT_EQ(Start(1), 0);
        RunScript(c.script, 20);
        EXPECT_EQ(kivNpMailDialogGetStatus(), KIV_COMMON_DIALOG_STATUS_RUNNING);
    }
}

// While the dialog is up the program reads no buttons; those held when it was answered
// (right and cross) stay hidden until released, and presses after that reach the program.
TEST_F(MailDialog, TheProgramsPadReadsSeeNoButtonsWhileItIsUp) {
    auto program_sees = [] {
        kivTestStepVblanks(1);
        KivCtrlData d{};
        EXPECT_EQ(kivCtrlReadBufferPositive(0, &d, 1), 1);
        return d.Buttons;
    };
    ASSERT_EQ(kivTestInput("press circle"), 0);
    EXPECT_EQ(program_sees(), KIV_CTRL_CIRCLE);
    ASSERT_EQ(Start(1), 0);
    struct Step {
        const char* input;
        uint32_t seen;
    } steps[] = {
        {"press left", 0},
        {"release circle", 0},
        {"press square", 0},
        {"release left", 0},
        {"press right", 0},
        {"release square", 0},
        {"press cross", 0},  // answers the dialog (Cancel)
        {"press triangle", KIV_CTRL_TRIANGLE},
        {"release cross", KIV_CTRL_TRIANGLE},
        {"press cross", KIV_CTRL_TRIANGLE | KIV_CTRL_CROSS},
        {"release right", KIV_CTRL_TRIANGLE | KIV_CTRL_CROSS},
        {"press right", KIV_CTRL_TRIANGLE | KIV_CTRL_CROSS | KIV_CTRL_RIGHT},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.input);
        ASSERT_EQ(kivTestInput(s.input), 0);
        EXPECT_EQ(program_sees(), s.seen);
    }
    EXPECT_EQ(Answer().button, KIV_NP_MAIL_DIALOG_BUTTON_CANCEL);
}

}  // namespace

namespace {

// The Body line's lines: broken at the last space that fits, a longer word cut, and no
// more lines than the field has.
TEST(MailBodyLines, BreakAtSpacesWithinTheField) {
    using kivhost::commondialog::WrapBody;
    const std::string w36(36, 'w');
    struct Case {
        const char* name;
        std::string text;
        bool fits;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty", "", true, {}},
        {"one short line", "Hello", true, {"Hello"}},
        {"exactly a line", w36, true, {w36}},
        {"a space just past the line", w36 + " next", true, {w36, "next"}},
        {"the last word moves down",
         std::string(30, 'a') + " bbbbbbbbbb",
         true,
         {std::string(30, 'a'), "bbbbbbbbbb"}},
        {"a word longer than a line is cut", w36 + "xyz", true, {w36, "xyz"}},
        {"three full lines", w36 + w36 + w36, true, {w36, w36, w36}},
        {"a fourth line does not fit", w36 + w36 + w36 + "!", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string_view> lines;
        ASSERT_EQ(WrapBody(c.text, &lines), c.fits);
        if (!c.fits) continue;
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), c.lines);
    }
}

}  // namespace
