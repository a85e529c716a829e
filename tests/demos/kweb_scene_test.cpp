// The saucer scene's rules and the mail dialog's call pattern, without drawing.
#include <gtest/gtest.h>
#include <kiv/commondialog.h>
#include <kiv/testing.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "kweb_mail_dialog/font.h"
#include "kweb_mail_dialog/mail_dialog.h"
#include "kweb_mail_dialog/scene.h"

namespace {

// Counts over the whole grid of 7 rows by 5 columns, so a saucer in place where the glyph has no
// dot also raises the number.
int InPlace() {
    return int(std::count_if(std::begin(s_Ufo), std::end(s_Ufo),
                             [](const Ufo& u) { return u.state == kUfoInPlace; }));
}

// The scene advances by calls and not by a clock, so the tests measure time in frames.
void Frames(int n) {
    for (int i = 0; i < n; ++i) update_graphics();
}

// The scene lives in globals, so each test begins with them zeroed. Zeroed stars are at z = 0,
// where the first update restarts them.
class KwebScene : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(s_Ufo, 0, sizeof s_Ufo);
        std::memset(s_Star, 0, sizeof s_Star);
        s_Select = s_Frame = s_PrevFrame = s_Color = 0;
    }
};

TEST_F(KwebScene, SaucersGatherIntoTheGlyphAndLeaveForTheBlank) {
    s_Select = 9;  // I
    Frames(25);
    EXPECT_EQ(InPlace(), 11);
    // Column col is bit col + 2 of a glyph row, and saucers are stored row by row: row 3, column 2
    // is bit 4 and s_Ufo[17].
    for (int row = 0; row < kUfoRows; ++row)
        for (int col = 0; col < kUfoColumns; ++col)
            EXPECT_EQ(s_Ufo[5 * row + col].state == kUfoInPlace,
                      bool(font_data[9][row] >> (col + 2) & 1));
    s_Select = 0;
    Frames(25);
    EXPECT_EQ(InPlace(), 0);
    EXPECT_TRUE(std::all_of(std::begin(s_Ufo), std::end(s_Ufo),
                            [](const Ufo& u) { return u.state == kUfoAbsent; }));
}

TEST_F(KwebScene, TheCharacterAdvancesEvery180FramesAndButtonsRestartTheWait) {
    // The character changes on the first frame past 180, so 181 updates are needed.
    Frames(181);
    EXPECT_EQ(s_Select, 1);
    Frames(100);
    inc_select();
    EXPECT_EQ(s_Select, 2);
    // inc_select came 100 frames into the wait. Had it not restarted the count, the character
    // would change again 81 frames into these 180.
    Frames(180);
    EXPECT_EQ(s_Select, 2);
    Frames(1);
    EXPECT_EQ(s_Select, 3);
    s_Select = 0;
    dec_select();
    EXPECT_EQ(s_Select, kSelectMax);
    inc_select();
    EXPECT_EQ(s_Select, 0);
}

TEST_F(KwebScene, ResetHoldsTheBlankAndSpeedsTheStarsUp) {
    Frames(1);  // every star reached z = 0 and starts afresh at z = -50
    for (const Star& s : s_Star) {
        EXPECT_EQ(s.z, -50.0f);
        EXPECT_LT(s.speed, 1.0f);
        EXPECT_GE(s.sx, 0.1f);
    }
    s_Select = 5;
    reset_select();
    EXPECT_EQ(s_Select, 0);
    EXPECT_EQ(s_Frame, 0);
    for (const Star& s : s_Star) EXPECT_GE(s.speed, 4.0f);
    // 200 frames would be enough for an automatic advance, but a reset before every update keeps
    // the wait from running out.
    for (int i = 0; i < 200; ++i) {
        reset_select();
        update_graphics();
    }
    EXPECT_EQ(s_Select, 0);
}

TEST_F(KwebScene, SnapshotRoundTripsAndClampsWhatWouldIndexPastTheTables) {
    ASSERT_EQ(get_modeldatasize(), 4224u);
    s_Select = 7;
    Frames(30);
    std::vector<uint8_t> snapshot(get_modeldatasize());
    get_modeldata(snapshot.data());
    const int32_t frame = s_Frame;
    const float x = s_Ufo[3].x;
    // Wipes the scene, so the values checked next can only come from the snapshot.
    SetUp();
    set_modeldata(snapshot.data());
    EXPECT_EQ(s_Select, 7);
    EXPECT_EQ(s_Frame, frame);
    // The wait for the next character restarts at the restored frame.
    EXPECT_EQ(s_PrevFrame, frame);
    EXPECT_EQ(s_Ufo[3].x, x);
    // The first word lands in s_Select and the third in s_Color: 1000 must come back as kSelectMax
    // and -4 as 0.
    const int32_t bad[3] = {1000, 0, -4};
    std::memcpy(snapshot.data(), bad, sizeof bad);
    set_modeldata(snapshot.data());
    EXPECT_EQ(s_Select, kSelectMax);
    EXPECT_EQ(s_Color, 0);
    // An update with the clamped values, since this is where they are used as indices.
    Frames(1);
}

TEST(KwebMailDialog, StartsPollsAndEndsOnce) {
    kivTestReset();
    EXPECT_EQ(update_kweb_mail_dialog(), 0);  // no dialog: the idle status
    testing::internal::CaptureStdout();
    EXPECT_EQ(show_kweb_mail_dialog(2), 0);
    EXPECT_EQ(update_kweb_mail_dialog(), KIV_COMMON_DIALOG_STATUS_RUNNING);
    EXPECT_EQ(show_kweb_mail_dialog(1), KIV_COMMON_DIALOG_ERROR_BUSY);
    ASSERT_EQ(kivTestInput("dialog finish"), 0);
    EXPECT_EQ(update_kweb_mail_dialog(), 0);
    EXPECT_EQ(update_kweb_mail_dialog(), 0);
    // The error line is the second show, refused while the first dialog runs. The result line
    // appears once although two updates followed the finish, so the first of them ended the
    // dialog.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: kivNpMailDialogInit = 80020401\nOK: kivNpMailDialogGetResult = 00000000\n");
    std::vector<uint32_t> pixels(1024 * 544, 0);
    EXPECT_EQ(render_kweb_mail_dialog(pixels.data(), nullptr, nullptr), 0);
    EXPECT_EQ(*std::max_element(pixels.begin(), pixels.end()), 0u);  // nothing open, nothing drawn
}

}  // namespace
