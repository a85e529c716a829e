// Draw-object animations, texture frame stepping on a plane object, and the animator base with
// its place in the update pass.
#include <gtest/gtest.h>

#include "draw_part_fixture.h"
#include "graphics/drawobj/plane_obj.h"
#include "widget/core/layouter.h"
#include "widget/core/widget.h"

namespace {

using quv::Timer;
using quv::graph::DrawObj;
using quv::graph::PlaneObj;
using quv::math::matrix;
using quv::math::v3;
using quv::math::v4;
using quv::ui::Animator;
using quv::ui::Widget;
using quv_ui_test::AddPart;
using quv_ui_test::RecordingObj;

// The run lasts n ticks of 1000/60 ms plus 1 ms, so rounding cannot end it one tick early. With n
// = 10 it is 167.67 ms: ten ticks reach 166.67 ms, and the eleventh ends it. A call that accepts
// the timer takes it over, so the tests don't delete it.
Timer* Frames(int n) {
    return new Timer(n * 1000.0f / 60.0f + 1.0f);
}

// Drives the animations alone, without the rest of the update pass, so a test can stop at an exact
// tick.
void Tick(Widget& w, int frames) {
    for (int i = 0; i < frames; ++i) w.UpdateAnim();
}

void ExpectV4(const v4& got, const v4& want, float tolerance = 1e-5f) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got.at(i), want.at(i), tolerance) << "component " << i;
}

// One table covers the four properties, and each row gets a fresh widget so that no animation or
// value carries over.
TEST(WidgetObjAnim, EachPropertyRunsFromItsValueAtTheFirstTick) {
    const struct {
        const char* name;
        uint32_t type;
        v4 target;
        // Lambdas without captures convert to this plain function pointer. Each one fills the
        // fourth component to match its target, 1 for a position and 0 for size and rotation, so
        // all four can be compared.
        v4 (*read)(const DrawObj&);
    } rows[] = {
        {"move", Widget::ANIM_OBJ_MOVE, v4(10, 20, 30, 1),
         [](const DrawObj& o) { return o.GetPos().xyz1(); }},
        {"size", Widget::ANIM_OBJ_SIZE, v4(8, 4, 2, 0),
         [](const DrawObj& o) { return o.GetSize().xyz0(); }},
        {"colour", Widget::ANIM_OBJ_COLOR, v4(0, 0.5f, 1, 0.25f),
         [](const DrawObj& o) { return o.GetColor(); }},
        {"rotation", Widget::ANIM_OBJ_ROT, v4(0.5f, 1, 1.5f, 0),
         [](const DrawObj& o) { return o.GetRot().xyz0(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Widget w;
        // This part only moves the tested one to index 1. With index 0 the key would equal the
        // bare type, and a lost index would go unnoticed.
        AddPart(w);
        RecordingObj* obj = AddPart(w);
        ASSERT_EQ(w.SetObjAnim(1, row.type, row.target, Frames(10), 0), 0);
        ASSERT_NE(w.FindAnim(1 + row.type), nullptr);  // keyed by part index plus type
        // Read before any tick, while the property still holds the value the animation will start
        // from.
        const v4 start = row.read(*obj);
        Tick(w, 5);  // about half-way (5 of 10 frames and a millisecond)
        // Five ticks are 83.33 of 167.67 ms, a rate of 0.497 and not 0.5. On a run from 0 to 30
        // that gives 14.91 against 15, which is why the tolerance is as wide as 0.1.
        ExpectV4(row.read(*obj), start * 0.5f + row.target * 0.5f, 0.1f);
        // Eleven ticks in total pass the end of the timer, so the value must be exactly on target
        // and the finished animation gone from the map.
        Tick(w, 6);
        ExpectV4(row.read(*obj), row.target);
        EXPECT_EQ(w.FindAnim(1 + row.type), nullptr);
    }
}

TEST(WidgetObjAnim, RefusalsLeaveTheTimerWithTheCaller) {
    Widget w;
    AddPart(w);
    // The timer lives on the stack, so a refused call must neither delete it nor keep a pointer to
    // it.
    Timer timer(100.0f);
    // The widget has one part, so index 3 is out of range. The next two calls use a valid part but
    // types that SetObjAnim does not take.
    EXPECT_EQ(w.SetObjAnim(3, Widget::ANIM_OBJ_MOVE, v4(1, 1, 1, 1), &timer, 0), -1);
    EXPECT_EQ(w.SetObjAnim(0, Widget::ANIM_OBJ_TEX_ANIM, v4(1, 1, 1, 1), &timer, 0), -1);
    EXPECT_EQ(w.SetObjAnim(0, Widget::ANIM_MOVE, v4(1, 1, 1, 1), &timer, 0), -1);
    EXPECT_EQ(w.SetTexAnim(0, 4, 2, 0, 7, &timer), -1);  // not a plane
    EXPECT_EQ(w.SetTexAnim(1, 4, 2, 0, 7, &timer), -1);  // no part
    EXPECT_TRUE(w.m_map_a_listener.empty());
    EXPECT_EQ(w.KillObjAnim(0, Widget::ANIM_OBJ_MOVE), -1);
}

TEST(WidgetObjAnim, KillObjAnimEndsOnlyThatPartsAnimation) {
    Widget w;
    RecordingObj* a = AddPart(w);
    RecordingObj* b = AddPart(w);
    w.SetObjAnim(0, Widget::ANIM_OBJ_MOVE, v4(100, 0, 0, 1), Frames(10), 0);
    w.SetObjAnim(1, Widget::ANIM_OBJ_MOVE, v4(100, 0, 0, 1), Frames(10), 0);
    Tick(w, 2);
    EXPECT_EQ(w.KillObjAnim(0, Widget::ANIM_OBJ_MOVE), 0);
    const float stopped = a->GetPos().extract_x();
    // Twelve ticks in total are enough for the ten-frame timer of the other part to finish, while
    // the killed one stays where it stopped.
    Tick(w, 10);
    EXPECT_EQ(a->GetPos().extract_x(), stopped);
    EXPECT_FLOAT_EQ(b->GetPos().extract_x(), 100.0f);
}

// A region is the column and row offset followed by the cell size, as fractions of the sheet. On 4
// x 2 a cell is 0.25 by 0.5, and frame 7 is column 7 % 4 = 3, row 7 / 4 = 1, giving offset (0.75,
// 0.5).
TEST(WidgetObjAnim, TextureFramesRunRowByRowAndEndOnTheLastFrame) {
    Widget w;
    auto* plane = AddPart<PlaneObj>(w, true, new PlaneObj);
    // Eight frames on a 4 x 2 sheet over 8 ticks of the timer's run.
    ASSERT_EQ(w.SetTexAnim(0, 4, 2, 0, 7, Frames(8)), 0);
    Tick(w, 4);  // rate about 0.5: frame 3, the last of the first row
    ExpectV4(plane->GetTexRegion(), v4(0.75f, 0, 0.25f, 0.5f));
    Tick(w, 5);  // rate 1.0: frame 7, column 3 of row 1
    ExpectV4(plane->GetTexRegion(), v4(0.75f, 0.5f, 0.25f, 0.5f));

    const struct {
        const char* name;
        int32_t columns, rows, end;
        v4 region;
    } rows[] = {
        {"4 x 2, frame 5", 4, 2, 5, v4(0.25f, 0.5f, 0.25f, 0.5f)},
        {"frame past the sheet wraps", 4, 2, 9, v4(0.25f, 0, 0.25f, 0.5f)},
        {"counts below 1 count as 1", 0, -3, 5, v4(0, 0, 1, 1)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Without a timer the end frame is applied at once, so no tick is needed. Frame 9 on the
        // eight-cell sheet wraps to frame 1, at offset (0.25, 0).
        EXPECT_EQ(w.SetTexAnim(0, row.columns, row.rows, 0, row.end, nullptr), 0);
        ExpectV4(plane->GetTexRegion(), row.region);
    }
}

TEST(WidgetObjAnim, TextureAnimationWithoutTimerStopsTheRunningOne) {
    Widget w;
    auto* plane = AddPart<PlaneObj>(w, true, new PlaneObj);
    ASSERT_EQ(w.SetTexAnim(0, 4, 2, 0, 7, Frames(8)), 0);
    Tick(w, 2);
    ASSERT_EQ(w.SetTexAnim(0, 4, 2, 0, 5, nullptr), 0);
    EXPECT_EQ(w.FindAnim(Widget::ANIM_OBJ_TEX_ANIM), nullptr);
    // Ten ticks in total would have carried the first animation to frame 7, at offset x 0.75, had
    // it still been running.
    Tick(w, 8);  // nothing overwrites the end frame
    ExpectV4(plane->GetTexRegion(), v4(0.25f, 0.5f, 0.25f, 0.5f));
}

// Counts its runs and what the safe state and flags were inside them.
struct CountingAnimator : Animator {
    CountingAnimator(AnimatorCB cb = nullptr) : Animator(cb, nullptr) {}
    // Counts through a pointer so that a test can still read the deletion after the object is
    // gone.
    ~CountingAnimator() override { ++*deleted; }
    int32_t OnUpdate_core() override {
        ++runs;
        // Sampled inside the core, because OnUpdate raises both flags only around this call.
        safe_inside = DrawObj::IsSafety() && Animator::IsEnter();
        return Animator::OnUpdate_core();
    }
    int runs = 0;
    bool safe_inside = false;
    // Points at the animator's own counter by default, so the destructor has a valid target even
    // when no test redirects it.
    int* deleted = &own_deleted;
    int own_deleted = 0;
};

TEST(Animator, BaseCoreNeedsAWidgetAndClearsItsBits) {
    CountingAnimator unbound;
    unbound.m_dirty = 5;
    // Without a widget OnUpdate still returns 0 while the core reports -1, and the dirty bits and
    // the first-run mark stay for a later run.
    EXPECT_EQ(unbound.OnUpdate(), 0);
    EXPECT_EQ(unbound.OnUpdate_core(), -1);
    EXPECT_EQ(unbound.m_dirty, 5);
    EXPECT_EQ(unbound.m_first, 1);

    // The callback is a plain function pointer and cannot capture, so it hands the widget out
    // through a static.
    static Widget* seen;
    seen = nullptr;
    Widget w;
    CountingAnimator bound([](Animator* a, Widget* widget, void*, void*, void*) -> int32_t {
        seen = widget;
        return 0;
    });
    bound.BindWidget(&w);
    bound.SetDirty(6);
    // IsDirty tests for shared bits: 6 contains 2.
    EXPECT_TRUE(bound.IsDirty(2));
    EXPECT_EQ(bound.OnUpdate(), 0);
    EXPECT_EQ(seen, &w);
    EXPECT_TRUE(bound.safe_inside);
    EXPECT_EQ(bound.m_dirty, 0);
    EXPECT_EQ(bound.m_first, 0);
    EXPECT_FALSE(Animator::IsEnter());
    EXPECT_FALSE(DrawObj::IsSafety());

    Animator::Enter();  // a plain flag: one Finish ends nested entries
    Animator::Enter();
    Animator::Finish();
    EXPECT_FALSE(Animator::IsEnter());
    EXPECT_FALSE(DrawObj::IsSafety());
}

TEST(Animator, RunsInTheUpdatePassAndChangesThereLeaveObjectsClean) {
    Widget parent;
    auto* w = new Widget(&parent);
    static RecordingObj* obj;
    obj = AddPart(*w);
    // Clears the mark a new object may carry; otherwise the later check that it stayed clean would
    // prove nothing.
    obj->UpdatePost(matrix::Identity());
    ASSERT_FALSE(obj->IsDirty());
    auto* animator = new CountingAnimator([](Animator*, Widget*, void*, void*, void*) -> int32_t {
        obj->SetPos(v3(1, 2, 3));
        return 0;
    });
    int deleted = 0;
    // The counter is a local that goes out of scope before parent, so this animator has to be
    // deleted within the test, as the replacement below does.
    animator->deleted = &deleted;
    w->SetAnimator(animator);
    EXPECT_EQ(animator->m_widget, w);
    parent.OnUpdate();
    EXPECT_EQ(animator->runs, 1);
    EXPECT_FLOAT_EQ(obj->GetPos().extract_y(), 2.0f);
    EXPECT_FALSE(obj->IsDirty());  // the safe state
    obj->SetPos(v3(0, 0, 0));
    EXPECT_TRUE(obj->IsDirty());  // outside it a change marks the object

    w->DestroyWidget();
    parent.OnUpdate();
    EXPECT_EQ(animator->runs, 1);  // not while destroyed
    w->RebirthWidget(false);
    w->SetAnimator(new CountingAnimator);  // the old one is deleted
    EXPECT_EQ(deleted, 1);
}

TEST(Animator, NotificationsMarkItByTheWidgetsMode) {
    const struct {
        const char* name;
        uint16_t mode;
        bool by_size, by_state, by_notify;
    } rows[] = {
        {"all", 0xFFFF, true, true, true},
        {"none", 0, false, false, false},
        {"size factor with one notify bit", Widget::ANIMATOR_FACTOR_SIZE | 0x100, true, false,
         true},
        {"state change without factor", Widget::ANIMATOR_NOTIFY_STATE_CHANGE, false, false, false},
        {"state change with a factor", Widget::ANIMATOR_NOTIFY_STATE_CHANGE | 1, false, true,
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Widget w;
        auto* animator = new CountingAnimator;
        w.SetAnimator(animator);
        // Set after SetAnimator, and the dirty bits are cleared before each trigger, so each check
        // sees the effect of one call only.
        w.m_notify_animator_mode = row.mode;
        animator->m_dirty = 0;
        w.SetSize(v4(10, 10, 0, 0));
        EXPECT_EQ(animator->IsDirty(1), row.by_size);
        animator->m_dirty = 0;
        w.ChangeState(Widget::STATE_PREPARE, -1);
        // The last two rows differ in one factor bit: the state-change bit alone does not mark the
        // animator, but together with a factor it does.
        EXPECT_EQ(animator->IsDirty(1), row.by_state);
        animator->m_dirty = 0;
        w.NotifyAnimatorDirty(Widget::ANIMATOR_FACTOR_SIZE | Widget::ANIMATOR_NOTIFY_ON_MODIFY);
        EXPECT_EQ(animator->IsDirty(1), row.by_notify);
    }
}

}  // namespace
