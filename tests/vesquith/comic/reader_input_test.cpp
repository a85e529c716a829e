// Reader input: each control scheme's inputs into actions, the action list's order, limit and
// filter, and the scheme that follows the helper's option.
#include <gtest/gtest.h>

#include <vector>

#include "Comic/ReaderHelper.h"
#include "Comic/ReaderInput.h"
#include "scripted_input.h"

namespace {

using comic_test::ScriptedInput;
using Flag = ReaderInput::ControlActionFlag;

// Supplies only the scheme number, as a public field, so a test can switch schemes between two
// calls on the same reader.
struct SchemeHelper : ReaderHelper {
    unsigned GetControlScheme() const override { return scheme; }
    unsigned scheme = 0;
};

// These are bit positions in the input masks: kRight is 3, so its mask is 1 << 3 = 8. The fixed
// int32_t type matches the lists in the rows below.
enum : int32_t {
    kUp = 2,
    kRight = 3,
    kDown = 4,
    kLeft = 5,
    kL = 6,
    kR = 7,
    kTriangle = 8,
    kCircle = 9,
    kCross = 10,
    kSquare = 11
};

// Empties the list by asking until null comes back. Only the flag is copied out, so no action
// pointer is kept past the next call.
std::vector<uint32_t> Drain(ReaderInput& input) {
    std::vector<uint32_t> flags;
    while (ReaderInput::ReaderAction const* action = input.GetNextAction())
        flags.push_back(action->flag);
    return flags;
}

TEST(ReaderInputTest, SchemesTurnInputsIntoActions) {
    struct Row {
        unsigned scheme;
        std::vector<int32_t> pulsed;
        std::vector<int32_t> pressed;
        std::vector<int32_t> held;
        std::vector<uint32_t> actions;  // newest first
    };
    // Where both inputs of an opposing pair are active, one action is expected: up with down gives
    // only the next page, and kR with kL only zoom in. Pairs differ by scheme, so in scheme 3
    // kCircle beats kUp.
    const Row rows[] = {
        {0, {kUp}, {}, {}, {Flag::kNextPage}},
        {0, {kUp, kDown}, {}, {}, {Flag::kNextPage}},
        {0, {kDown}, {}, {}, {Flag::kPrevPage}},
        {0, {kRight, kLeft}, {}, {}, {Flag::kNextAnim}},
        {0, {kLeft, kCross}, {}, {}, {Flag::kSoundtrackTrigger, Flag::kPrevAnim}},
        {0, {}, {kTriangle}, {kR, kL}, {Flag::kResetView, Flag::kZoomIn}},
        {0, {}, {}, {kL}, {Flag::kZoomOut}},
        {0, {kTriangle}, {}, {}, {}},  // reset view is tested as pressed
        {1, {kRight}, {}, {}, {Flag::kNextPage}},
        {1,
         {kL, kDown},
         {kUp},
         {kCross},
         {Flag::kSoundtrackTrigger, Flag::kResetView, Flag::kZoomOut, Flag::kPrevAnim}},
        {1, {kUp}, {}, {}, {}},
        {2, {kLeft, kCircle}, {kSquare}, {}, {Flag::kResetView, Flag::kNextAnim, Flag::kNextPage}},
        {2, {kRight}, {}, {kTriangle}, {Flag::kZoomIn, Flag::kPrevPage}},
        {3, {kDown}, {}, {}, {Flag::kNextAnim}},
        {3, {kUp}, {}, {}, {Flag::kPrevAnim}},
        {3, {kCircle, kUp}, {}, {}, {Flag::kNextAnim}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "scheme " << row.scheme << " row with "
                                        << row.actions.size() << " actions");
        SchemeHelper helper;
        helper.scheme = row.scheme;
        ReaderInput reader(&helper);
        ScriptedInput pad;
        pad.pulsed.insert(row.pulsed.begin(), row.pulsed.end());
        pad.pressed.insert(row.pressed.begin(), row.pressed.end());
        pad.held.insert(row.held.begin(), row.held.end());
        // The return value must say whether the input led to an action, so rows with an empty list
        // expect false.
        EXPECT_EQ(reader.ParseInput(pad), !row.actions.empty());
        EXPECT_EQ(reader.GetCurrentSchemeIndex(), int(row.scheme));
        EXPECT_EQ(Drain(reader), row.actions);
    }
}

TEST(ReaderInputTest, TheStickPansBeyondItsThreshold) {
    struct Row {
        unsigned scheme;
        float x, y;
        bool pans;
        float panX, panY;
    };
    // Each axis is tested alone: 0.5 with 0.03 pans, but the small part is cleared to 0. The size
    // counts and not the sign, as -0.3 shows. In scheme 3 even 0.9 on both axes gives no pan.
    const Row rows[] = {{0, 0.04f, 0.04f, false, 0, 0},
                        {0, 0.0f, -0.3f, true, 0.0f, -0.3f},
                        {1, 0.5f, 0.03f, true, 0.5f, 0.0f},
                        {3, 0.9f, 0.9f, false, 0, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.scheme << " " << row.x << " " << row.y);
        SchemeHelper helper;
        helper.scheme = row.scheme;
        ReaderInput reader(&helper);
        ScriptedInput pad;
        pad.axisX = row.x;
        pad.axisY = row.y;
        EXPECT_EQ(reader.ParseInput(pad), row.pans);
        ReaderInput::ReaderAction const* action = reader.GetNextAction();
        ASSERT_EQ(action != nullptr, row.pans);
        // The assertion above also passes when no pan was expected and none came, so the null
        // pointer has to be skipped here.
        if (!action) continue;
        EXPECT_EQ(action->flag, Flag::kPan);
        EXPECT_FLOAT_EQ(action->x, row.panX);
        EXPECT_FLOAT_EQ(action->y, row.panY);
    }
}

TEST(ReaderInputTest, TheListHoldsTenActionsAndHandsOutEachFlagsNewest) {
    ReaderInput reader(nullptr);
    // AddAction returns the length of the list after the call, hence i + 1. At ten entries it
    // keeps returning 10 and the new action is lost.
    for (unsigned i = 0; i < 9; ++i) EXPECT_EQ(reader.AddAction(Flag::kNextPage, 0, 0), i + 1);
    EXPECT_EQ(reader.AddAction(Flag::kPan, 1.0f, 2.0f), 10u);
    EXPECT_EQ(reader.AddAction(Flag::kPrevPage, 0, 0), 10u) << "an 11th action is dropped";
    ReaderInput::ReaderAction const* pan = reader.GetNextAction();
    ASSERT_NE(pan, nullptr);
    EXPECT_EQ(pan->flag, Flag::kPan);
    EXPECT_FLOAT_EQ(pan->y, 2.0f);
    // The nine equal page turns come out as a single action, after which the list is empty.
    EXPECT_EQ(Drain(reader), std::vector<uint32_t>{Flag::kNextPage});

    reader.AddAction(Flag::kPan, 0.1f, 0);
    reader.AddAction(Flag::kNextPage, 0, 0);
    // The pan of 0.2 is newer than the one of 0.1, so it comes out first and the older one is
    // never handed out; only the page turn between them follows.
    reader.AddAction(Flag::kPan, 0.2f, 0);
    ReaderInput::ReaderAction const* later = reader.GetNextAction();
    ASSERT_NE(later, nullptr);
    EXPECT_FLOAT_EQ(later->x, 0.2f);
    EXPECT_EQ(Drain(reader), std::vector<uint32_t>{Flag::kNextPage});

    reader.AddAction(Flag::kNextPage, 0, 0);
    reader.AddAction(Flag::kZoomIn, 0, 0);
    reader.AddAction(Flag::kPrevAnim, 0, 0);
    // Filter keeps the actions whose flag is passed and drops the others, here the zoom and the
    // animation step.
    reader.Filter(Flag::kNextPage);
    EXPECT_EQ(Drain(reader), std::vector<uint32_t>{Flag::kNextPage});
    reader.AddAction(Flag::kNextPage, 0, 0);
    reader.ClearActionList();
    EXPECT_EQ(reader.GetNextAction(), nullptr);
}

TEST(ReaderInputTest, SchemesFollowTheHelperWithinRange) {
    SchemeHelper helper;
    ReaderInput reader(&helper);
    // The built-in schemes have indices 0 to 3, so 4 is just past the end until a scheme is
    // registered below.
    EXPECT_EQ(reader.GetControlScheme(4), nullptr);
    EXPECT_EQ(reader.GetControlScheme(-1), nullptr);
    helper.scheme = 1;
    EXPECT_EQ(reader.UpdateControlScheme(), 1u);
    EXPECT_EQ(reader.GetCurrentSchemeIndex(), 1);
    EXPECT_EQ(reader.GetControlInput(Flag::kNextPage), 1u << kRight);
    helper.scheme = 5;
    // The return value is the number the helper asked for, even when it is refused, so only
    // GetCurrentSchemeIndex tells which scheme is in use.
    EXPECT_EQ(reader.UpdateControlScheme(), 5u);
    EXPECT_EQ(reader.GetCurrentSchemeIndex(), 1) << "out of range keeps the scheme";
    EXPECT_EQ(reader.GetControlInput(ReaderInput::ControlActionFlag(0)), 0u);
    EXPECT_EQ(reader.GetControlInput(ReaderInput::ControlActionFlag(Flag::kPrevAnim | Flag::kPan)),
              1u << kL);
    ReaderInput::ControlScheme custom{};
    custom.inputs[0] = 1u << kSquare;
    // The new scheme gets the next free index, 4. The reader stores the pointer and not a copy, as
    // the check on &custom shows, so a registered scheme must outlive its use by the reader.
    EXPECT_EQ(reader.RegisterControlScheme(&custom), 4);
    EXPECT_EQ(reader.RegisterControlScheme(nullptr), -1);
    EXPECT_EQ(reader.GetControlScheme(4), &custom);
    // 0x28 has bits 3 and 5 set. Each call returns the lowest set bit and clears it in the
    // caller's variable, leaving 0x20 and then 0; an empty mask gives 22.
    unsigned mask = 0x28;
    EXPECT_EQ(ReaderInput::ProcessInputList(mask), 3u);
    EXPECT_EQ(ReaderInput::ProcessInputList(mask), 5u);
    EXPECT_EQ(ReaderInput::ProcessInputList(mask), 22u);
}

}  // namespace
