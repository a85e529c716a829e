#include <gtest/gtest.h>
#include <kiv/ctrl.h>
#include <kiv/motion.h>
#include <kiv/testing.h>
#include <kiv/touch.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "input/script.h"
#include "session/script_runner.h"

namespace {

using kivhost::script::Event;
using kivhost::script::Verb;

class Input : public ::testing::Test {
protected:
    void SetUp() override { kivTestReset(); }
    void TearDown() override {
        unsetenv("KIV_INPUT");
        kivTestReset();
    }
};

TEST(InputScript, ReadsEveryKindOfLineInFrameOrder) {
    const char* text =
        "# comment line\n"
        "14 stick L 255 128\n"
        "10 press cross circle   # trailing comment\n"
        "\n"
        "12 buttons 0x2000\n"
        "20 touch 1 down 3 959 543\r\n"
        "24 touch 0 up 3\n"
        "30 motion gyro 0.5 -1 2\n"
        "40 ime type \"Hello \\\"you\\\"\"\n"
        "45 dialog finish\n"
        "50 capture menu.png\n"
        "61 event vexmo_b\n"
        "90 quit\n";
    std::vector<Event> ev;
    std::string error;
    ASSERT_TRUE(kivhost::script::Parse(text, ev, error)) << error;
    ASSERT_EQ(ev.size(), 11u);
    EXPECT_EQ(ev[0].frame, 10u);
    EXPECT_EQ(ev[0].line, 3);
    EXPECT_EQ(ev[0].value, KIV_CTRL_CROSS | KIV_CTRL_CIRCLE);
    EXPECT_EQ(ev[1].verb, Verb::Buttons);
    EXPECT_EQ(ev[1].value, 0x2000u);
    EXPECT_EQ(ev[2].verb, Verb::Stick);
    EXPECT_EQ(ev[2].x, 255);
    EXPECT_EQ(ev[3].port, 1);
    EXPECT_EQ(ev[3].finger, 3);
    EXPECT_EQ(ev[3].y, 543);
    EXPECT_EQ(ev[4].touch, kivhost::script::TouchAction::Up);
    EXPECT_FLOAT_EQ(ev[5].vector[1], -1.0f);
    EXPECT_EQ(ev[6].text, "Hello \"you\"");
    EXPECT_EQ(ev[8].text, "menu.png");
    EXPECT_EQ(ev[9].value, uint32_t(0x10000102));
    EXPECT_EQ(ev[10].value, uint32_t(0x20000001));
}

// Numbers are decimal whatever their leading zeros; only a button word may be hexadecimal,
// after "0x".
TEST(InputScript, NumbersAreDecimal) {
    std::vector<Event> ev;
    std::string error;
    ASSERT_TRUE(
        kivhost::script::Parse("010 touch 01 down 07 0480 0272\n"
                               "011 stick L 0255 09\n"
                               "012 buttons 010\n"
                               "013 buttons 0x10\n",
                               ev, error))
        << error;
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].frame, 10u);
    EXPECT_EQ(ev[0].port, 1);
    EXPECT_EQ(ev[0].finger, 7);
    EXPECT_EQ(ev[0].x, 480);
    EXPECT_EQ(ev[0].y, 272);
    EXPECT_EQ(ev[1].frame, 11u);
    EXPECT_EQ(ev[1].x, 255);
    EXPECT_EQ(ev[1].y, 9);
    EXPECT_EQ(ev[2].value, 10u);
    EXPECT_EQ(ev[3].value, 0x10u);
}

// A line with bytes that a console would not show is shown with them spelled out.
TEST(InputScript, ABadLineIsShownReadably) {
    struct Case {
        std::string line;
        std::string shown;
    };
    const Case cases[] = {
        {std::string("10 press cross\0x", 16), "10 press cross\\x00x"},
        {"\xEF\xBB\xBF"
         "10 press cross",
         "\\xEF\\xBB\\xBF10 press cross"},
        {"10 press \x1B[2Jcross", "10 press \\x1B[2Jcross"},
        {"10 press \xFF\xC3", "10 press \\xFF\\xC3"},
        {"10 press \xC3\xA9t\xC3\xA9 \\", "10 press \xC3\xA9t\xC3\xA9 \\\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        std::vector<Event> ev;
        std::string error;
        ASSERT_FALSE(kivhost::script::Parse("0 event activate\n" + c.line + "\n", ev, error));
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
        EXPECT_EQ(error.substr(error.size() - c.shown.size()), c.shown) << error;
        EXPECT_EQ(error.find('\0'), std::string::npos);
    }
}

TEST(InputScript, ABadLineIsAnErrorThatNamesIt) {
    const char* bad[] = {
        "x press cross",
        "10",
        "10 press",
        "10 press jump",
        "10 stick M 1 1",
        "10 stick L 256 0",
        "10 touch 2 down 0 1 1",
        "10 touch 0 down 0 960 0",
        "10 touch 0 down 8 1 1",
        "10 touch 0 up 0 5 5",
        "10 motion accel 1 2",
        "10 ime type \"open",
        "10 ime type",
        "10 ime preedit",
        "10 ime backspace \"x\"",
        "10 ime dance",
        "10 capture ../x.png",
        "10 capture shot.jpg",
        "10 event sleep",
        "10 fly",
        "-1 quit",
        "10 buttons 0x1FFFFFFFF",
        "0x10 quit",
        "+5 quit",
        "10 stick L 0x10 0",
        "10 touch 0 down 0 0x10 5",
        "10 motion accel nan 0 0",
        "10 motion accel 0 inf 0",
        "10 motion gyro 0 0 1e999",
        "10 motion gyro -1e39 0 0",
    };
    for (const char* line : bad) {
        std::vector<Event> ev;
        std::string error;
        std::string text = std::string("0 event activate\n\n") + line + "\n5 quit\n";
        ASSERT_FALSE(kivhost::script::Parse(text, ev, error)) << line;
        EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
        EXPECT_NE(error.find(line), std::string::npos) << error;
    }
}

TEST_F(Input, ReadTakesNewSamplesOncePeekLeavesThem) {
    ASSERT_EQ(kivCtrlSetSamplingMode(KIV_CTRL_MODE_ANALOG), 0);
    kivTestInput("press cross");
    kivTestStepVblanks(1);
    kivTestInput("release cross");
    kivTestInput("stick R 10 20");
    kivTestStepVblanks(1);

    KivCtrlData d[8];
    ASSERT_EQ(kivCtrlReadBufferPositive(0, d, 8), 3);  // the one at start and two blanks
    EXPECT_EQ(d[0].Buttons, 0u);
    EXPECT_EQ(d[1].Buttons, KIV_CTRL_CROSS);
    EXPECT_EQ(d[2].Buttons, 0u);
    EXPECT_EQ(d[2].Rx, 10);
    EXPECT_EQ(d[2].Ry, 20);
    EXPECT_LE(d[1].TimeStamp, d[2].TimeStamp);

    KivCtrlData again;
    ASSERT_EQ(kivCtrlReadBufferPositive(0, &again, 1), 1);  // nothing new: the latest again
    EXPECT_EQ(again.TimeStamp, d[2].TimeStamp);

    KivCtrlData peek[2];
    ASSERT_EQ(kivCtrlPeekBufferPositive(0, peek, 2), 2);
    EXPECT_EQ(peek[0].Buttons, KIV_CTRL_CROSS);
    ASSERT_EQ(kivCtrlPeekBufferPositive(0, peek, 2), 2);
    EXPECT_EQ(peek[0].Buttons, KIV_CTRL_CROSS);

    EXPECT_EQ(kivCtrlReadBufferPositive(1, d, 1), KIV_CTRL_ERROR_NO_DEVICE);
    EXPECT_EQ(kivCtrlReadBufferPositive(0, nullptr, 1), KIV_CTRL_ERROR_INVALID_ARG);
    EXPECT_EQ(kivCtrlSetSamplingMode(5), KIV_CTRL_ERROR_INVALID_ARG);
}

// A tap shorter than a frame, and one a reader skipped over, still reaches the reader once.
TEST_F(Input, AShortPressIsSeenOnceHoweverItIsRead) {
    auto count_cross = [](const KivCtrlData* d, int n) {
        int seen = 0;
        for (int i = 0; i < n; ++i) seen += (d[i].Buttons & KIV_CTRL_CROSS) != 0;
        return seen;
    };
    KivCtrlData d[8];

    // Pressed and released between two blanks, read a sample at a time each blank.
    kivTestInput("press cross");
    kivTestInput("release cross");
    int seen = 0;
    for (int frame = 0; frame < 3; ++frame) {
        kivTestStepVblanks(1);
        ASSERT_EQ(kivCtrlReadBufferPositive(0, d, 1), 1);
        seen += count_cross(d, 1);
    }
    EXPECT_EQ(seen, 1) << "one-buffer reads each blank";

    // The reader comes `late` blanks after the release: two, or more than the samples kept.
    struct Row {
        const char* name;
        bool consume;
        int buffers;
        int late;
    };
    for (const Row& row :
         {Row{"read, one buffer", true, 1, 2}, Row{"read, eight", true, 8, 2},
          Row{"peek, one buffer", false, 1, 2}, Row{"read, one buffer, a ring late", true, 1, 100},
          Row{"read, eight, a ring late", true, 8, 100},
          Row{"peek, one buffer, a ring late", false, 1, 100}}) {
        SCOPED_TRACE(row.name);
        kivTestReset();
        auto take = [&] {
            return row.consume ? kivCtrlReadBufferPositive(0, d, row.buffers)
                               : kivCtrlPeekBufferPositive(0, d, row.buffers);
        };
        ASSERT_GE(take(), 1);
        // Held for one blank, released at the next.
        kivTestInput("press cross");
        kivTestStepVblanks(1);
        kivTestInput("release cross");
        kivTestStepVblanks(row.late);
        int n = take();
        ASSERT_GE(n, 1);
        EXPECT_EQ(count_cross(d, row.consume ? n : 1), 1);
        EXPECT_EQ(d[n - 1].Buttons & KIV_CTRL_CROSS, row.buffers == 1 ? KIV_CTRL_CROSS : 0u);
        kivTestStepVblanks(1);
        n = take();
        EXPECT_EQ(count_cross(d, 1), 0) << "the press is not given again";
    }

    // A button held across the skipped samples and released is not a new press.
    kivTestReset();
    kivTestInput("press circle");
    kivTestStepVblanks(1);
    ASSERT_EQ(kivCtrlReadBufferPositive(0, d, 1), 1);
    EXPECT_EQ(d[0].Buttons, KIV_CTRL_CIRCLE);
    kivTestStepVblanks(1);
    kivTestInput("release circle");
    kivTestStepVblanks(1);
    ASSERT_EQ(kivCtrlReadBufferPositive(0, d, 1), 1);
    EXPECT_EQ(d[0].Buttons, 0u);
}

TEST_F(Input, ATouchShorterThanAFrameReachesOneSample) {
    ASSERT_EQ(kivTouchSetSamplingState(1, KIV_TOUCH_SAMPLING_STATE_START), 0);
    KivTouchData all[8];
    kivTouchRead(1, all, 8);
    kivTestInput("touch 1 down 0 100 200");
    kivTestInput("touch 1 up 0");
    kivTestStepVblanks(3);
    ASSERT_EQ(kivTouchRead(1, all, 8), 3);
    EXPECT_EQ(all[0].reportNum, 1u);
    EXPECT_EQ(all[0].report[0].x, 200);
    EXPECT_EQ(all[1].reportNum, 0u);
    EXPECT_EQ(all[2].reportNum, 0u);
}

// A reader that peeks less often than the panel is sampled still sees a whole tap that fell
// between two of its peeks, once, and then sees it lift; a finger it has seen is not repeated.
TEST_F(Input, ATapBetweenTwoPeeksReachesThePeekOnce) {
    ASSERT_EQ(kivTouchSetSamplingState(0, KIV_TOUCH_SAMPLING_STATE_START), 0);
    struct Row {
        const char* name;
        int held;  // blanks sampled with the finger down
        int late;  // blanks after the lift before the next peek
    };
    for (const Row& row : {Row{"one blank, peeked the blank after", 1, 1},
                           Row{"two blanks, peeked three later", 2, 3},
                           Row{"one blank, peeked a second later", 1, 60}}) {
        SCOPED_TRACE(row.name);
        KivTouchData d;
        ASSERT_EQ(kivTouchPeekRegion(0, &d, 1, 1), 1);
        ASSERT_EQ(d.reportNum, 0u);
        kivTestInput("touch 0 down 2 300 100");
        kivTestStepVblanks(row.held);
        kivTestInput("touch 0 up 2");
        kivTestStepVblanks(row.late);
        ASSERT_EQ(kivTouchPeekRegion(0, &d, 1, 1), 1);
        ASSERT_EQ(d.reportNum, 1u) << "the tap reaches the peek";
        EXPECT_EQ(d.report[0].x, 600);
        ASSERT_EQ(kivTouchPeekRegion(0, &d, 1, 1), 1);
        EXPECT_EQ(d.reportNum, 0u) << "the next peek sees the finger lift";
    }

    // A finger the reader saw down and that lifted between peeks is not given again.
    KivTouchData d;
    kivTestInput("touch 0 down 1 10 10");
    kivTestStepVblanks(1);
    ASSERT_EQ(kivTouchPeekRegion(0, &d, 1, 1), 1);
    ASSERT_EQ(d.reportNum, 1u);
    kivTestStepVblanks(1);
    kivTestInput("touch 0 up 1");
    kivTestStepVblanks(2);
    ASSERT_EQ(kivTouchPeekRegion(0, &d, 1, 1), 1);
    EXPECT_EQ(d.reportNum, 0u);
}

TEST_F(Input, DigitalModeCentresSticksAndInterceptHidesButtons) {
    kivTestInput("stick L 0 255");
    kivTestInput("press start");
    kivCtrlSetButtonIntercept(1);
    kivTestStepVblanks(1);
    KivCtrlData d;
    ASSERT_EQ(kivCtrlPeekBufferPositive(0, &d, 1), 1);
    EXPECT_EQ(d.Buttons, 0u);
    EXPECT_EQ(d.Lx, 128);
    EXPECT_EQ(d.Ly, 128);
    kivCtrlSetButtonIntercept(0);
    kivTestStepVblanks(1);
    kivCtrlPeekBufferPositive(0, &d, 1);
    EXPECT_EQ(d.Buttons, KIV_CTRL_START);
}

TEST_F(Input, ScriptFileRunsAgainstTheVblankCounter) {
    char path[] = "/tmp/kiv_input_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const char script[] = "0 press up\n2 press down\n2 release up\n";
    ASSERT_EQ(write(fd, script, sizeof script - 1), ssize_t(sizeof script - 1));
    close(fd);
    setenv("KIV_INPUT", path, 1);
    kivTestReset();

    uint32_t seen[3];
    for (uint32_t& b : seen) {
        KivCtrlData d;
        ASSERT_EQ(kivCtrlPeekBufferPositive(0, &d, 1), 1);
        b = d.Buttons;
        kivTestStepVblanks(1);
    }
    EXPECT_EQ(seen[0], KIV_CTRL_UP);
    EXPECT_EQ(seen[1], KIV_CTRL_UP);
    EXPECT_EQ(seen[2], KIV_CTRL_DOWN);
    unlink(path);
}

TEST_F(Input, TouchReportsAreSensorUnitsWithAFreshIdPerTouch) {
    KivTouchPanelInfo info;
    ASSERT_EQ(kivTouchGetPanelInfo(KIV_TOUCH_PORT_BACK, &info), 0);
    EXPECT_EQ(info.maxAaX - info.minAaX, 1920);
    EXPECT_EQ(info.maxAaY - info.minAaY, 1088);
    KivTouchData d;

    kivTestInput("touch 0 down 1 480 272");
    kivTestStepVblanks(1);
    ASSERT_EQ(kivTouchPeekRegion(0, &d, 1, 1), 1);
    EXPECT_EQ(d.reportNum, 0u) << "sampling is off until switched on";

    ASSERT_EQ(kivTouchSetSamplingState(0, KIV_TOUCH_SAMPLING_STATE_START), 0);
    kivTestInput("touch 1 down 0 10 10");  // the rear panel is not sampled
    kivTestStepVblanks(1);
    ASSERT_EQ(kivTouchPeekRegion(0, &d, 1, 1), 1);
    ASSERT_EQ(d.reportNum, 1u);
    EXPECT_EQ(d.report[0].x, 960);
    EXPECT_EQ(d.report[0].y, 544);
    uint8_t first = d.report[0].id;
    ASSERT_EQ(kivTouchPeekRegion(1, &d, 1, 1), 1);
    EXPECT_EQ(d.reportNum, 0u);

    kivTestInput("touch 0 up 1");
    kivTestStepVblanks(1);
    kivTestInput("touch 0 down 1 0 543");
    kivTestStepVblanks(1);
    ASSERT_EQ(kivTouchPeekRegion(0, &d, 1, 1), 1);
    ASSERT_EQ(d.reportNum, 1u);
    EXPECT_NE(d.report[0].id, first);
    EXPECT_EQ(d.report[0].y, 1086);

    KivTouchData all[64];
    EXPECT_EQ(kivTouchRead(0, all, 64), 5);  // start and four blanks
    EXPECT_EQ(kivTouchRead(0, all, 64), 0);
    EXPECT_EQ(all[3].reportNum, 0u);  // the blank after the finger lifted
}

// No reset first: a program's first look at the panels sees the whole-panel region.
TEST(Touch, WholePanelRegionHoldsBeforeAnyReset) {
    ASSERT_EQ(kivTouchSetSamplingState(0, KIV_TOUCH_SAMPLING_STATE_START), 0);
    ASSERT_EQ(kivTestInput("touch 0 down 0 20 20"), 0);
    kivTestStepVblanks(1);
    KivTouchData d;
    ASSERT_EQ(kivTouchPeekRegion(0, &d, 1, 1u << KIV_TOUCH_REGION_DEFAULT), 1);
    EXPECT_EQ(d.reportNum, 1u);
    kivTestReset();
}

TEST_F(Input, RegionsKeepOnlyTheReportsInsideThem) {
    kivTouchSetSamplingState(0, 1);
    kivTestInput("touch 0 down 0 20 20");
    kivTestInput("touch 0 down 1 480 272");
    kivTestStepVblanks(1);
    KivTouchRegion corner{0, 0, 100, 100};
    ASSERT_EQ(kivTouchSetRegion(0, 1, &corner, 0), 0);
    KivTouchData d;

    struct Case {
        uint32_t mask;
        bool default_on;
        uint32_t reports;
    };
    const Case cases[] = {
        {0x1, true, 2}, {0x2, true, 1}, {0x3, false, 1}, {0x1, false, 0}, {0x0, true, 0}};
    for (const Case& c : cases) {
        kivTouchActivateRegion(0, KIV_TOUCH_REGION_DEFAULT, c.default_on);
        ASSERT_EQ(kivTouchPeekRegion(0, &d, 1, c.mask), 1);
        EXPECT_EQ(d.reportNum, c.reports) << "mask " << c.mask << " default " << c.default_on;
    }
    kivTouchActivateRegion(0, 1, 0);
    kivTouchPeekRegion(0, &d, 1, 0x2);
    EXPECT_EQ(d.reportNum, 0u);
    EXPECT_EQ(kivTouchClearRegion(0, 1), 0);
    EXPECT_EQ(kivTouchSetRegion(0, KIV_TOUCH_REGION_DEFAULT, &corner, 0),
              KIV_TOUCH_ERROR_INVALID_REGION);
    EXPECT_EQ(kivTouchSetRegion(0, 8, &corner, 0), KIV_TOUCH_ERROR_INVALID_REGION);
    EXPECT_EQ(kivTouchSetRegion(2, 1, &corner, 0), KIV_TOUCH_ERROR_INVALID_ARG);
}

TEST_F(Input, MotionFollowsTheScriptOnceSampling) {
    KivMotionState s;
    KivFVector3 up;
    EXPECT_EQ(kivMotionGetState(&s), KIV_MOTION_ERROR_NOT_SAMPLING);
    ASSERT_EQ(kivMotionStartSampling(), 0);
    ASSERT_EQ(kivMotionGetState(&s), 0);
    EXPECT_FLOAT_EQ(s.acceleration.z, -1.0f);
    EXPECT_FLOAT_EQ(s.deviceQuat.w, 1.0f);
    ASSERT_EQ(kivMotionGetBasicOrientation(&up), 0);
    EXPECT_FLOAT_EQ(up.z, 1.0f);

    kivTestInput("motion accel 0.9 0.1 -0.2");
    kivTestStepVblanks(1);
    kivMotionGetState(&s);
    EXPECT_FLOAT_EQ(s.acceleration.x, 0.9f);
    kivMotionGetBasicOrientation(&up);
    EXPECT_FLOAT_EQ(up.x, -1.0f);
    EXPECT_FLOAT_EQ(up.z, 0.0f);
}

TEST_F(Input, KeyboardServiceLinesGoToItsHandler) {
    EXPECT_EQ(kivTestInput("ime enter"), 0);  // no handler: dropped
    std::string seen;
    kivhost::script::SetImeHandler([&](const std::string& action, const std::string& text) {
        seen += action + ":" + text + ";";
    });
    ASSERT_EQ(kivTestLoadScript("1 ime type \"Hello there\"\n1 ime enter\n1 ime preedit "
                                "\"ab\"\n1 ime close\n",
                                nullptr, 0),
              0);
    EXPECT_EQ(seen, "");
    kivTestStepVblanks(1);
    EXPECT_EQ(seen, "type:Hello there;enter:;preedit:ab;close:;");
    kivhost::script::SetImeHandler(nullptr);
}

}  // namespace
