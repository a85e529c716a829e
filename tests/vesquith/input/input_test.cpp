// Buttons and sticks over the host's controller: edge masks, key repeat, corrected axes, ids.
#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <cmath>
#include <string>
#include <vector>

#include "Input/Input.h"

namespace {

constexpr float kFrame = 0.016667f;  // seconds of a 60 Hz frame
constexpr int32_t kCross = 10;
constexpr int32_t kCircle = 9;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        kivTestReset();
        ASSERT_TRUE(m_input.Initialise());
    }
    void TearDown() override { kivTestReset(); }

    // Applies the command (if any), shows one frame and updates.
    void Frame(const char* command = nullptr) {
        if (command) {
            ASSERT_EQ(kivTestInput(command), 0) << command;
        }
        kivTestStepVblanks(1);
        m_input.Update(kFrame);
    }

    Input m_input;
};

TEST_F(InputTest, AScriptGivesTheEdgeMasksOfEachFrame) {
    struct Row {
        const char* command;
        bool pressed, held, released, changed;
    };
    const Row rows[] = {
        {"press cross", true, false, false, true},   {nullptr, false, true, false, false},
        {nullptr, false, true, false, false},        {"release cross", false, false, true, true},
        {nullptr, false, false, false, false},       {"press cross", true, false, false, true},
        {"release cross", false, false, true, true},
    };
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE("frame " + std::to_string(i) + " " + (row.command ? row.command : "-"));
        Frame(row.command);
        EXPECT_EQ(m_input.IsPressed(kCross), row.pressed);
        EXPECT_EQ(m_input.IsHeld(kCross), row.held);
        EXPECT_EQ(m_input.IsReleased(kCross), row.released);
        EXPECT_EQ(m_input.IsChanged(kCross), row.changed);
        EXPECT_FALSE(m_input.IsPressed(kCircle) || m_input.IsHeld(kCircle));
    }
}

TEST_F(InputTest, AHeldButtonRepeatsOnItsSecondFrameAfterFourTenthsThenEveryFifth) {
    std::vector<int> pulses, firsts;
    for (int frame = 1; frame <= 70; ++frame) {
        Frame(frame == 1 ? "press cross" : nullptr);
        bool first = true;
        if (m_input.HasPulsed(kCross, &first)) pulses.push_back(frame);
        if (first) firsts.push_back(frame);
    }
    // Frame 2 is the first held one; 24 frames make 0.4 s; then the timer restarts a frame
    // past each 0.2 s, so the period is 13 frames.
    EXPECT_EQ(pulses, (std::vector<int>{2, 26, 39, 52, 65}));
    EXPECT_EQ(firsts, std::vector<int>{2});

    Frame("release cross");
    EXPECT_FALSE(m_input.HasPulsed(kCross));
    Frame("press cross");
    EXPECT_FALSE(m_input.HasPulsed(kCross));
    Frame();
    bool first = false;
    EXPECT_TRUE(m_input.HasPulsed(kCross, &first));
    EXPECT_TRUE(first) << "a new hold starts afresh";
}

// A press that begins and ends between two samples is in one sample only, never held: its first
// pulse comes as it is released, once however often the frame asks; a consumed press, or one
// held into its second frame (which pulsed then), gives none on release.
TEST_F(InputTest, APressSeenInOneSampleOnlyPulsesOnceAsItIsReleased) {
    struct Row {
        const char* name;
        int heldFrames;  // frames the press is seen down in
        bool consumed;   // Consume(cross) in its first frame
        int pulseFrame;  // the frame (1 the first down) that pulses, 0 none
    };
    const Row rows[] = {
        {"a tap", 1, false, 2},
        {"a consumed tap", 1, true, 0},
        {"a press of two frames", 2, false, 2},
        {"a consumed press of two frames", 2, true, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<int> pulses, firsts;
        for (int frame = 1; frame <= row.heldFrames + 2; ++frame) {
            Frame(frame == 1                    ? "press cross"
                  : frame == row.heldFrames + 1 ? "release cross"
                                                : nullptr);
            if (frame == 1 && row.consumed) m_input.Consume(kCross);
            for (int query = 0; query < 2; ++query) {
                bool first = false;
                if (m_input.HasPulsed(kCross, &first)) pulses.push_back(frame);
                if (first) firsts.push_back(frame);
            }
        }
        const std::vector<int> expected =
            row.pulseFrame ? std::vector<int>{row.pulseFrame} : std::vector<int>{};
        EXPECT_EQ(pulses, expected);
        EXPECT_EQ(firsts, expected);
    }
}

TEST_F(InputTest, SticksAreCorrectedToACircleWithADeadZone) {
    struct Row {
        int x, y;
        float axisX, axisY;
    };
    const Row rows[] = {
        {128, 128, 0.0f, 0.0f},        {255, 128, 0.99898f, 0.00310f},
        {255, 0, 0.78293f, -0.78293f}, {0, 255, -0.78293f, 0.78293f},
        {150, 128, 0.0f, 0.0f},        {128, 0, 0.00310f, -0.99898f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y));
        const std::string left = "stick L " + std::to_string(row.x) + " " + std::to_string(row.y);
        const std::string right =
            "stick R " + std::to_string(255 - row.x) + " " + std::to_string(255 - row.y);
        ASSERT_EQ(kivTestInput(right.c_str()), 0);
        Frame(left.c_str());
        EXPECT_NEAR(m_input.GetAxisX(Input::kStickLeft), row.axisX, 2e-4f);
        EXPECT_NEAR(m_input.GetAxisY(Input::kStickLeft), row.axisY, 2e-4f);
        EXPECT_EQ(m_input.GetStickX(), m_input.GetAxisX(Input::kStickLeft));
        EXPECT_EQ(m_input.GetStickY(), m_input.GetAxisY(Input::kStickLeft));
        // The right stick mirrors the left one (255 - b is -(value) up to one byte's step).
        EXPECT_NEAR(m_input.GetAxisX(Input::kStickRight), -row.axisX, 0.01f);
        EXPECT_NEAR(m_input.GetAxisY(Input::kStickRight), -row.axisY, 0.01f);
    }
    // A full diagonal is not limited afterwards: its magnitude stays about 1.107.
    Frame("stick L 255 0");
    EXPECT_NEAR(std::hypot(m_input.GetStickX(), m_input.GetStickY()), 1.107f, 1e-3f);
}

TEST_F(InputTest, ConsumeClearsTheIdForTheRestOfTheFrame) {
    Frame("press cross");
    ASSERT_EQ(kivTestInput("press circle"), 0);
    Frame();
    ASSERT_TRUE(m_input.IsHeld(kCross));
    ASSERT_TRUE(m_input.IsPressed(kCircle));
    m_input.Consume(kCross);
    m_input.Consume(kCircle);
    EXPECT_FALSE(m_input.IsHeld(kCross) || m_input.IsChanged(kCircle) ||
                 m_input.IsPressed(kCircle));
    EXPECT_FALSE(m_input.HasPulsed(kCross));
    Frame();
    EXPECT_TRUE(m_input.IsHeld(kCross)) << "the next sample brings it back";
}

TEST_F(InputTest, IdsWithoutAButtonNeverReportOne) {
    struct Row {
        int32_t id;
        bool reports;
    };
    const Row rows[] = {{0, true},   {12, true},  {13, true},  {14, false},
                        {15, false}, {18, false}, {19, false}, {20, false},
                        {21, false}, {22, false}, {-1, false}, {1000, false}};
    Frame("buttons 0xFFFFFFFF");
    Frame();
    Frame("stick L 255 255");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(Input::GetButtonId(row.id) != 0, row.reports);
        EXPECT_EQ(m_input.IsHeld(row.id), row.reports);
        EXPECT_EQ(m_input.HasPulsed(row.id), row.reports);
        EXPECT_EQ(Input::CheckButton(0xFFFFFFFFu, row.id), row.reports);
        if (row.id != Input::kStickLeft) {
            EXPECT_EQ(m_input.GetAxisX(row.id), 0.0f);
            EXPECT_EQ(m_input.GetAxisY(row.id), 0.0f);
        }
    }
    EXPECT_GT(m_input.GetAxisX(Input::kStickLeft), 0.5f);
    EXPECT_EQ(Input::GetStickId(19), 0);
    EXPECT_EQ(Input::GetStickId(20), 1);
    EXPECT_EQ(Input::GetStickId(18), -1);
}

TEST_F(InputTest, AFailedReadKeepsTheLastMasksAndAxes) {
    Frame("stick L 255 128");
    Frame("press cross");
    kivTestSetPadReadError(KivInt32(0x80340020));
    Frame("release cross");
    EXPECT_TRUE(m_input.IsPressed(kCross));
    EXPECT_GT(m_input.GetStickX(), 0.99f);
    kivTestSetPadReadError(0);
    Frame();
    EXPECT_TRUE(m_input.IsReleased(kCross));
}

}  // namespace
