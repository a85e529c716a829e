// The sliding drawer: where it may move, the clamp into its area, the keep-inside correction,
// no snap while the content moves fast, aligned snap points with their errors, the hit box
// fitted to the content, and that it is no scroll view to the scroll machinery.
#include <gtest/gtest.h>

#include "scroll_fixture.h"
#include "widget/w_sliding_drawer_param.h"

namespace quv_ui_test {
namespace {

using quv::IDParam;
using quv::ui::ScrollViewSnapPoint;
using quv::ui::ScrollViewTimer;
using quv::ui::SlidingDrawer;

class SlidingDrawerTest : public ScrollFixture {
protected:
    // A 400 x 300 drawer holding one panel of `panel` size centred on `at`.
    OpenDrawer* Drawer(v4 panel, v4 at = v4(0, 0, 0, 0)) {
        OpenDrawer* d = Make<OpenDrawer>(v4(0, 0, 0, 0), v4(400, 300, 0, 0));
        content = Tile(d, at, panel);
        content->m_name = IDParam("panel");
        Frames(2);
        return d;
    }
    Widget* content = nullptr;
};

TEST_F(SlidingDrawerTest, ItMovesWhereTheAreaIsLargerAndTheApplicationAllows) {
    struct Row {
        const char* what;
        v4 panel;
        uint32_t allowed, dir;
        bool inverted;
    } rows[] = {
        {"a smaller panel", v4(100, 100, 0, 0), 3, ScrollViewBase::MoveDir_XY, false},
        {"as wide as the area", v4(400, 100, 0, 0), 3, ScrollViewBase::MoveDir_Y, false},
        {"direction 0", v4(100, 100, 0, 0), 0, ScrollViewBase::MoveDir_None, false},
        {"vertical only", v4(100, 100, 0, 0), 2, ScrollViewBase::MoveDir_Y, false},
        {"wider than the area", v4(500, 100, 0, 0), 3, ScrollViewBase::MoveDir_Y, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        OpenDrawer* d = Drawer(row.panel);
        d->SetMovableDirection(row.allowed);
        EXPECT_EQ(d->GetMovableDirection(), row.allowed);
        EXPECT_EQ(d->GetMoveDir(), row.dir);
        const v4& r = d->GetMovableRange();
        EXPECT_EQ(r.extract_x() > r.extract_z(), row.inverted);
        // Pushed far off: clamped back in, except on an inverted range.
        d->GetView()->SetPos(v4(500, 500, 0, 0));
        d->CheckMovableRange();
        const v4 p = ViewPos(d);
        if (row.inverted) {
            EXPECT_FLOAT_EQ(p.extract_x(), 500.0f);
            // Larger on one axis, the content is kept inside on neither.
            const ScrollViewBase::SnapDelta sd = d->GetSnapDelta(v4(500, 500, 0, 0), v2(0, 0));
            EXPECT_EQ(sd.m_pos.extract_x(), 0.0f);
            EXPECT_EQ(sd.m_pos.extract_y(), 0.0f);
        } else {
            EXPECT_FLOAT_EQ(p.extract_x(), 200.0f - row.panel.extract_x() / 2);
            EXPECT_FLOAT_EQ(p.extract_y(), 100.0f);
        }
        d->DestroyWidget();
        RunFrame();
    }
}

TEST_F(SlidingDrawerTest, WithoutSnapPointsTheContentIsOnlyPulledBackInside) {
    OpenDrawer* d = Drawer(v4(100, 100, 0, 0));
    struct Row {
        const char* what;
        v4 pos;
        float dx, dy;
    } rows[] = {
        {"20 past the left edge", v4(-170, 0, 0, 0), -20, 0},
        {"5 past the top edge", v4(0, 105, 0, 0), 0, 5},
        {"anywhere inside", v4(60, -40, 0, 0), 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const ScrollViewBase::SnapDelta sd = d->GetSnapDelta(row.pos, v2(1, 1));
        EXPECT_FLOAT_EQ(sd.m_pos.extract_x(), row.dx);
        EXPECT_FLOAT_EQ(sd.m_pos.extract_y(), row.dy);
        EXPECT_EQ(sd.m_snap_id, -1);
    }
    d->SetViewPos(v4(60, -40, 0, 0), nullptr);
    Frames(2);
    EXPECT_FLOAT_EQ(ViewPos(d).extract_x(), 60.0f);  // no centring as in a scroll view
    // Nor is the panel off centre drawn stretched, which would show it elsewhere.
    EXPECT_EQ(d->GetView()->GetScale(Widget::GET_CURRENT).extract_x(), 1.0f);
    EXPECT_EQ(d->GetView()->GetOffset().extract_x(), 0.0f);
}

TEST_F(SlidingDrawerTest, NoSnapStartsWhileTheContentMovesFastAndOneFollowsTheRest) {
    OpenDrawer* d = Drawer(v4(100, 100, 0, 0));
    ASSERT_GT(d->AddSnapPoint(ScrollViewSnapPoint(v2(0, 0))), -1);
    Frames(2);
    for (int i = 1; i <= 5; ++i) {
        d->GetView()->SetPos(v4(-1.0f * i, 0, 0, 0));  // 1.0 a frame is fast enough
        RunFrame();
        EXPECT_EQ(d->m_timer, nullptr) << i;
    }
    EXPECT_FLOAT_EQ(d->GetViewVelocity().extract_x(), -1.0f);
    RunFrame();  // at rest: the skipped settle runs in the next layout pass
    RunFrame();
    ASSERT_NE(d->m_timer, nullptr);
    EXPECT_EQ(d->m_timer->m_type, ScrollViewTimer::TIMER_TYPE_SNAP_AUTO);
    Frames(13);
    EXPECT_FLOAT_EQ(ViewPos(d).extract_x(), 0.0f);
}

TEST_F(SlidingDrawerTest, AlignedSnapPointsAndTheirErrors) {
    OpenDrawer* d = Drawer(v4(100, 60, 0, 0), v4(50, 20, 0, 0));
    struct Row {
        SlidingDrawer::SNAP_ALIGN_TYPE align;
        float x, y;
    } rows[] = {
        {SlidingDrawer::SNAP_ALIGN_CENTER, 55, 22}, {SlidingDrawer::SNAP_ALIGN_TOP, 55, 52},
        {SlidingDrawer::SNAP_ALIGN_BOTTOM, 55, -8}, {SlidingDrawer::SNAP_ALIGN_LEFT, 5, 22},
        {SlidingDrawer::SNAP_ALIGN_RIGHT, 105, 22},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.align);
        const int32_t id = d->AddSnapPoint(IDParam("panel"), row.align, v2(5, 2));
        ASSERT_GE(id, 0);
        EXPECT_FLOAT_EQ(d->GetSnapPoint(id).m_pos.extract_x(), row.x);
        EXPECT_FLOAT_EQ(d->GetSnapPoint(id).m_pos.extract_y(), row.y);
    }
    EXPECT_EQ(d->AddSnapPoint(content, SlidingDrawer::SNAP_ALIGN_CENTER, v2(5, 2)),
              int32_t(0x80AF008E));
    EXPECT_EQ(
        d->AddSnapPoint(static_cast<Widget*>(nullptr), SlidingDrawer::SNAP_ALIGN_CENTER, v2(0, 0)),
        int32_t(0x80AF0083));
    EXPECT_EQ(d->AddSnapPoint(IDParam("nowhere"), SlidingDrawer::SNAP_ALIGN_CENTER, v2(0, 0)),
              int32_t(0x80AF0081));
    EXPECT_EQ(d->m_snap_list.size(), 5u);
    d->SetViewFocus(IDParam("panel"), SlidingDrawer::SNAP_ALIGN_LEFT, v2(0, 0), nullptr);
    EXPECT_FLOAT_EQ(d->GetViewFocus(Widget::GET_CURRENT).extract_x(), 0.0f);
    d->DelAllSnapPoint();
    EXPECT_TRUE(d->m_snap_list.empty());
}

TEST_F(SlidingDrawerTest, TheBoxHoldsTheOriginAndTheHitBoxFitsTheContent) {
    OpenDrawer* d = Drawer(v4(100, 60, 0, 0), v4(150, 20, 0, 0));
    const v4& box = d->GetViewBox();
    EXPECT_EQ(box.extract_x(), 0.0f);  // the panel lies right of the origin
    EXPECT_EQ(box.extract_z(), 200.0f);
    EXPECT_EQ(box.extract_y(), 50.0f);
    EXPECT_EQ(box.extract_w(), -10.0f);
    EXPECT_EQ(d->m_hit_box_mode, Widget::HIT_BOX_MANUAL);
    EXPECT_EQ(d->m_hit_box_size.extract_x(), 200.0f);
    EXPECT_EQ(d->m_hit_box_size.extract_y(), 60.0f);
    const v4 view = ViewPos(d);
    EXPECT_FLOAT_EQ(d->m_hit_box_offs.extract_x(), view.extract_x() + 100.0f);
    EXPECT_FLOAT_EQ(d->m_hit_box_offs.extract_y(), view.extract_y() + 20.0f);

    OpenDrawer* empty = Make<OpenDrawer>(v4(0, 0, 0, 0), v4(400, 300, 0, 0));
    Frames(2);
    EXPECT_EQ(empty->GetViewSize().extract_x(), 0.0f);
    EXPECT_EQ(empty->m_hit_box_size.extract_x(), 0.0f);
    EXPECT_EQ(empty->m_hit_box_size.extract_y(), 0.0f);
}

TEST_F(SlidingDrawerTest, ADrawerIsNoScrollViewToTheTypeTestsAndHasNoBars) {
    OpenDrawer* d = Drawer(v4(100, 100, 0, 0));
    OpenScroll* sv = Make<OpenScroll>(v4(400, 200, 0, 0), v4(10, 10, 0, 0));
    EXPECT_FALSE(d->IsInherit(ScrollViewBase::TypeName()));
    EXPECT_TRUE(d->IsInherit(SlidingDrawer::TypeName()));
    EXPECT_TRUE(sv->IsInherit(ScrollViewBase::TypeName()));
    // A scroll view inside a drawer starts a net of its own.
    auto* inside = Make<OpenScroll>(v4(0, 0, 0, 0), v4(100, 100, 0, 0), d->GetInternalWidget());
    Tile(inside, v4(0, 0, 0, 0), v4(100, 300, 0, 0));
    Frames(2);
    Touch("down", 0, 0);
    EXPECT_EQ(quv::ui::ScrollViewManager::GetInstance().HitNet(),
              quv::ui::ScrollViewManager::view_list_t{inside});
    RunFrame({"touch 0 up 0"});
    EXPECT_EQ(d->GetVerticalScrollBar(), nullptr);
    EXPECT_EQ(d->GetHorizontalScrollBar(), nullptr);
    // Its parameter set reads none of the scroll views' keys.
    quv::ui::SlidingDrawerParam p;
    p.Attach(d);
    p.m_snap_power = 99;
    EXPECT_EQ(p.Set(), 0);
    EXPECT_EQ(d->GetSnapPower(), ScrollViewBase::SNAP_POWER_DEFAULT);
}

TEST_F(SlidingDrawerTest, ADraggedPanelStaysInsideTheArea) {
    OpenDrawer* d = Drawer(v4(100, 100, 0, 0));
    Touch("down", 0, 0);
    // The lock needs the finger on the panel; from then on the panel follows it.
    for (float x : {-20.0f, -40.0f, -80.0f, -120.0f}) Touch("move", x, 0);
    EXPECT_NEAR(ViewPos(d).extract_x(), -120.0f, 0.1f);
    Touch("move", -200, 0);  // the finger goes on; the panel would leave by 50
    EXPECT_FLOAT_EQ(ViewPos(d).extract_x(), -150.0f);
    RunFrame({"touch 0 up 0"});
    Frames(30);
    EXPECT_FLOAT_EQ(ViewPos(d).extract_x(), -150.0f);
}

}  // namespace
}  // namespace quv_ui_test
