// The scroll view's own motion: the snap choice by capture radius, travel direction and
// distance, the preferred point, the settle after an empty box, inertia along one axis, and
// the bounce or settle when inertia leaves the range.
#include <gtest/gtest.h>

#include "scroll_fixture.h"

namespace quv_ui_test {
namespace {

using quv::Timer;
using quv::ui::ScrollViewSnapPoint;
using quv::ui::ScrollViewTimer;

// Checks where a scroll view comes to rest and which timer takes it there, without any touch
// input. View and ThreeSnaps build a view with a fixed content box, and Flick fills the move
// history that a finger would leave, which DoMotionScroll then turns into inertia. A view position
// is the negative of the content point at the view's centre, so resting on the snap point at 300
// means x = -300. Time passes only with frames, and the expected positions come from the timer's
// curve at 60 frames a second.
class ScrollMotionTest : public ScrollFixture {
protected:
    // A 300 x 200 view over a content box (left, top, right, bottom).
    OpenBase* View(v4 box) {
        OpenBase* sv = Make<OpenBase>(v4(0, 0, 0, 0), v4(300, 200, 0, 0));
        sv->SetViewBox(box);
        return sv;
    }
    // Snap points at x = 0, 300 and 600 on a wide content; their ids in `ids`.
    OpenBase* ThreeSnaps(int32_t ids[3]) {
        // The box is 900 wide and the view 300, so the view's centre can reach content x from 0 to
        // 600, exactly the outer two snap points.
        OpenBase* sv = View(v4(-150, 100, 750, -100));
        for (int i = 0; i < 3; ++i)
            ids[i] = sv->AddSnapPoint(ScrollViewSnapPoint(v2(300.0f * i, 0)));
        return sv;
    }
    // Equal entries make the average move equal to `move`. This only fills the history; the motion
    // starts with DoMotionScroll.
    static void Flick(OpenBase* sv, v4 move, int count = 5) {
        for (int i = 0; i < count; ++i) sv->m_move_vector.push_back(move);
    }
};

TEST_F(ScrollMotionTest, TheSnapChoiceTakesTheRadiusThenThePointAheadThenTheNearest) {
    // dir is the reversed finger travel: a drag to the left gives +x.
    struct Row {
        // centre is the content x under the view's centre, and chosen is an index into ids, not a
        // snap id.
        const char* what;
        float centre, dir_x, power;
        int chosen;
    } rows[] = {
        {"280, no direction", 280, 0, 25, 1},
        {"280, drag right, within the radius", 280, -1, 25, 1},
        {"280, drag right, power 0", 280, -1, 0, 0},
        {"280, drag right, power -5 is 0", 280, -1, -5, 0},
        {"140, drag left", 140, 1, 25, 1},
        {"140, drag right", 140, -1, 25, 0},
        {"140, no direction", 140, 0, 25, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        int32_t ids[3];
        OpenBase* sv = ThreeSnaps(ids);
        sv->SetSnapPower(row.power);
        // At 280 the point 300 is 20 away, so a power of 25 captures it even against the travel,
        // while with power 0 the point ahead, 0, wins. At 140 a drag to the left picks 300,
        // although 0 is nearer by 20; without a direction the nearer one is taken.
        const ScrollViewBase::SnapDelta sd =
            sv->GetSnapDelta(v4(-row.centre, 0, 0, 0), v2(row.dir_x, 0));
        EXPECT_EQ(sd.m_snap_id, ids[row.chosen]);
        // The delta is in content units, from the centre to the point: 300 - 280 = 20.
        EXPECT_FLOAT_EQ(sd.m_pos.extract_x(), 300.0f * row.chosen - row.centre);
        EXPECT_FALSE(sd.m_is_preferred);
        delete sv;
    }
}

TEST_F(ScrollMotionTest, SnapIdsAreNewInEveryViewAndPowersNeverNegative) {
    int32_t a[3], b[3];
    OpenBase* first = ThreeSnaps(a);
    OpenBase* second = ThreeSnaps(b);
    // Ids keep rising across views, and the id of the deleted point is not given out again.
    EXPECT_GT(b[0], a[2]);
    first->DelSnapPoint(a[2]);
    EXPECT_GT(first->AddSnapPoint(ScrollViewSnapPoint(v2(900, 0))), b[2]);
    // The lookup compares the point's contents, so a newly built equal point finds the id.
    EXPECT_EQ(first->FindSnapID(ScrollViewSnapPoint(v2(300, 0))), a[1]);
    EXPECT_EQ(first->FindSnapID(ScrollViewSnapPoint(v2(600, 0))), -1);
    second->SetSnapPower(-5);
    EXPECT_EQ(second->GetSnapPower(), 0.0f);
}

TEST_F(ScrollMotionTest, RestingOnAPointNeedsNoCorrection) {
    int32_t ids[3];
    OpenBase* sv = ThreeSnaps(ids);
    // The view is exactly on 300, so the travel towards 600 must not carry it on to the next
    // point.
    const ScrollViewBase::SnapDelta sd = sv->GetSnapDelta(v4(-300, 0, 0, 0), v2(5, 0));
    EXPECT_EQ(sd.m_snap_id, ids[1]);
    EXPECT_EQ(sd.m_pos.extract_x(), 0.0f);
}

TEST_F(ScrollMotionTest, APreferredPointWinsAtOnceOrOverItsTime) {
    // 300 ms are 18 frames, and the linear timer is halfway, at -300, after 9. A time of 0 moves
    // the view within UpdateViewPort, before any frame.
    struct Row {
        float time;
        int frames_half, frames_done;
    } rows[] = {{0, 0, 0}, {300, 9, 18}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.time);
        int32_t ids[3];
        OpenBase* sv = ThreeSnaps(ids);
        Frames(2);
        ASSERT_FLOAT_EQ(ViewPos(sv).extract_x(), 0.0f);
        Listen(sv, ScrollViewBase::CB_SCROLL_VIEW_BASE_SNAPPED,
               ScrollViewBase::CB_SCROLL_VIEW_BASE_PREFER_SNAPPED);
        sv->SetPreferredSnapPoint(ids[2], row.time, Timer::FUNC_LINEAR);
        // The view rests exactly on point 0, which would win by the ordinary rules, so only the
        // preference can send it to 600.
        sv->UpdateViewPort(v2(0, 0));
        // Callbacks are queued, so they have to run before Codes() is read. In the timed row the
        // event is already there before the view has travelled, so it marks the start of the snap
        // and not its arrival.
        RunCallbacks();
        EXPECT_EQ(Codes(),
                  std::vector<int32_t>{ScrollViewBase::CB_SCROLL_VIEW_BASE_PREFER_SNAPPED});
        if (row.frames_half) {
            Frames(row.frames_half);
            EXPECT_NEAR(ViewPos(sv).extract_x(), -300.0f, 1.0f);
            Frames(row.frames_done - row.frames_half);
        }
        EXPECT_FLOAT_EQ(ViewPos(sv).extract_x(), -600.0f);
        // Deleting it returns the choice to the ordinary rules.
        sv->DelSnapPoint(ids[2]);
        // From 600 only 0 and 300 are left, and 300 is the nearer.
        EXPECT_EQ(sv->GetSnapDelta(v4(-600, 0, 0, 0), v2(0, 0)).m_snap_id, ids[1]);
        delete sv;
    }
}

TEST_F(ScrollMotionTest, SnapsAndMovesReportTheirCallbacksWithThePointsId) {
    int32_t ids[3];
    OpenBase* sv = ThreeSnaps(ids);
    Frames(2);
    Listen(sv, ScrollViewBase::CB_SCROLL_VIEW_BASE_FOCUS_CHANGED,
           ScrollViewBase::CB_SCROLL_VIEW_BASE_SNAP_POINT_DETECTED);
    sv->DoSnap(ids[2], nullptr);
    sv->DoSnap(12345, new Timer(100.0f));  // no such point: nothing, the timer not kept
    Frames(2);                             // callbacks run in the next frame's event loop
    // Resting on a point, each settle step detects it.
    using Row = std::pair<int32_t, int32_t>;
    // Returns the callbacks since the last call and empties the log, so each check sees only its
    // own stretch of frames. The second value is the snap id, or 0 for a focus change.
    auto take = [&] {
        std::vector<Row> out;
        for (const auto& r : log) out.push_back({r.code, r.d[0]});
        log.clear();
        return out;
    };
    EXPECT_EQ(take(),
              (std::vector<Row>{{ScrollViewBase::CB_SCROLL_VIEW_BASE_SNAPPED, ids[2]},
                                {ScrollViewBase::CB_SCROLL_VIEW_BASE_SNAP_POINT_DETECTED, ids[2]},
                                {ScrollViewBase::CB_SCROLL_VIEW_BASE_FOCUS_CHANGED, 0}}));
    EXPECT_FLOAT_EQ(ViewPos(sv).extract_x(), -600.0f);
    // Off its point, the settle detects the nearest one and snaps to it; while that runs no
    // further detection is reported, only the moves.
    sv->SetViewPos(v4(-330, 0, 0, 0), nullptr);
    Frames(3);
    const std::vector<Row> got = take();
    // Without at least three entries the loop below would check nothing.
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[0], Row(ScrollViewBase::CB_SCROLL_VIEW_BASE_SNAP_POINT_DETECTED, ids[1]));
    EXPECT_EQ(got[1], Row(ScrollViewBase::CB_SCROLL_VIEW_BASE_SNAPPED, ids[1]));
    for (size_t i = 2; i < got.size(); ++i)
        EXPECT_EQ(got[i].first, ScrollViewBase::CB_SCROLL_VIEW_BASE_FOCUS_CHANGED);
    // The settle takes 200 ms, which is 12 frames, so with the three above it has surely ended.
    Frames(12);
    EXPECT_FLOAT_EQ(ViewPos(sv).extract_x(), -300.0f);
}

TEST_F(ScrollMotionTest, TheFirstSettleAfterAnEmptyBoxJumpsLaterOnesTake200ms) {
    OpenBase* sv = View(v4(0, 0, 0, 0));
    sv->SetViewPos(v4(40, 0, 0, 0), nullptr);
    sv->UpdateViewPort(v2(0, 0));  // an empty box puts the view at the origin
    EXPECT_FLOAT_EQ(ViewPos(sv).extract_x(), 0.0f);
    EXPECT_TRUE(sv->m_null_view_box);
    sv->SetViewBox(v4(-150, 100, 750, -100));
    const int32_t id = sv->AddSnapPoint(ScrollViewSnapPoint(v2(100, 0)));
    EXPECT_FLOAT_EQ(ViewPos(sv).extract_x(), -100.0f);  // no animation
    // That one jump uses up the flag, so the next change of the point is animated.
    EXPECT_FALSE(sv->m_null_view_box);
    // Moves the target from -100 to -10, a way of 90 units.
    sv->UpdateSnapPoint(id, ScrollViewSnapPoint(v2(10, 0)));
    ASSERT_NE(sv->m_timer, nullptr);
    EXPECT_EQ(sv->m_timer->m_type, ScrollViewTimer::TIMER_TYPE_SNAP_AUTO);
    EXPECT_EQ(sv->m_timer->GetFuncX(), Timer::FUNC_QUAD_OUT);
    Frames(6);
    // Six of twelve frames is half the time, where the quadratic ease-out has covered 1 - 0.5 *
    // 0.5 = 0.75 of the way: -100 + 67.5 = -32.5.
    EXPECT_NEAR(ViewPos(sv).extract_x(), -100.0f + 90.0f * 0.75f, 0.5f);
    Frames(6);
    EXPECT_FLOAT_EQ(ViewPos(sv).extract_x(), -10.0f);
    EXPECT_EQ(sv->m_timer, nullptr);
}

TEST_F(ScrollMotionTest, AFlickCoastsAlongItsStrongerAxisAndLeavesTheOtherToOuterViews) {
    struct Row {
        const char* what;
        v4 box;
        uint32_t left;  // what the view leaves of an XY offer
        float dx, dy;
    } rows[] = {
        {"both axes movable", v4(-1000, 1000, 1000, -1000), ScrollViewBase::MoveDir_Y, 100, 0},
        {"vertical only", v4(-150, 1000, 150, -1000), ScrollViewBase::MoveDir_X, 0, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        OpenBase* sv = View(row.box);
        RunFrame();
        Flick(sv, v4(10, 2, 0, 0));
        uint32_t dir = ScrollViewBase::MoveDir_XY;
        // dir goes in as the axes on offer and comes back without the one this view took, so an
        // outer view can use the rest.
        sv->DoMotionScroll(dir);
        EXPECT_EQ(dir, row.left);
        // In the first row x is the stronger axis, and an average move of 10 coasts 100 units in
        // 20 frames. In the second the box is as wide as the view, so x can't move and y coasts 4
        // units in 4 frames from a move of 2.
        ASSERT_NE(sv->m_timer, nullptr);
        EXPECT_EQ(sv->m_timer->m_type, ScrollViewTimer::TIMER_TYPE_MOTION);
        Frames(row.dx ? 10 : 2);
        if (row.dx) {
            // Inertia slows down as it goes, so half the time gives three quarters of the
            // distance, 75 of 100.
            EXPECT_NEAR(ViewPos(sv).extract_x(), row.dx * 0.75f, 0.01f);
        }
        Frames(row.dx ? 10 : 2);
        EXPECT_NEAR(ViewPos(sv).extract_x(), row.dx, 0.01f);
        EXPECT_NEAR(ViewPos(sv).extract_y(), row.dy, 0.01f);
        EXPECT_EQ(sv->m_timer, nullptr);
        delete sv;
    }
}

TEST_F(ScrollMotionTest, InertiaLeavingTheRangeBouncesOrSettles) {
    struct Row {
        const char* what;
        float start_y;
        int32_t func;
        float msec;
    } rows[] = {
        {"first frame outside", 190, Timer::FUNC_CUSTOM_PARABOLIC_OUT, 600},
        {"already outside", 205, Timer::FUNC_QUAD_OUT, 200},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        OpenBase* sv = View(v4(-150, 300, 150, -300));  // y may range over -200 .. 200
        RunFrame();
        sv->SetViewPos(v4(0, row.start_y, 0, 0), nullptr);
        // An average move of 10 would coast 100 units, so from 190 the view would end at 290, past
        // the limit of 200; from 205 it starts past it.
        Flick(sv, v4(0, 10, 0, 0));
        uint32_t dir = ScrollViewBase::MoveDir_XY;
        sv->DoMotionScroll(dir);
        // Waits for the settle timer to replace the inertia timer, but for three frames at most,
        // so that a motion which goes on fails the checks below instead of looping.
        for (int i = 0;
             i < 3 && sv->m_timer && sv->m_timer->m_type == ScrollViewTimer::TIMER_TYPE_MOTION; ++i)
            RunFrame();
        ASSERT_NE(sv->m_timer, nullptr);
        EXPECT_EQ(sv->m_timer->m_type, ScrollViewTimer::TIMER_TYPE_SNAP_AUTO);
        EXPECT_EQ(sv->m_timer->GetFuncX(), row.func);
        EXPECT_NEAR(sv->m_timer->GetTotalTime(), row.msec, 1.0f);
        // 600 ms give 36 frames and 200 ms give 12; the added one makes up for any fraction the
        // cast drops.
        Frames(static_cast<int>(row.msec / 1000.0f * 60.0f) + 1);
        EXPECT_NEAR(ViewPos(sv).extract_y(), 200.0f, 0.01f);
        delete sv;
    }
}

}  // namespace
}  // namespace quv_ui_test
