// Per-resolution records and resolution morphs of widgets.
#include <gtest/gtest.h>

#include "test_scene.h"
#include "widget/core/environment.h"
#include "widget/core/widget.h"

namespace {

using quv::math::v4;
using quv::ui::AnimQueue;
using quv::ui::ResolutionData;
using quv::ui::Widget;
using quv_ui_test::TestScene;

class ResolutionTest : public ::testing::Test {
protected:
    ResolutionTest() : env(Rows(), 2, 1) {
        scene = new TestScene;
        env.RegisterScene(0, scene, nullptr);
        scene->ResetResolution(1, true, true);
    }
    ~ResolutionTest() override { delete scene; }
    static const quv::ui::ResolutionInfo* Rows() {
        static quv::ui::ResolutionInfo rows[2] = {};
        rows[0].m_id = 1;
        rows[0].m_type = 9;
        rows[0].m_rolled_w = 960;
        rows[0].m_rolled_h = 544;
        rows[1].m_id = 2;
        rows[1].m_type = 8;
        rows[1].m_rolled_w = 544;
        rows[1].m_rolled_h = 960;
        return rows;
    }
    quv::ui::Environment env;
    TestScene* scene;
};

TEST_F(ResolutionTest, TypeRecordsServeEveryResolutionOfTheirType) {
    auto* w = new Widget(scene);
    const ResolutionData data[] = {{9, {10, 0, 0}}, {1, {20, 0, 0}}, {2, {30, 0, 0}}};
    EXPECT_EQ(w->get_resolution_data(data, 3, 1), &data[0]);  // the type record comes first
    EXPECT_EQ(w->get_resolution_data(data, 3, 2), &data[2]);
    EXPECT_EQ(w->get_resolution_data(data, 3, 5), nullptr);  // no such row
    EXPECT_EQ(w->get_resolution_data(nullptr, 3, 1), nullptr);

    // Installed without timer: the current resolution's record applies at once.
    EXPECT_EQ(w->SetPos(data, 3, nullptr, Widget::ANIM_MOVE, 0, 0.0f, nullptr, nullptr), 0);
    EXPECT_FLOAT_EQ(w->m_pos.extract_x(), 10.0f);
    EXPECT_EQ(w->m_pos_array_num, 3);
    w->ResetResolution(2, true, true);
    EXPECT_FLOAT_EQ(w->m_pos.extract_x(), 30.0f);
    EXPECT_EQ(w->m_resolution_id_pre, 1);
    // A plain SetPos frees the records.
    w->SetPos(v4(1, 1, 0, 1));
    EXPECT_EQ(w->m_pos_array, nullptr);
    EXPECT_EQ(
        w->SetPos(nullptr, 0, new quv::Timer(10.0f), Widget::ANIM_MOVE, 0, 0.0f, nullptr, nullptr),
        -1);
}

TEST_F(ResolutionTest, ResetSkipsTheSubtreeWhenTheIdIsCurrent) {
    auto* w = new Widget(scene);
    EXPECT_EQ(w->m_resolution_id, 1);  // taken from the parent on attach
    w->m_resolution_id = 7;            // a child that would show a visit
    scene->ResetResolution(1, true, true);
    EXPECT_EQ(w->m_resolution_id, 7);
    Widget lonely;
    lonely.ResetResolution(3, false, false);
    EXPECT_EQ(lonely.m_resolution_id, 3);
}

TEST_F(ResolutionTest, MorphsCarryPropertiesAndEachChildOwnsItsTimer) {
    auto* w = new Widget(scene);
    auto* busy = new Widget(scene);
    const ResolutionData pos[] = {{1, {0, 0, 0}}, {2, {100, 0, 0}}};
    w->SetPos(pos, 2, nullptr, Widget::ANIM_MOVE, 0, 0.0f, nullptr, nullptr);
    busy->SetPos(pos, 2, nullptr, Widget::ANIM_MOVE, 0, 0.0f, nullptr, nullptr);
    busy->SetPos(v4(-50, 0, 0, 1), new quv::Timer(1000.0f));  // its own animation
    busy->SetResolutionPos_core(pos, 2);

    uint32_t next, pre;
    float time, value;
    EXPECT_FALSE(w->IsMorphResolution(next, pre, time, value));
    EXPECT_EQ(time, 1.0f);
    EXPECT_EQ(value, 1.0f);

    scene->MorphResolution(2, new quv::Timer(200.0f), true);
    auto* first = w->m_resolution_timer_next;
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, scene->m_resolution_timer_next);     // a copy of its own
    w->MorphResolution(2, new quv::Timer(500.0f), true);  // already pending: the first stays
    EXPECT_EQ(w->m_resolution_timer_next, first);

    scene->OnUpdate();
    // The morph started: one per-resolution listener for w; none beside busy's own animation
    // (which, holding records, follows the morph's target itself).
    ASSERT_NE(w->FindAnim(Widget::ANIM_MOVE), nullptr);
    EXPECT_EQ(w->FindAnim(Widget::ANIM_MOVE)->m_queue[AnimQueue::SLOT_MAIN]->Size(), 1);
    EXPECT_EQ(busy->FindAnim(Widget::ANIM_MOVE)->m_queue[AnimQueue::SLOT_MAIN]->Size(), 1);
    for (int frame = 0; frame < 20; ++frame) {
        scene->OnUpdate();
        scene->OnUpdatePost();
    }
    EXPECT_EQ(w->m_resolution_id, 2);
    EXPECT_NEAR(w->m_pos.extract_x(), 100.0f, 1e-3f);
    EXPECT_EQ(w->m_resolution_id_pre, 2);
    EXPECT_EQ(w->m_resolution_timer, nullptr);
    // The scene's screen-adjusted size followed.
    scene->SetAdjust(Widget::ADJUST_SCREEN, Widget::ADJUST_SCREEN, 0);
    scene->ResetResolution(1, false, true);
    EXPECT_EQ(scene->m_size.extract_x(), 960.0f);
    EXPECT_EQ(scene->m_size.extract_y(), 544.0f);
}

}  // namespace
