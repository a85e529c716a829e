// The programs' pages as they run: the slide's positions over its cycle, a drag of florin_b's
// widget, and the frames of each page (shown, or the off-screen page for mode B) against
// their golden frames.
#include <kiv/appmgr.h>

#include <cmath>
#include <vector>

#include "florin/florin.h"
#include "florin_b/florin_b.h"
#include "florin_c/florin_c.h"
#include "florin_intermittent/florin_intermittent.h"
#include "golden_frame.h"
#include "program_run.h"

namespace testapps::test {
namespace {

constexpr uint32_t kSlide = 0x9e32521d, kDraggable = 0x32b7b67a;

class Pages : public ProgramRun {};

TEST_F(Pages, TheSlideMovesAndRestsInAFiveSecondCycle) {
    // Moves take 90 frames, rests 60: frames 120, 270 and 420 are mid-rest; around frame 45
    // the first move from x = 0 is halfway, linear in x.
    struct Seen {
        int frame;
        float x;
    };
    std::vector<Seen> seen;
    FrameActions actions;
    for (int frame : {45, 120, 270, 420})
        actions.At(frame, [&] {
            if (quv::ui::Widget* w = PageWidget(kSlide))
                seen.push_back({Frame(), w->m_pos.extract_x()});
        });
    EXPECT_EQ(Run(FlorinMain, "430 event quit\n", &actions), 0);
    ASSERT_EQ(seen.size(), 4u);
    // Within a frame's step of the move either way.
    EXPECT_NEAR(seen[0].x, -560.0f * float(seen[0].frame) / 90.0f, 6.3f) << seen[0].frame;
    const float rests[] = {-560.0f, 560.0f, -560.0f};
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(seen[i].frame);
        EXPECT_NEAR(seen[i].x, rests[i - 1], 0.01f);
    }
}

TEST_F(Pages, ATouchDragMovesFlorinBsWidgetInItsParentsPlane) {
    quv::math::v4 before, after;
    FrameActions actions;
    actions.At(6, [&] {
        if (quv::ui::Widget* w = PageWidget(kDraggable)) before = w->m_pos;
    });
    actions.At(30, [&] {
        if (quv::ui::Widget* w = PageWidget(kDraggable)) after = w->m_pos;
    });
    EXPECT_EQ(Run(FlorinBMain,
                  "10 touch 0 down 1 480 212\n14 touch 0 move 1 520 232\n"
                  "18 touch 0 move 1 600 252\n22 touch 0 up 1\n40 event quit\n",
                  &actions),
              0);
    // From the widget's centre (480, 212) 120 pixels right and 40 down on the screen: +120, -40
    // in the parent's plane.
    EXPECT_NEAR(after.extract_x() - before.extract_x(), 120.0f, 2.0f);
    EXPECT_NEAR(after.extract_y() - before.extract_y(), -40.0f, 2.0f);
    EXPECT_NEAR(after.extract_z(), before.extract_z(), 0.01f);
}

// The frame of a running program: the screen, or the shared frame buffer's off-screen page.
std::vector<uint8_t> CopyFrame(bool off_screen) {
    std::vector<uint8_t> rgba(960 * 544 * 4);
    KivUInt32 w = 0, h = 0;
    const KivInt32 r = off_screen ? kivTestCopyOffScreenPage(rgba.data(), rgba.size(), &w, &h)
                                  : kivTestCopyShownFrame(rgba.data(), rgba.size(), &w, &h);
    if (r != 0 || w != 960 || h != 544) return {};
    return rgba;
}

::testing::AssertionResult MatchesGolden(const std::vector<uint8_t>& rgba, const char* name) {
    if (rgba.empty()) return ::testing::AssertionFailure() << "no 960 x 544 frame for " << name;
    return kivtest::MatchesGoldenFrame(std::string(KIV_TESTAPPS_GOLDEN) + "/" + name, rgba.data(),
                                       960, 544, 8);
}

TEST_F(Pages, EachPageMatchesItsGoldenFrame) {
    // Frame 120 is mid-rest of the slide; florin_c and florin_b draw off screen (mode B).
    const struct {
        const char* program;
        Entry entry;
        bool off_screen;
        const char* golden;
    } rows[] = {
        {"florin_c", FlorinCMain, true, "florin_c_mode_b.png"},
        {"florin", FlorinMain, false, "florin.png"},
        {"florin_b", FlorinBMain, true, "florin_b.png"},
        {"florin_intermittent", FlorinIntermittentMain, false, "florin_intermittent.png"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.program);
        TearDown();
        SetUp();
        std::vector<uint8_t> frame;
        FrameActions actions;
        actions.At(120, [&] { frame = CopyFrame(row.off_screen); });
        EXPECT_EQ(Run(row.entry, "130 event quit\n", &actions), 0);
        EXPECT_TRUE(MatchesGolden(frame, row.golden));
    }
}

TEST_F(Pages, FlorinCShowsTextAOnTheScreenAfterVexmoA) {
    std::vector<uint8_t> frame;
    FrameActions actions;
    actions.At(120, [&] { frame = CopyFrame(false); });
    EXPECT_EQ(Run(FlorinCMain, "100 event vexmo_a\n130 event quit\n", &actions), 0);
    EXPECT_TRUE(MatchesGolden(frame, "florin_c_mode_a.png"));
}

// In mode B the program draws off screen and the shell shows none of it: the screen is dark,
// at the start and, after a while in mode A, from the program's next frame off screen (the
// slide moves again at frame 165).
TEST_F(Pages, FlorinCLeavesTheScreenDarkInModeB) {
    auto dark = [](const std::vector<uint8_t>& rgba) {
        if (rgba.empty()) return false;
        for (size_t i = 0; i < rgba.size(); i += 4)
            if (rgba[i] | rgba[i + 1] | rgba[i + 2]) return false;
        return true;
    };
    std::vector<uint8_t> start, mode_a, mode_b;
    FrameActions actions;
    actions.At(60, [&] { start = CopyFrame(false); });
    actions.At(110, [&] { mode_a = CopyFrame(false); });
    actions.At(175, [&] { mode_b = CopyFrame(false); });
    EXPECT_EQ(Run(FlorinCMain, "90 event vexmo_a\n120 event vexmo_b\n180 event quit\n", &actions),
              0);
    EXPECT_TRUE(dark(start)) << "at the start";
    EXPECT_FALSE(dark(mode_a)) << "in mode A";
    EXPECT_TRUE(dark(mode_b)) << "back in mode B";
}

}  // namespace
}  // namespace testapps::test
