// The update passes over a widget tree, the hit box and bounds, and a page of a few hundred
// widgets run for frames with animations, timers and key-driven focus moves.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "draw_part_fixture.h"
#include "graphics/drawobj/plane_obj.h"
#include "test_scene.h"
#include "widget/core/environment.h"
#include "widget/core/event_queue.h"
#include "widget/core/widget.h"

namespace {

using quv::math::v4;
using quv::ui::Widget;

using quv_ui_test::TestScene;

TEST(WidgetUpdate, PausedWidgetsNeitherAnimateNorTickTimers) {
    // Declared before root so that it outlives the widget that holds a pointer to it.
    quv::ui::EventQueue queue(8);
    Widget root;
    root.SetEventQueue(&queue);
    auto* child = new Widget(&root);
    root.SetTimerListener(quv::ui::Handler::CB_TIMEOUT, 30.0f, nullptr);
    root.SetPos(v4(10, 0, 0, 1), new quv::Timer(50.0f));
    child->SetPos(v4(10, 0, 0, 1), new quv::Timer(50.0f));
    // With false the pause covers this widget alone, so the child keeps animating.
    root.PauseAnim(false);
    // Ten updates are about 167 ms, well past both the 50 ms moves and the 30 ms timer, so
    // whatever still stands at its start was held and not merely slow.
    for (int i = 0; i < 10; ++i) root.OnUpdate();
    EXPECT_EQ(root.m_pos.extract_x(), 0.0f);
    EXPECT_EQ(child->m_pos.extract_x(), 10.0f);  // children run unless paused themselves
    EXPECT_EQ(queue.Size(), 0);
    root.StartAnim(false);
    for (int i = 0; i < 10; ++i) root.OnUpdate();
    EXPECT_EQ(root.m_pos.extract_x(), 10.0f);
    // The second run is also long enough for several 30 ms periods, so a single event shows that
    // the timer fires once and does not repeat.
    EXPECT_EQ(queue.Size(), 1);  // the timer's EV_TIMER
}

TEST(WidgetUpdate, ParentsWaitForTheirChildrenToBeDeleted) {
    // DestroyWidget starts its countdown from this static value. Setting it here keeps the pass
    // counts below independent of tests that ran before.
    Widget::SetBaseDestroyCount(1);
    int before = Widget::GetInstanceCount();
    auto* root = new Widget;
    auto* parent = new Widget(root);
    auto* child = new Widget(parent);
    parent->DestroyWidget();
    child->RebirthWidget(false);  // revives the chain up to the first living ancestor
    EXPECT_FALSE(parent->IsDestroy());
    parent->DestroyWidget();
    // Keep the child alive past its parent's countdown.
    child->m_on_destroy = 3;
    // The child goes from 3 to 2 while the parent, already at 1, may not go further.
    Widget::UpdateDestroy(root);
    EXPECT_EQ(root->m_children.size(), 1u);
    EXPECT_EQ(parent->m_on_destroy, 1);  // held while it has children
    // The second pass takes the child to 1. The third deletes it and then the parent, which no
    // longer has children, in the same pass.
    Widget::UpdateDestroy(root);
    Widget::UpdateDestroy(root);
    EXPECT_EQ(root->m_children.size(), 0u);
    delete root;
    EXPECT_EQ(Widget::GetInstanceCount(), before);
}

TEST(WidgetUpdate, HitBoxAndBounds) {
    TestScene scene;
    auto* w = new Widget(&scene);
    w->SetSize_core(v4(100, 40, 0, 0), 0);
    w->SetPos_core(v4(5, 6, 0, 1), 0);
    // The widget is 100 x 40. The box is ignored, added, used as a factor or taken as the whole
    // size, depending on the mode: a factor of (0.5, 2) gives 50 x 80.
    struct Case {
        uint8_t mode;
        v4 box;
        float x, y;
    } cases[] = {
        {Widget::HIT_BOX_ADJUST_SIZE, v4(10, 10, 0, 0), 100, 40},
        {Widget::HIT_BOX_ADJUST_SIZE_DIFF, v4(10, 10, 0, 0), 110, 50},
        {Widget::HIT_BOX_ADJUST_SIZE_SCALE, v4(0.5f, 2, 0, 0), 50, 80},
        {Widget::HIT_BOX_MANUAL, v4(7, 8, 0, 0), 7, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        w->m_hit_box_mode = c.mode;
        w->m_hit_box_size = c.box;
        v4 s = w->GetHitBoxSize(Widget::GET_CURRENT);
        EXPECT_FLOAT_EQ(s.extract_x(), c.x);
        EXPECT_FLOAT_EQ(s.extract_y(), c.y);
    }
    EXPECT_TRUE(w->GetHitBoxCenter() == w->GetWorldPos());
    // The widget stands at y 6, so the centre moves to 26. The offset is given w = 1 on purpose:
    // GetHitBoxCenter resets it to 0 in the field itself, which the check after it relies on.
    w->m_hit_box_offs = v4(0, 20, 0, 1);
    EXPECT_FLOAT_EQ(w->GetHitBoxCenter().extract_y(), 26.0f);
    EXPECT_EQ(w->m_hit_box_offs.extract_w(), 0.0f);
    quv::math::rect clip = w->CalcClipRect();
    EXPECT_EQ(clip.center_x(), 5.0f);
    EXPECT_EQ(clip.width(), 0.0f);

    v4 flat = Widget::CalcBound(v4(100, 40, 0, 0), quv::math::quaternion());
    EXPECT_NEAR(flat.extract_x(), 100.0f, 1e-3f);
    EXPECT_NEAR(flat.extract_y(), 40.0f, 1e-3f);
    // With h as both z and w the quaternion is a quarter turn about z, so the bounds swap from 100
    // x 40 to 40 x 100.
    float h = std::sqrt(0.5f);
    v4 turned = Widget::CalcBound(v4(100, 40, 0, 0), quv::math::quaternion(0, 0, h, h));
    EXPECT_NEAR(turned.extract_x(), 40.0f, 1e-3f);
    EXPECT_NEAR(turned.extract_y(), 100.0f, 1e-3f);
}

TEST(WidgetUpdate, APageOfWidgetsRunsFramesWithAnimationsAMorphAndFocusMoves) {
    quv::ui::ResolutionInfo rows[2] = {};
    rows[0].m_id = 1;
    rows[1].m_id = 2;
    quv::ui::Environment env(rows, 2, 1);
    auto* scene = new TestScene;
    env.RegisterScene(0, scene, nullptr);
    scene->ResetResolution(1, true, true);
    constexpr int kRows = 15, kCols = 20;
    std::vector<Widget*> grid;
    // Widgets are stored row by row, so the one at row r and column c is grid[r * kCols + c].
    // Cells are 50 x 40 apart and widgets 40 x 30, which leaves a gap of 10 both ways.
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            auto* w = new Widget(scene);
            w->SetPos_core(v4(50.0f * c, 40.0f * r, 0, 1), 0);
            w->SetSize_core(v4(40, 30, 0, 0), 0);
            w->EnableFocusEvent(true);
            // The remainders 0, 5, 3 and 7 give four separate groups of 30 widgets, so no widget
            // runs two of these animations.
            if ((r + c) % 10 == 0) w->SetColor(v4(1, 0, 0, 1), new quv::Timer(200.0f));
            if ((r + c) % 10 == 5) w->SetScale(v4(1.2f, 1.2f, 1, 0), new quv::Timer(300.0f));
            if ((r + c) % 10 == 3) {  // a plane part stepping through a 4 x 2 sheet
                quv_ui_test::AddPart(*w, true, new quv::graph::PlaneObj);
                w->SetTexAnim(0, 4, 2, 0, 7, new quv::Timer(400.0f));
            }
            if ((r + c) % 10 == 7) {  // a part fading out
                quv_ui_test::AddPart(*w);
                w->SetObjAnim(0, Widget::ANIM_OBJ_COLOR, v4(1, 1, 1, 0), new quv::Timer(300.0f), 0);
            }
            if (r == kRows - 1) {  // the last row moves down by 10 in resolution 2
                const quv::ui::ResolutionData pos[] = {{1, {50.0f * c, 40.0f * r, 0}},
                                                       {2, {50.0f * c, 40.0f * r - 10, 0}}};
                w->SetPos(pos, 2, nullptr, Widget::ANIM_MOVE, 0, 0.0f, nullptr, nullptr);
            }
            grid.push_back(w);
        }
    }
    ASSERT_EQ(grid[0]->SetFocus(Widget::FOCUS_DIRECT, 0), 0);
    const int32_t keys[] = {quv::ui::EV_KEYCODE_RIGHT, quv::ui::EV_KEYCODE_RIGHT,
                            quv::ui::EV_KEYCODE_UP,    quv::ui::EV_KEYCODE_UP,
                            quv::ui::EV_KEYCODE_LEFT,  quv::ui::EV_KEYCODE_DOWN};
    // Queued tree changes and deletions are applied before the update passes walk the tree. Sixty
    // frames are about one second, longer than the 400 ms sheet animation and than the morph.
    for (int frame = 0; frame < 60; ++frame) {
        Widget::UpdateRestruct();
        Widget::UpdateDestroy(env.GetLayerRoot(0));
        scene->OnUpdate();
        scene->OnUpdatePost();
        // Requested after this frame's passes, so the morph starts in the update of frame 11 and
        // its 200 ms take about 12 frames.
        if (frame == 10) scene->MorphResolution(2, new quv::Timer(200.0f), true);
        if (frame < 6) {
            Widget* focused = env.GetFocusedWidget(0);
            quv::ui::Focuser::Hint hint{keys[frame], nullptr};
            // Each search starts from the widget focused by the previous step, so one wrong move
            // would shift the final position.
            Widget* next = focused->focus_search_routing(env.GetFocusInfo(0), &hint, false);
            ASSERT_NE(next, nullptr);
            ASSERT_EQ(next->SetFocus(Widget::FOCUS_DIRECT, 0), 0);
        }
        // Nothing dispatches events here, so both queues are emptied every frame to keep them from
        // filling up.
        quv::ui::Event e;
        while (env.GetEventQueue()->PopFront(e) == 0) {
        }
        while (env.EventDoPopFront(e) == 0) {
        }
    }
    // Right twice, up twice, left, down: column 1, row 1.
    EXPECT_EQ(env.GetFocusedWidget(0), grid[1 * kCols + 1]);
    EXPECT_EQ(grid[0]->m_color.extract_y(), 0.0f);        // the colour animation ran
    EXPECT_FLOAT_EQ(grid[5]->m_scale.extract_x(), 1.2f);  // so did the scale
    auto* sheet = static_cast<quv::graph::PlaneObj*>(grid[3]->GetDrawObj(0));
    EXPECT_FLOAT_EQ(sheet->GetTexRegion().extract_y(), 0.5f);  // the last frame's row
    EXPECT_EQ(grid[7]->GetDrawObj(0)->GetColor().extract_w(), 0.0f);
    // The part was updated once in each of the 60 frames, including those after its fade had
    // ended.
    EXPECT_EQ(static_cast<quv_ui_test::RecordingObj*>(grid[7]->GetDrawObj(0))->posts, 60);
    EXPECT_NEAR(grid[kCols + 1]->GetWorldPos().extract_y(), 40.0f, 1e-3f);
    EXPECT_EQ(scene->m_focusenable_children, kRows * kCols);
    // Index 283, row 14 and column 3. Its y is 560 in resolution 1 and 550 once the morph is done.
    Widget* last_row = grid[(kRows - 1) * kCols + 3];
    EXPECT_EQ(last_row->m_resolution_id, 2);
    EXPECT_NEAR(last_row->m_pos.extract_y(), 40.0f * (kRows - 1) - 10, 1e-3f);
    // Deletes the 300 widgets along with the scene, so the pointers in grid must not be used after
    // this.
    delete scene;
}

}  // namespace
