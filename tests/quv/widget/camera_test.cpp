// Camera: projection, culling, the depth counters of both draw orders, scissor clipping and
// the screen roll.
#include <cmath>
#include <cstdio>
#include <string>

#include "scene_fixture.h"

namespace quv_widget_test {
namespace {

using quv::math::v4;
using quv::ui::Camera;
using quv::ui::Widget;

// Checks the camera's view arithmetic and its draw pass over small trees of recording widgets.
// Probe and Keyed note the depths and the scissor rectangle they are drawn with. DrawScene runs a
// whole pass, while two tests call Setup and sort_and_draw themselves with g_renderstage set to
// the scene's stage, so that the collected calls can be read before Reset. Expected numbers rest
// on a 960 by 544 view with the scene's origin at its centre. Depth, object number and sibling
// number are packed into a sort key that decides the order in which the calls run.
TEST_F(SceneFixture, ViewOf960By544) {
    MakeScene();
    EXPECT_FLOAT_EQ(camera->GetFocusDist(), 1920.0f);
    EXPECT_FLOAT_EQ(camera->GetFovTan(), 272.0f / 1920.0f);
    // Half the height of the view at distance 100 is 100 * 272 / 1920 = 14.17, and the aspect
    // ratio makes half the width 25. The diagonal terms of the projection are then 100 / 25 = 4
    // and 100 / 14.17 = 7.06.
    const float top = 100.0f * 272.0f / 1920.0f;
    const float right = (960.0f / 544.0f) * top;
    const quv::math::matrix& p = camera->GetProjMatrix();
    EXPECT_NEAR(p[0].at(0), 100.0f / right, 1e-4);
    EXPECT_NEAR(p[1].at(1), 100.0f / top, 1e-3);
    EXPECT_NEAR(p[2].at(0), 0.0f, 1e-6);  // symmetric
    EXPECT_NEAR(p[2].at(1), 0.0f, 1e-6);
    // From 1920 away the view's half height at z = 0 is 1920 * 272 / 1920 = 272, so one scene unit
    // covers one pixel there. The scissor rectangles expected further down depend on this.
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
    // The bounds work out at 576 and 326.4, which is 1.2 times the half view of 480 and 272. The
    // widget's own half size of 50 comes on top, giving 626 and 376.4. Touching the bound counts
    // as outside: no draw at exactly 626, one at 625.9.
    struct Row {
        float x, y;
        int draws;
    } rows[] = {
        {626.0f, 0, 0}, {625.9f, 0, 1}, {-626.0f, 0, 0}, {0, 376.40002f, 0}, {0, 376.3f, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.x + r.y);
        // Each row gets a new scene, so no probe of an earlier row is in the tree being drawn.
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
    // A probe adds no draw calls of its own, but a clipping one causes scissor calls, so clipping
    // here lets the empty stage also show that no clip was begun for the dim subtree.
    parent->m_clip = true;
    parent->SetShowAlpha(0.019f, true);
    s->DrawScene(false);
    EXPECT_EQ(parent->m_draws + child->m_draws, 0);
    EXPECT_TRUE(s->GetRenderStage()->draw_calls().empty());
    // An alpha of 0.02 is just enough to be drawn. The child was never dimmed itself, so its
    // missing draw at 0.019 came from the parent.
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
    // In this order siblings share a depth, which is their level in the tree, and the sibling
    // number tells them apart: b and c both have depth 2 with numbers 0 and 1, and d is back at
    // depth 1 after a's children.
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
    // The order is a, b, b's child, a's second child and then the scene's last probe. The loop
    // below stops before the fifth, which is outside a and not bound by a's draw order.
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
    // A clipping widget is itself drawn under its own rectangle. Scene position 0 is pixel (480,
    // 272), so the corner is at 480 - 200 = 280 and 272 - 100 = 172.
    EXPECT_EQ(outer->m_scissor.x, 280);
    EXPECT_EQ(outer->m_scissor.y, 172);
    EXPECT_EQ(outer->m_scissor.w, 400);
    EXPECT_EQ(outer->m_scissor.h, 200);
    // The inner widget spans x from 480 + 150 - 100 = 530 to 730, and the outer rectangle ends at
    // 280 + 400 = 680, which leaves 680 - 530 = 150.
    EXPECT_EQ(leaf->m_scissor.x, 530);
    EXPECT_EQ(leaf->m_scissor.y, 222);
    EXPECT_EQ(leaf->m_scissor.w, 150);  // cut at the outer rectangle's right edge
    EXPECT_EQ(leaf->m_scissor.h, 100);
    EXPECT_EQ(after->m_scissor.x, -1);  // drawn after both clips ended
    // The stack is reached through the class and not through one camera, so a clip begun without
    // an end would carry over into later passes.
    EXPECT_TRUE(Camera::ClipStack().empty());
}

TEST_F(SceneFixture, ScissorCallsSortBeforeTheWidgetsOfTheirDepth) {
    quv::ui::Scene* s = MakeScene();
    Probe* clip = new Probe(s);
    clip->m_clip = true;
    quv::graph::RenderStage* stage = s->GetRenderStage();
    // The camera's pass adds its calls to this global stage, so it has to be set before
    // sort_and_draw and is cleared again afterwards.
    quv::graph::g_renderstage = stage;
    camera->Setup(s->GetScreen());
    camera->sort_and_draw(nullptr);
    quv::graph::g_renderstage = nullptr;
    EXPECT_EQ(stage->draw_calls().size(), 2u);  // one scissor per clip begin and end
    // The low 20 bits hold the object and sibling numbers below the depth, as in the keys Keyed
    // builds. With all of them 0, no widget of the same depth can sort ahead of the scissor call.
    for (const auto& call : stage->draw_calls()) EXPECT_EQ(call.m_sortkey._data2 & 0xFFFFF, 0u);
    stage->Reset();
}

// Hands the stage `calls` draw calls keyed like a draw object's and logs the depths and the
// scissor rectangle it was drawn under; each call logs the widget's name when it runs.
struct Keyed : Probe {
    Keyed(Widget* parent, char name, std::string* drawn, std::string* ran, int calls = 1)
        : Probe(parent), m_name(name), m_drawn(drawn), m_ran(ran), m_calls(calls) {}
    // The call runs after OnDraw has returned, so it carries the name by value; the string it
    // points to has to outlive the stage's calls.
    struct Arg {
        std::string* ran;
        char name;
    };
    static void Run(Arg* a) { *a->ran += a->name; }
    void OnDraw(quv::graph::DrawInfo& info) override {
        // Runs first because it records m_scissor, which the log entry below reads. A negative x
        // there means no clip is in force, and the entry then has no rectangle.
        Probe::OnDraw(info);
        char entry[64];
        std::snprintf(entry, sizeof entry, "%c%d,%d,%d,%d", m_name, info.m_depth_curr,
                      info.m_depth_peak, info.m_depth_obj, info.m_depth_sibling);
        *m_drawn += entry;
        if (m_scissor.x >= 0) {
            std::snprintf(entry, sizeof entry, "[%d,%d,%d,%d]", m_scissor.x, m_scissor.y,
                          m_scissor.w, m_scissor.h);
            *m_drawn += entry;
        }
        *m_drawn += ' ';
        for (int i = 0; i < m_calls; ++i) {
            quv::graph::SortKey key;
            // Depth starts at bit 20, object number at bit 16 and sibling number at bit 8, so they
            // rank in that order. Depth 5, object 0, sibling 1 gives ((5 << 12) + 1) << 8 =
            // 0x500100. The object number has four bits, so 15 is the highest that stays within
            // its field.
            key._data2 = ((uint32_t(info.m_depth_curr) << 12) + (uint32_t(info.m_depth_obj) << 8) +
                          uint32_t(info.m_depth_sibling))
                         << 8;
            quv::graph::g_renderstage->Add(key, &Run, Arg{m_ran, m_name});
            // Moves the shared counter on so that the next call gets a key of its own: c's two
            // calls become 700000 and 710000 in the first row.
            ++info.m_depth_obj;
        }
    }
    char m_name;
    std::string *m_drawn, *m_ran;
    int m_calls;
};

TEST_F(SceneFixture, CollectedDrawCallsAndTheirDepthsInBothDrawOrders) {
    // What each widget is handed, in drawing order, and then the sorted calls as name and key
    // ('#' a scissor call), on a tree with nested clips, a subtree that draws its children
    // first, a widget drawn after its children, a dim subtree, a culled widget, and calls of
    // equal keys from different parents.
    struct Row {
        Widget::DrawOrder scene_order;
        // An entry is the name, then current depth, peak depth, object number and sibling number,
        // then the rectangle if one is in force.
        const char* drawn;
        const char* sorted;
    } rows[] = {
        {Widget::DRAW_ORDER_SIBLINGS_FIRST,
         "a5,5,0,1[280,172,400,200] c7,7,0,0[280,172,400,200] b6,7,0,0[280,172,400,200] "
         "d9,9,0,1[580,272,100,100] e10,10,0,0[580,272,100,100] f10,10,0,1[580,272,100,100] "
         "g16,16,0,2 h17,17,0,0 i18,18,0,0 l19,19,0,2 m20,20,0,4 p20,20,0,5 r21,21,0,0 "
         "s21,21,0,1 q20,21,0,6 t21,21,0,0 ",
         "#400000 a500100 b600000 c700000 c710000 #800000 d900100 eA00000 fA00100 #B00000 "
         "#E00000 g1000200 h1100000 i1200000 l1300200 m1400400 p1400500 q1400600 r1500000 "
         "t1500000 s1500100 t1510000 "},
        {Widget::DRAW_ORDER_CHILDREN_FIRST,
         "a4,4,0,1[280,172,400,200] c5,5,0,0[280,172,400,200] b6,6,0,0[280,172,400,200] "
         "d8,8,0,1[580,272,100,100] e9,9,0,0[580,272,100,100] f10,10,0,1[580,272,100,100] "
         "g14,14,0,2 h15,15,0,0 i16,16,0,0 l17,17,0,2 m19,19,0,4 p20,20,0,5 r21,21,0,0 "
         "s22,22,0,1 q23,23,0,6 t24,24,0,0 ",
         "#300000 a400100 c500000 c510000 b600000 #700000 d800100 e900000 fA00100 #B00000 "
         "#C00000 gE00200 hF00000 i1000000 l1100200 m1300400 p1400500 r1500000 s1600100 "
         "q1700600 t1800000 t1810000 "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.scene_order);
        quv::ui::Scene* s = MakeScene();
        s->m_draw_order = r.scene_order;
        std::string drawn, ran;
        Keyed* a = new Keyed(s, 'a', &drawn, &ran);
        a->m_clip = true;
        a->SetSize(v4(400, 200, 0, 0));
        Keyed* b = new Keyed(a, 'b', &drawn, &ran);
        // b is now drawn after its child c. Children first gives c depth 5 and b depth 6, so the
        // sorted calls keep that order; siblings first gives b 6 and c 7, and sorting puts b ahead
        // again.
        b->m_behind_children = false;
        new Keyed(b, 'c', &drawn, &ran, 2);
        Keyed* d = new Keyed(a, 'd', &drawn, &ran);
        d->m_clip = true;
        d->SetSize(v4(100, 100, 0, 0));
        // The rectangle starts at 480 + 150 - 50 = 580 and 272 + 50 - 50 = 272. It ends exactly on
        // a's edges at 680 and 372, so nothing is cut off.
        d->SetPos(v4(150, 50, 0, 1));
        new Keyed(d, 'e', &drawn, &ran);
        new Keyed(d, 'f', &drawn, &ran);
        Keyed* g = new Keyed(s, 'g', &drawn, &ran);
        g->m_draw_order = Widget::DRAW_ORDER_CHILDREN_FIRST;
        Keyed* h = new Keyed(g, 'h', &drawn, &ran);
        new Keyed(h, 'i', &drawn, &ran);
        Keyed* j = new Keyed(g, 'j', &drawn, &ran);
        new Keyed(j, 'k', &drawn, &ran);
        // Too dim to draw, so j and k appear in neither string and take no depth: i has 18 and l
        // has 19 in the first row. The sibling number is still used up, which is why l is number
        // 2.
        j->SetShowAlpha(0.01f, true);
        new Keyed(g, 'l', &drawn, &ran);
        Keyed* culled = new Keyed(s, 'x', &drawn, &ran);
        // Culled but still counted. It uses sibling number 3, so m is 4, and with children first
        // it also uses depth 18, between l at 17 and m at 19.
        culled->SetPos(v4(900, 0, 0, 1));
        new Keyed(s, 'm', &drawn, &ran);
        // Siblings' children of the same sibling number share their keys.
        Keyed* p = new Keyed(s, 'p', &drawn, &ran);
        new Keyed(p, 'r', &drawn, &ran);
        new Keyed(p, 's', &drawn, &ran);
        Keyed* q = new Keyed(s, 'q', &drawn, &ran);
        // With siblings first, r and t's first call both have the key 1500000, and the expected r
        // before t needs a sort that keeps equal keys in the order they were added. The second
        // call has object number 1 and so lands behind s.
        new Keyed(q, 't', &drawn, &ran, 2);

        quv::graph::RenderStage* stage = s->GetRenderStage();
        quv::graph::g_renderstage = stage;
        camera->Setup(s->GetScreen());
        camera->sort_and_draw(nullptr);
        quv::graph::g_renderstage = nullptr;
        stage->Sort();
        std::string sorted;
        for (const auto& call : stage->draw_calls()) {
            // Running a call tells whose it is: a Keyed call appends its name to ran, while a
            // scissor call leaves the length as it was and is written as '#'.
            const size_t before = ran.size();
            call.m_callable->Call();
            char entry[32];
            std::snprintf(entry, sizeof entry, "%c%X ", ran.size() > before ? ran.back() : '#',
                          call.m_sortkey._data2);
            sorted += entry;
        }
        // The calls point to ran, which ends with this pass of the loop, so the stage is emptied
        // first.
        stage->Reset();
        EXPECT_EQ(drawn, r.drawn);
        EXPECT_EQ(sorted, r.sorted);
        EXPECT_TRUE(Camera::ClipStack().empty());
    }
}

TEST_F(SceneFixture, ScreenRollReduction) {
    MakeScene();
    struct Row {
        // One full turn is taken off towards zero and the sign is kept: 7 becomes about 0.717 and
        // -7 about -0.717. Exactly two pi becomes 0.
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
    // Going from 0.1 up to 6.2 would be a turn of 6.1, more than half a circle. The target is
    // stored one turn lower, at about -0.083, which leaves a turn of only 0.183 the other way.
    camera->SetRollScreen(6.2f, new quv::Timer(100.0f));
    EXPECT_NEAR(camera->GetRollScreen(1), 6.2f - Camera::kTwoPi, 1e-5);
    // Index 0 is the current roll and index 1 the target. No frame has run since the timed call,
    // so the current value has not moved.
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
    // The refused syncs must leave the camera's own view as it was.
    EXPECT_FLOAT_EQ(camera->GetFocusDist(), 1920.0f);
    EXPECT_EQ(camera->SyncViewScreen(&other), 0);
    EXPECT_EQ(camera->GetScreenWidth(), 480.0f);
    EXPECT_FLOAT_EQ(camera->GetFocusDist(), 960.0f);
    // The two syncs split the state: SyncViewScreen brought over the screen size and focus
    // distance, and this one brings the position and the roll.
    EXPECT_EQ(camera->SyncPosture(&other), 0);
    EXPECT_FLOAT_EQ(camera->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0)).extract_z(), 7.0f);
    EXPECT_FLOAT_EQ(camera->GetRollScreen(0), 0.25f);
}

}  // namespace
}  // namespace quv_widget_test
