// Camera: projection, culling, the depth counters of both draw orders, scissor clipping and
// the screen roll.
#include <cmath>

#include "scene_fixture.h"

namespace quv_widget_test {
namespace {

using quv::math::v4;
using quv::ui::Camera;
using quv::ui::Widget;

TEST_F(SceneFixture, ViewOf960By544) {
    MakeScene();
    EXPECT_FLOAT_EQ(camera->GetFocusDist(), 1920.0f);
    EXPECT_FLOAT_EQ(camera->GetFovTan(), 272.0f / 1920.0f);
    const float top = 100.0f * 272.0f / 1920.0f;
    const float right = (960.0f / 544.0f) * top;
    const quv::math::matrix& p = camera->GetProjMatrix();
    EXPECT_NEAR(p[0].at(0), 100.0f / right, 1e-4);
    EXPECT_NEAR(p[1].at(1), 100.0f / top, 1e-3);
    EXPECT_NEAR(p[2].at(0), 0.0f, 1e-6);  // symmetric
    EXPECT_NEAR(p[2].at(1), 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(camera->GetWorldPos().extract_z(), 1920.0f);
    EXPECT_TRUE(camera->IsInherit(Camera::TypeName()));
}

TEST_F(SceneFixture, CameraWithoutSceneStartsFrom960By544) {
    Camera lone(nullptr, nullptr);
    EXPECT_EQ(lone.GetScreenWidth(), 960.0f);
    EXPECT_EQ(lone.GetScreenHeight(), 544.0f);
    lone.SetViewScreen(960, 544, 0);  // no focus distance yet: nothing computed
    EXPECT_EQ(lone.GetFovTan(), 0.0f);
    lone.SetViewScreen(960, 544, 1920);
    EXPECT_FLOAT_EQ(lone.GetFovTan(), 272.0f / 1920.0f);
}

TEST_F(SceneFixture, CullingAtTheWorldRectangle) {
    struct Row {
        float x, y;
        int draws;
    } rows[] = {
        {626.0f, 0, 0}, {625.9f, 0, 1}, {-626.0f, 0, 0}, {0, 376.40002f, 0}, {0, 376.3f, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.x + r.y);
        quv::ui::Scene* s = MakeScene();
        Probe* p = new Probe(s);
        p->SetSize(v4(100, 100, 0, 0));
        p->SetPos(v4(r.x, r.y, 0, 1));
        s->DrawScene(false);
        EXPECT_EQ(p->m_draws, r.draws);
    }
}

TEST_F(SceneFixture, DimSubtreeAddsNothing) {
    quv::ui::Scene* s = MakeScene();
    Probe* parent = new Probe(s);
    Probe* child = new Probe(parent);
    parent->m_clip = true;
    parent->SetShowAlpha(0.019f, true);
    s->DrawScene(false);
    EXPECT_EQ(parent->m_draws + child->m_draws, 0);
    EXPECT_TRUE(s->GetRenderStage()->draw_calls().empty());
    parent->SetShowAlpha(0.02f, true);
    s->DrawScene(false);
    EXPECT_EQ(parent->m_draws + child->m_draws, 2);
}

TEST_F(SceneFixture, SiblingsFirstDepth) {
    quv::ui::Scene* s = MakeScene();
    s->m_draw_order = Widget::DRAW_ORDER_SIBLINGS_FIRST;
    camera->m_draw_order = Widget::DRAW_ORDER_SIBLINGS_FIRST;
    Probe* a = new Probe(s);
    Probe* b = new Probe(a);
    Probe* c = new Probe(a);
    Probe* d = new Probe(s);
    s->DrawScene(false);
    struct Row {
        Probe* w;
        int curr, sibling;
    } rows[] = {{a, 1, 1}, {b, 2, 0}, {c, 2, 1}, {d, 1, 2}};  // the camera is sibling 0
    for (const Row& r : rows) {
        SCOPED_TRACE(r.curr * 10 + r.sibling);
        EXPECT_EQ(r.w->m_info.m_depth_curr, r.curr);
        EXPECT_EQ(r.w->m_info.m_depth_sibling, r.sibling);
    }
}

TEST_F(SceneFixture, ChildrenFirstSwitchesTheSubtree) {
    quv::ui::Scene* s = MakeScene();
    s->m_draw_order = Widget::DRAW_ORDER_SIBLINGS_FIRST;
    std::vector<Probe*> order;
    Probe* a = new Probe(s, &order);
    a->m_draw_order = Widget::DRAW_ORDER_CHILDREN_FIRST;
    Probe* b = new Probe(a, &order);
    new Probe(b, &order);
    new Probe(a, &order);
    new Probe(s, &order);
    s->DrawScene(false);
    ASSERT_EQ(order.size(), 5u);
    // Below a, every widget takes a depth of its own, in tree order.
    for (size_t i = 1; i < 4; ++i)
        EXPECT_GT(order[i]->m_info.m_depth_curr, order[i - 1]->m_info.m_depth_curr);
}

TEST_F(SceneFixture, NestedClipsIntersectAndRestoreTheScreen) {
    quv::ui::Scene* s = MakeScene();
    Probe* outer = new Probe(s);
    outer->m_clip = true;
    outer->SetSize(v4(400, 200, 0, 0));
    Probe* inner = new Probe(outer);
    inner->m_clip = true;
    inner->SetSize(v4(200, 100, 0, 0));
    inner->SetPos(v4(150, 0, 0, 1));
    Probe* leaf = new Probe(inner);
    Probe* after = new Probe(s);
    s->DrawScene(false);
    EXPECT_EQ(outer->m_scissor.x, 280);
    EXPECT_EQ(outer->m_scissor.y, 172);
    EXPECT_EQ(outer->m_scissor.w, 400);
    EXPECT_EQ(outer->m_scissor.h, 200);
    EXPECT_EQ(leaf->m_scissor.x, 530);
    EXPECT_EQ(leaf->m_scissor.y, 222);
    EXPECT_EQ(leaf->m_scissor.w, 150);  // cut at the outer rectangle's right edge
    EXPECT_EQ(leaf->m_scissor.h, 100);
    EXPECT_EQ(after->m_scissor.x, -1);  // drawn after both clips ended
    EXPECT_TRUE(Camera::ClipStack().empty());
}

TEST_F(SceneFixture, ScissorCallsSortBeforeTheWidgetsOfTheirDepth) {
    quv::ui::Scene* s = MakeScene();
    Probe* clip = new Probe(s);
    clip->m_clip = true;
    quv::graph::RenderStage* stage = s->GetRenderStage();
    quv::graph::g_renderstage = stage;
    camera->Setup(s->GetScreen());
    camera->sort_and_draw(nullptr);
    quv::graph::g_renderstage = nullptr;
    EXPECT_EQ(stage->draw_calls().size(), 2u);  // one scissor per clip begin and end
    for (const auto& call : stage->draw_calls()) EXPECT_EQ(call.m_sortkey._data2 & 0xFFFFF, 0u);
    stage->Reset();
}

TEST_F(SceneFixture, ScreenRollReduction) {
    MakeScene();
    struct Row {
        float roll, stored;
    } rows[] = {{7.0f, 7.0f - Camera::kTwoPi},
                {-7.0f, -7.0f + Camera::kTwoPi},
                {1.0f, 1.0f},
                {Camera::kTwoPi, 0.0f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.roll);
        camera->SetRollScreen(r.roll, nullptr);
        EXPECT_FLOAT_EQ(camera->GetRollScreen(0), r.stored);
    }
}

TEST_F(SceneFixture, TimedRollTakesTheShortWay) {
    MakeScene();
    camera->SetRollScreen(0.1f, nullptr);
    camera->SetRollScreen(6.2f, new quv::Timer(100.0f));
    EXPECT_NEAR(camera->GetRollScreen(1), 6.2f - Camera::kTwoPi, 1e-5);
    EXPECT_FLOAT_EQ(camera->GetRollScreen(0), 0.1f);
    camera->SetRollScreen(0.5f, nullptr);  // cancels the animation
    EXPECT_FLOAT_EQ(camera->GetRollScreen(1), 0.5f);
}

TEST_F(SceneFixture, SyncsRefuseNonCameras) {
    MakeScene();
    Camera other(nullptr, nullptr);
    other.SetViewScreen(480, 272, 960);
    other.SetPos(v4(5, 6, 7, 1));
    other.SetRollScreen(0.25f, nullptr);
    Probe plain(nullptr);
    EXPECT_EQ(camera->SyncViewScreen(nullptr), -1);
    EXPECT_EQ(camera->SyncViewScreen(reinterpret_cast<Camera*>(&plain)), -1);
    EXPECT_EQ(camera->SyncPosture(nullptr), -1);
    EXPECT_FLOAT_EQ(camera->GetFocusDist(), 1920.0f);
    EXPECT_EQ(camera->SyncViewScreen(&other), 0);
    EXPECT_EQ(camera->GetScreenWidth(), 480.0f);
    EXPECT_FLOAT_EQ(camera->GetFocusDist(), 960.0f);
    EXPECT_EQ(camera->SyncPosture(&other), 0);
    EXPECT_FLOAT_EQ(camera->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0)).extract_z(), 7.0f);
    EXPECT_FLOAT_EQ(camera->GetRollScreen(0), 0.25f);
}

}  // namespace
}  // namespace quv_widget_test
