// How a scroll view follows a finger: taking a touch away from a pressed child only after a
// clear move while keeping the finger's anchor on the content, the end of following by a
// release outside or a lost one, second presses, the flick and the pulled release, and the
// rear pad's chain that scrolls the outer view first.
#include <gtest/gtest.h>

#include "scroll_fixture.h"
#include "widget/core/environment_records.h"
#include "widget/w_button_base.h"
#include "widget/w_scroll_bar.h"

namespace quv_ui_test {
namespace {

using quv::ui::ButtonBase;
using quv::ui::Event;
using quv::ui::ScrollViewManager;
using quv::ui::ScrollViewTimer;

class ScrollFollowTest : public ScrollFixture {
protected:
    // A 300 x 200 view whose content is 300 x 600, the content's centre at the view's centre.
    OpenScroll* Column() {
        OpenScroll* sv = Make<OpenScroll>(v4(0, 0, 0, 0), v4(300, 200, 0, 0));
        Tile(sv, v4(0, 0, 0, 0), v4(300, 600, 0, 0));
        Frames(2);
        return sv;
    }
    void Lift() { RunFrame({"touch 0 up 0"}); }
};

TEST_F(ScrollFollowTest, APressedButtonKeepsTheTouchUntilTheFingerMovedMoreThan28) {
    OpenScroll* sv = Column();
    auto* button = new ButtonBase(sv->GetInternalWidget(), nullptr);
    button->SetSize(v4(200, 60, 0, 0));
    for (int i = 0; i < 4 && button->m_state != Widget::STATE_READY; ++i) RunFrame();
    Touch("down", 0, 0);
    EXPECT_EQ(button->GetButtonState(), ButtonBase::ST_BTN_PRESS);
    EXPECT_EQ(sv->m_hit_id, 0);  // following, without the grab
    EXPECT_FALSE(sv->IsGrabbed());
    Touch("move", 0, 20);
    EXPECT_FALSE(sv->IsGrabbed());
    EXPECT_FLOAT_EQ(ViewPos(sv).extract_y(), 0.0f);
    Touch("move", 0, 30);
    EXPECT_TRUE(sv->IsGrabbed());
    EXPECT_NE(button->GetButtonState(), ButtonBase::ST_BTN_PRESS);
    // The next move catches up: the content point under the finger stays under it.
    Touch("move", 0, 35);
    EXPECT_FLOAT_EQ(ViewPos(sv).extract_y(), 35.0f);
    Lift();
    EXPECT_EQ(sv->m_hit_id, -1);
    EXPECT_FALSE(sv->IsGrabbed());
}

TEST_F(ScrollFollowTest, AReleaseOutsideOrALostOneEndsFollowing) {
    struct Row {
        const char* what;
        bool lost;
    } rows[] = {{"released outside", false}, {"release lost", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        OpenScroll* sv = Column();
        Touch("down", 0, 0);
        Touch("move", 0, 60);
        Touch("move", 400, 230);  // off the view, beyond the screen's right half
        EXPECT_FLOAT_EQ(ViewPos(sv).extract_y(), 230.0f);  // 30 past the edge, followed
        if (row.lost) {
            // The finger's record says it lifted, but no release event came: the update pass
            // ends following.
            env->GetTouchInfo(0)->m_event_type = quv::ui::EV_TOUCH_RELEASE;
            env->OnUpdatePre();
            env->OnUpdatePost();
        } else {
            Lift();
        }
        EXPECT_EQ(sv->m_hit_id, -1);
        EXPECT_TRUE(ScrollViewManager::GetInstance().HitNet().empty());
        ASSERT_NE(sv->m_timer, nullptr);  // no inertia beyond the edge: the settle back
        EXPECT_EQ(sv->m_timer->m_type, ScrollViewTimer::TIMER_TYPE_SNAP_AUTO);
        EXPECT_NEAR(sv->m_timer->GetTotalTime(), 200.0f, 1.0f);
        Frames(13);
        EXPECT_FLOAT_EQ(ViewPos(sv).extract_y(), 200.0f);
        if (row.lost) Lift();
        sv->DestroyWidget();
        RunFrame();
    }
}

TEST_F(ScrollFollowTest, AFlickCoastsOnAndASecondFingerIsIgnored) {
    OpenScroll* sv = Column();
    Touch("down", 0, -80);
    for (int y = -70; y <= -20; y += 10) Touch("move", 0, static_cast<float>(y));
    EXPECT_FLOAT_EQ(ViewPos(sv).extract_y(), 60.0f);
    // While the finger drags, the bar stays fully shown.
    EXPECT_EQ(sv->GetVerticalScrollBar()->m_meta_alpha, 1.0f);
    Touch("down", 50, 0, 1);  // a second finger while the first is followed
    EXPECT_EQ(sv->m_hit_id, 0);
    Lift();
    ASSERT_NE(sv->m_timer, nullptr);
    EXPECT_EQ(sv->m_timer->m_type, ScrollViewTimer::TIMER_TYPE_MOTION);
    RunFrame({"touch 0 up 1"});
    // 15 units a move on average coast 225 further: past the edge, the bounce ends on it.
    Frames(80);
    EXPECT_FLOAT_EQ(ViewPos(sv).extract_y(), 200.0f);
    EXPECT_EQ(sv->m_timer, nullptr);
    EXPECT_EQ(sv->GetVerticalScrollBar()->m_meta_alpha, 0.0f);  // faded once it came to rest
}

TEST_F(ScrollFollowTest, TheRearPadScrollsTheOuterViewFirstAndPassesOnlyWhatItCannotTake) {
    struct Row {
        const char* what;
        v2 move;
        float page_y, list_x;
    } rows[] = {
        {"down: the page takes it", v2(0, 50), 50, 0},
        {"right: the page is at its edge in x", v2(40, 0), 0, 40},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        MakePage();
        // The host's rear panel reaches no listener: the presses are handed over as the
        // touch routing would, outermost first.
        for (uint32_t slot : {0u, 1u}) {  // the second rear press is ignored
            for (ScrollViewBase* v :
                 {static_cast<ScrollViewBase*>(page), static_cast<ScrollViewBase*>(list)}) {
                Event press(quv::ui::EV_TOUCH_PRESS, v, Event::ROUTE_FORWARD, (1u << 20) | slot, 0,
                            0, 0, 0);
                v->HandleTouchFwEvent(&press);
            }
        }
        ASSERT_EQ(ScrollViewManager::GetInstance().MochiNet().size(), 2u);
        EXPECT_EQ(ScrollViewManager::GetInstance().MochiNet()[0], page);
        EXPECT_EQ(page->m_mc_hit_id, 0);
        ScrollViewManager::GetInstance().DoMochiMove(row.move);
        EXPECT_FLOAT_EQ(ViewPos(page).extract_y(), row.page_y);
        EXPECT_FLOAT_EQ(ViewPos(list).extract_x(), row.list_x);
        Event end(quv::ui::EV_GESTURE_MOCHI_END, page, Event::ROUTE_TERM, (1u << 20) | 0, 0, 0, 0,
                  0);
        page->HandleGestureSingleEvent(&end);
        EXPECT_EQ(page->m_mc_hit_id, -1);
        EXPECT_EQ(list->m_mc_hit_id, -1);
        page->DestroyWidget();
        RunFrame();
    }
}

}  // namespace
}  // namespace quv_ui_test
