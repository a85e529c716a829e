// The scroll view base: how it is built, the range delta per axis, the edge stretch, the two
// default bars with their layout, feeding and fade, attaching bars, and destruction with a
// running animation or in a touch's net.
#include <gtest/gtest.h>

#include "expect_v4.h"
#include "scroll_fixture.h"
#include "widget/w_scroll_bar.h"
#include "widget/w_scroll_bar_touch.h"
#include "widget/w_scroll_view_sbar_controller.h"

namespace quv_ui_test {
namespace {

using quv::ui::Event;
using quv::ui::ScrollBar;
using quv::ui::ScrollBarTouch;
using quv::ui::ScrollViewManager;
using quv::ui::ScrollViewScrollBarController;

// Positions grow upwards, so a box's top is its larger y. With the view's origin at 0, the window
// spans -150 to 150 across and 100 to -100 down, and the expected numbers in the tests below
// follow from these edges.
class ScrollViewBaseTest : public ScrollFixture {
protected:
    // A 300 x 200 view at the scene's centre with a content box (left, top, right, bottom).
    OpenBase* View(v4 box) {
        OpenBase* sv = Make<OpenBase>(v4(0, 0, 0, 0), v4(300, 200, 0, 0));
        sv->SetViewBox(box);
        return sv;
    }
};

// An empty content box is enough here: the inner view, the background and both bars exist before
// there is anything to scroll, and the inner view is already as wide as the window.
TEST_F(ScrollViewBaseTest, ConstructionSetsUpTheViewTheBackgroundAndTwoThinBars) {
    OpenBase* sv = View(v4(0, 0, 0, 0));
    EXPECT_TRUE(sv->IsEnableEvent(0x5380));
    EXPECT_TRUE(sv->m_gesture_enable & Widget::GESTURE_TYPE_MOCHI);
    EXPECT_TRUE(sv->m_clip);
    ASSERT_NE(sv->GetDrawObj(ScrollViewBase::OBJ_BG), nullptr);
    Widget* view = sv->GetView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(sv->GetInternalWidget(), view);
    EXPECT_TRUE(view->m_parent_protected);
    // Comparing the masked value with the mask demands both bits; a plain truth test would pass
    // with one of them.
    EXPECT_EQ(view->m_notify_layout_mode & 0x300, 0x300);
    EXPECT_TRUE(view->IsInherit(quv::ui::ScrollViewParent::TypeName()));
    EXPECT_TRUE(sv->IsInherit(ScrollViewBase::TypeName()));
    ASSERT_NE(sv->GetVerticalScrollBar(), nullptr);
    ASSERT_NE(sv->GetHorizontalScrollBar(), nullptr);
    EXPECT_EQ(sv->GetVerticalScrollBar()->GetSize(Widget::GET_CURRENT).extract_x(), 4.0f);
    EXPECT_EQ(sv->GetHorizontalScrollBar()->GetSize(Widget::GET_CURRENT).extract_y(), 4.0f);
    EXPECT_EQ(sv->GetVerticalScrollBar()->GetScrollType(), ScrollBar::SCROLL_TYPE_VERTICAL);
    EXPECT_EQ(sv->GetSnapPower(), ScrollViewBase::SNAP_POWER_DEFAULT);
    EXPECT_EQ(view->GetSize(Widget::GET_CURRENT).extract_x(), 300.0f);
}

// The delta is how far the position lies beyond its allowed range, so subtracting it brings the
// content back. Content 600 wide at x 200 has its left edge at -100, 50 inside the window's -150,
// which gives 50; x 150 would close the gap. On an axis where the content is no larger than the
// window, the delta is the whole offset from the centre, and that axis is missing from the move
// direction.
TEST_F(ScrollViewBaseTest, ViewDeltaPerAxis) {
    struct Row {
        const char* what;
        v4 box;
        v4 pos;
        float dx, dy;
        uint32_t dir;
    } rows[] = {
        {"narrower, centred", v4(-100, 50, 100, -50), v4(0, 0, 0, 0), 0, 0, 0},
        {"narrower, off centre", v4(-100, 50, 100, -50), v4(30, -20, 0, 0), 30, -20, 0},
        {"as large, in place", v4(-150, 100, 150, -100), v4(0, 0, 0, 0), 0, 0, 0},
        {"as large, moved", v4(-150, 100, 150, -100), v4(20, -10, 0, 0), 20, -10, 0},
        {"larger, inside", v4(-300, 200, 300, -200), v4(100, -50, 0, 0), 0, 0, 3},
        {"larger, past left and top", v4(-300, 200, 300, -200), v4(200, -150, 0, 0), 50, -50, 3},
        {"larger, past right and bottom", v4(-300, 200, 300, -200), v4(-200, 150, 0, 0), -50, 50,
         3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        OpenBase* sv = View(row.box);
        const v2 d = sv->GetViewDelta(row.pos);
        EXPECT_FLOAT_EQ(d.extract_x(), row.dx);
        EXPECT_FLOAT_EQ(d.extract_y(), row.dy);
        EXPECT_EQ(sv->GetMoveDir(), row.dir);
        delete sv;
    }
}

// Content 400 high at y -200 has its top at 0, which is 100 below the window's top at 100. The
// stretch is 1.1 there and 1.05 for a gap of 50, so these rows gain 0.001 of scale per unit
// pulled.
TEST_F(ScrollViewBaseTest, AContentPulledPastAnEdgeIsStretchedWithThatEdgePinned) {
    struct Row {
        const char* what;
        bool edge_scale;
        float pos_y, scale_y, pinned_content_y, window_y;
    } rows[] = {
        {"100 past the top", true, -200, 1.1f, 200, 100},
        {"50 past the bottom", true, 150, 1.05f, -200, -100},
        {"stretch off", false, -200, 1.0f, 200, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        OpenBase* sv = View(v4(-150, 200, 150, -200));
        sv->SetEdgeScale(row.edge_scale);
        sv->BlockUpdateViewPort();  // no settle pulls it back
        sv->SetViewPos(v4(0, row.pos_y, 0, 0), nullptr);
        RunFrame();
        Widget* view = sv->GetView();
        EXPECT_NEAR(view->GetScale(Widget::GET_CURRENT).extract_y(), row.scale_y, 1e-5f);
        // The edge is taken through the view's world matrix and back into the scroll view's space,
        // so scale and offset both count. Scaling about the centre alone would draw the top at 200
        // * 1.1 - 200 = 20; the offset has to add the other 80 to reach 100. With the stretch off
        // the edge stays at -200 + 200 = 0.
        const v4 edge =
            sv->GetWorldInvMatrix() * (view->GetWorldMatrix() * v4(0, row.pinned_content_y, 0, 1));
        EXPECT_NEAR(edge.extract_y(),
                    row.edge_scale ? row.window_y : row.pos_y + row.pinned_content_y, 1e-3f);
        delete sv;
    }
}

// The bars are 4 thick and stand 1 in from their edge: 150 - 1 - 2 = 147. A lone vertical bar
// leaves 2 free at both ends, hence 196. Beside a horizontal bar it gives up 5 more at the bottom,
// so its length is 191 and its centre rises by 2.5.
TEST_F(ScrollViewBaseTest, BarsRunAlongTheRightAndBottomEdges) {
    OpenBase* sv = View(v4(0, 0, 0, 0));
    ScrollBar* v = sv->GetVerticalScrollBar();
    ScrollBar* h = sv->GetHorizontalScrollBar();
    EXPECT_FLOAT_EQ(h->GetSize(Widget::GET_CURRENT).extract_x(), 291);
    ExpectNearV4(h->m_pos, -2.5f, -97, 0, 1);
    EXPECT_FLOAT_EQ(v->GetSize(Widget::GET_CURRENT).extract_y(), 191);
    ExpectNearV4(v->m_pos, 147, 2.5f, 0, 1);
    sv->SetHorizontalScrollBar(nullptr);  // a lone vertical bar takes the whole edge
    EXPECT_FLOAT_EQ(v->GetSize(Widget::GET_CURRENT).extract_y(), 196);
    ExpectNearV4(v->m_pos, 147, 0, 0, 1);
    // The test still reads the detached bar, so removal has to mark it for destruction and leave
    // the freeing to a later point.
    EXPECT_TRUE(h->IsDestroy());
}

// The value is the distance from the content's top down to the window's top: at y 0 the top of a
// 400 high content is at 200, 100 above the window's. Pulling past the top adds the gap to the
// maximum, 400 + 50, and holds the value at 0 rather than letting it go negative.
TEST_F(ScrollViewBaseTest, BarsShowTheRangeAndHideWhenTheContentFits) {
    struct Row {
        const char* what;
        float content_h, pos_y;
        bool shown;
        float max, value;
    } rows[] = {
        {"content 150", 150, 0, false, 0, 0},
        {"content 400 at its top", 400, -100, true, 400, 0},
        {"content 400 in the middle", 400, 0, true, 400, 100},
        {"content 400 pulled 50 past its top", 400, -150, true, 450, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        OpenBase* sv = View(v4(-150, row.content_h / 2, 150, -row.content_h / 2));
        sv->SetViewPos(v4(0, row.pos_y, 0, 0), nullptr);
        // Feeding the bars by a direct call, with no frame run, keeps the settle from moving the
        // pulled content back before the range is read.
        sv->UpdateScrollRange();
        ScrollBar* bar = sv->GetVerticalScrollBar();
        EXPECT_EQ(bar->m_show_alpha, row.shown ? 1.0f : 0.0f);
        if (row.shown) {
            EXPECT_FLOAT_EQ(bar->GetMaxValue(), row.max);
            EXPECT_FLOAT_EQ(bar->GetVisibleAmount(), 200);
            EXPECT_FLOAT_EQ(bar->GetValue(), row.value);
        }
        delete sv;
    }
}

// The fade is not linear: a quarter of the alpha is gone at half time and the rest goes in the
// second half. It acts on m_meta_alpha, apart from the m_show_alpha that hides a bar when the
// content fits.
TEST_F(ScrollViewBaseTest, ADisplayBarFadesOutUnlessTrackedATouchBarNever) {
    struct Row {
        const char* what;
        bool touch_bar, tracking;
        float alpha[3];  // at 0, 100 and 200 milliseconds
    } rows[] = {
        {"no finger", false, false, {1.0f, 0.75f, 0.0f}},
        {"a finger drags", false, true, {1.0f, 1.0f, 1.0f}},
        {"touch bar", true, false, {1.0f, 1.0f, 1.0f}},
    };
    ScrollViewScrollBarController controller;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ScrollBar* bar =
            row.touch_bar ? new ScrollBarTouch(scene, nullptr) : new ScrollBar(scene, nullptr);
        bar->SetSize(v4(4, 200, 0, 0));
        ScrollViewScrollBarController::RangeParam p;
        p.m_sbar_v = bar;
        p.m_value = v2(0, 30);
        p.m_max_value = v2(0, 400);
        p.m_visible_amount = v2(0, 200);
        p.m_is_tracking = row.tracking;
        controller.UpdateRange(p);
        EXPECT_FLOAT_EQ(bar->m_meta_alpha, row.alpha[0]);
        // Six frames cover 100 milliseconds. UpdateRange is called once per row, so the fade has
        // to run on by itself from that single call.
        Frames(6);
        EXPECT_NEAR(bar->m_meta_alpha, row.alpha[1], 0.02f);
        Frames(6);
        EXPECT_NEAR(bar->m_meta_alpha, row.alpha[2], 0.02f);
        delete bar;
    }
}

TEST_F(ScrollViewBaseTest, AttachingABarAgainKeepsItAndReplacingOneDestroysTheOld) {
    OpenBase* sv = View(v4(-150, 200, 150, -200));
    ScrollBar* original = sv->GetVerticalScrollBar();
    auto* bar = new ScrollBarTouch(sv, nullptr);
    bar->SetSize(v4(6, 0, 0, 0));
    sv->SetVerticalScrollBar(bar);
    EXPECT_TRUE(original->IsDestroy());
    sv->SetVerticalScrollBar(bar);  // as a parameter set applied twice does
    EXPECT_FALSE(bar->IsDestroy());
    EXPECT_EQ(sv->GetVerticalScrollBar(), bar);
    // The bar came with height 0 and gets its length from attaching. It is 191 and not 196 because
    // the default horizontal bar is still in place.
    EXPECT_FLOAT_EQ(bar->GetSize(Widget::GET_CURRENT).extract_y(), 191);
    RunFrame();

    // Dragging the touch bar to 50 puts the window's top 50 below the content's top.
    bar->SetValue(50.0f, false);
    Event e(quv::ui::EV_COMMAND, Event::MODE_DISPATCH, Event::ROUTE_FORWARD, 0, 0, 0, 0, 0);
    // The change event is sent by hand since no finger drags the bar, and RunCallbacks then
    // delivers it. The content's top rests at y -100, so a value of 50 gives -100 + 50 = -50.
    bar->DoEvent(ScrollBarTouch::CB_SCROLLBAR_CHANGED, &e);
    RunCallbacks();
    EXPECT_FLOAT_EQ(ViewPos(sv).extract_y(), -50.0f);

    // Once replaced, the old bar no longer drives the view.
    sv->SetVerticalScrollBar(nullptr);
    EXPECT_TRUE(bar->IsDestroy());
    EXPECT_EQ(sv->GetVerticalScrollBar(), nullptr);
}

// Blocks are counted. After two of them the first unblock leaves the content at -300, and the
// second brings the count to zero and settles it at -100, where its top meets the window's top.
TEST_F(ScrollViewBaseTest, OnlyTheLastUnblockRunsTheSettle) {
    OpenBase* sv = View(v4(-150, 200, 150, -200));
    sv->m_null_view_box = true;  // the settle moves at once
    sv->BlockUpdateViewPort();
    sv->BlockUpdateViewPort();
    sv->SetViewPos(v4(0, -300, 0, 0), nullptr);
    sv->UnblockUpdateViewPort();
    EXPECT_FLOAT_EQ(ViewPos(sv).extract_y(), -300.0f);
    sv->UnblockUpdateViewPort();
    EXPECT_FLOAT_EQ(ViewPos(sv).extract_y(), -100.0f);
}

TEST_F(ScrollViewBaseTest, DeletingAViewWhoseSettleRunsOrThatATouchFollows) {
    OpenBase* sv = View(v4(-150, 200, 150, -200));
    RunFrame();
    // The position is set after a first frame has laid the view out; the next frame then finds the
    // content 200 past its top and starts the timer that the deletion has to take down.
    sv->SetViewPos(v4(0, -300, 0, 0), nullptr);
    RunFrame();
    ASSERT_NE(sv->m_timer, nullptr);  // the 200 ms settle back to the top
    delete sv;                        // the sanitizer build sees any late timer report

    OpenBase* touched = View(v4(-150, 200, 150, -200));
    RunFrame();
    RunFrame({"touch 0 down 0 480 272"});
    ASSERT_TRUE(ScrollViewManager::GetInstance().IsHit(touched));
    delete touched;
    // The pointer's view is already gone, so it serves as an address to look up and must not be
    // read through.
    EXPECT_FALSE(ScrollViewManager::GetInstance().IsHit(touched));
    // The finger outlives the view: its release still has to pass through the touch handling, now
    // without the view it went down on.
    RunFrame({"touch 0 up 0"});
}

}  // namespace
}  // namespace quv_ui_test
