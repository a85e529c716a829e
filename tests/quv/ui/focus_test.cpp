// Focus search over a scene of widgets, and the environment's focus, modal, grab, region and
// history records.
#include <gtest/gtest.h>

#include <vector>

#include "test_scene.h"
#include "widget/core/environment.h"
#include "widget/core/widget.h"

namespace {

using quv::ui::Environment;
using quv::ui::Event;
using quv::ui::Focuser;
using quv::ui::Widget;

using quv_ui_test::TestScene;

struct Special : Widget {
    using Widget::Widget;
    static const char* const kType;
    bool IsInherit(const char* t) const override { return t == kType || Widget::IsInherit(t); }
};
const char* const Special::kType = "focus_test_special";

class FocusTest : public ::testing::Test {
protected:
    FocusTest() : env(nullptr, 0, 0) {
        scene = new TestScene;
        env.RegisterScene(0, scene, nullptr);
    }
    ~FocusTest() override { delete scene; }
    template <class W = Widget>
    W* Add(float x, float y, Widget* parent = nullptr, bool focusable = true) {
        auto* w = new W(parent ? parent : scene, nullptr);
        w->SetPos_core(quv::math::v4(x, y, 0, 1), 0);
        if (focusable) w->EnableFocusEvent(true);
        return w;
    }
    Widget* Move(Widget* from, int32_t key, const char* type = nullptr) {
        Focuser::Hint hint{key, type};
        return from->focus_search_routing(env.GetFocusInfo(0), &hint, false);
    }
    std::vector<std::pair<uint32_t, quv::ui::Handler*>> DoEvents() {
        std::vector<std::pair<uint32_t, quv::ui::Handler*>> out;
        Event e;
        while (env.EventDoPopFront(e) == 0) out.push_back({e.dotype, e.target});
        return out;
    }
    Environment env;
    TestScene* scene;
};

TEST_F(FocusTest, DirectionKeysPickTheNearestInThatDirection) {
    Widget* centre = Add(0, 0);
    Widget* up = Add(0, 100);
    Widget* down = Add(0, -100);
    Widget* left = Add(-100, 0);
    Widget* right = Add(100, 0);
    ASSERT_EQ(centre->SetFocus(Widget::FOCUS_DIRECT, 0), 0);
    EXPECT_EQ(scene->GetDispatchTarget(), centre);
    EXPECT_EQ(Move(centre, quv::ui::EV_KEYCODE_UP), up);
    EXPECT_EQ(Move(centre, quv::ui::EV_KEYCODE_DOWN), down);
    EXPECT_EQ(Move(centre, quv::ui::EV_KEYCODE_LEFT), left);
    EXPECT_EQ(Move(centre, quv::ui::EV_KEYCODE_RIGHT), right);
    EXPECT_EQ(scene->m_focusenable_children, 5);
}

TEST_F(FocusTest, ScoresTiesAndTypeBonus) {
    Widget* centre = Add(0, 0);
    Widget* far_right = Add(300, 100);
    centre->SetFocus(Widget::FOCUS_DIRECT, 0);
    Focuser::Hint right{quv::ui::EV_KEYCODE_RIGHT, nullptr};
    Focuser::Hint up{quv::ui::EV_KEYCODE_UP, nullptr};
    const quv::ui::FocusInfo* info = env.GetFocusInfo(0);
    EXPECT_EQ(quv::ui::focuser_space_analysys(nullptr, far_right, nullptr, info, &right, nullptr,
                                              nullptr, nullptr, nullptr, nullptr),
              408);
    EXPECT_EQ(quv::ui::focuser_space_analysys(nullptr, far_right, nullptr, info, &up, nullptr,
                                              nullptr, nullptr, nullptr, nullptr),
              0);
    // Two at the same distance: the earlier child wins.
    Widget* first = Add(0, 200);
    Add(0, 200);
    EXPECT_EQ(Move(centre, quv::ui::EV_KEYCODE_UP), first);
    // The hinted class wins over a nearer widget.
    auto* special = Add<Special>(0, 900);
    EXPECT_EQ(Move(centre, quv::ui::EV_KEYCODE_UP, Special::kType), special);
}

TEST_F(FocusTest, ContainersDescendOrStandInForTheirChildren) {
    Widget* centre = Add(0, 0);
    centre->SetFocus(Widget::FOCUS_DIRECT, 0);
    Widget* box = Add(0, 300, nullptr, false);
    Widget* inner = Add(0, 0, box);
    EXPECT_EQ(Move(centre, quv::ui::EV_KEYCODE_UP), inner);
    inner->SetShowAlpha(0.0f, false);  // invisible: scores 0, the container stands in
    EXPECT_EQ(Move(centre, quv::ui::EV_KEYCODE_UP), box);
    EXPECT_EQ(box->SetFocus(Widget::FOCUS_DIRECT, 0), -2);

    // A search among children that all score 0 gives the widget itself the focus.
    Widget* parent = Add(500, 500);
    Widget* hidden = Add(0, 0, parent);
    hidden->SetShowAlpha(0.0f, false);
    EXPECT_EQ(parent->SetFocus(Widget::FOCUS_SEARCH_CHILDREN, 0), 0);
    EXPECT_EQ(env.GetFocusedWidget(0), parent);

    Widget* lonely = new Widget;
    lonely->EnableFocusEvent(true);
    EXPECT_EQ(lonely->SetFocus(Widget::FOCUS_DIRECT, 0), -3);
    delete lonely;
}

TEST_F(FocusTest, FocusIsKeptWhenTheWidgetMoves) {
    Widget* a = Add(0, 0);
    Widget* holder = Add(0, 0, nullptr, false);
    a->SetFocus(Widget::FOCUS_DIRECT, 0);
    DoEvents();
    EXPECT_EQ(a->SetParent_core(holder, nullptr), 0);
    EXPECT_EQ(env.GetFocusedWidget(0), a);
    EXPECT_TRUE(a->m_focused);
    EXPECT_EQ(holder->GetDispatchTarget(), a);
    auto events = DoEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].first, static_cast<uint32_t>(quv::ui::Handler::CB_FOCUS_OUT));
    EXPECT_EQ(events[1].first, static_cast<uint32_t>(quv::ui::Handler::CB_FOCUS_IN));
}

TEST_F(FocusTest, OneWidgetInBothRecords) {
    Widget* w = Add(0, 0);
    Widget* x = Add(0, 0);
    env.RegisterFocusedWidget(w, 0);
    env.RegisterFocusedWidget(w, 1);
    DoEvents();
    EXPECT_EQ(env.RegisterFocusedWidget(x, 1), 0);
    EXPECT_EQ(env.GetFocusedWidget(0), nullptr);  // the first record holding w was cleared
    EXPECT_EQ(env.GetFocusedWidget(1), x);
    auto events = DoEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], std::make_pair(static_cast<uint32_t>(quv::ui::Handler::CB_FOCUS_OUT),
                                        static_cast<quv::ui::Handler*>(w)));
    EXPECT_EQ(events[1].second, x);
    EXPECT_EQ(env.RegisterFocusedWidget(x, 2), -1);
    EXPECT_EQ(env.GetFocusedWidget(7), env.GetFocusedWidget(0));
    EXPECT_EQ(env.ReleaseFocusedWidget(x), 0);
    EXPECT_EQ(env.ReleaseFocusedWidget(x), -1);
}

TEST_F(FocusTest, ModalKeysCountDownWithinAScene) {
    Widget* first = Add(0, 0);
    Widget* second = Add(0, 0);
    EXPECT_EQ(first->SetModal(Widget::MODAL_INVALID_OUTSIDE), 0);
    EXPECT_EQ(second->SetModal(Widget::MODAL_VALID_OUTSIDE), 0);
    ASSERT_EQ(env.GetModalInfo().size(), 2u);
    auto it = env.GetModalInfo().begin();
    EXPECT_EQ(it->first, 0xFEu);
    EXPECT_EQ(it->second.m_widget, second);  // the later one is most prominent
    EXPECT_EQ(std::next(it)->first, 0xFFu);
    EXPECT_EQ(env.GetFocusedWidget(0), second);
    EXPECT_EQ(env.RegisterModalWidget(second, 0), -1);  // already registered
    EXPECT_EQ(env.RegisterModalWidget(first, 2), -1);
    Widget orphan;
    EXPECT_EQ(env.RegisterModalWidget(&orphan, 0), -1);  // no scene
    EXPECT_EQ(second->SetModal(Widget::MODAL_OFF), 0);
    EXPECT_EQ(env.GetModalInfo().size(), 1u);
    EXPECT_EQ(second->SetModal(7), -1);
}

TEST_F(FocusTest, GrabRegionsHistoryAndHitStack) {
    std::vector<Widget*> widgets;
    for (int i = 0; i < 9; ++i) widgets.push_back(Add(0, 0));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(env.RegisterGrabbedWidget(widgets[i]), i);
    EXPECT_EQ(env.RegisterGrabbedWidget(widgets[3]), 3);
    EXPECT_EQ(env.RegisterGrabbedWidget(widgets[8]), -1);
    EXPECT_EQ(env.ReleaseGrabbedWidget(2, widgets[5]), -1);
    EXPECT_EQ(env.ReleaseGrabbedWidget(2, nullptr), 0);
    env.GetGrabInfo(4)->m_touch_binded = 1u << 6;
    EXPECT_EQ(env.GetGrabbedWidgetByTouch(6), widgets[4]);
    EXPECT_EQ(env.GetGrabInfo(8), nullptr);

    EXPECT_EQ(env.RegisterTouchDeviceRegion(6, widgets[0]), -1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(env.RegisterTouchDeviceRegion(widgets[i]), 0);
    EXPECT_EQ(env.RegisterTouchDeviceRegion(widgets[6]), -1);
    env.RemoveTouchDeviceRegion(widgets[2]);
    EXPECT_EQ(env.GetTouchDeviceRegionEntry(), 0x3Bu);

    quv::ui::FocusInfo* f = env.GetFocusInfo(0);
    for (int i = 0; i < 6; ++i) f->AddFocusHistory(widgets[i], widgets[i + 1], 4);
    EXPECT_EQ(f->m_num_histories, 5u);  // the sixth dropped the oldest
    EXPECT_EQ(f->FindFocusHistory(widgets[6], 3), widgets[5]);
    EXPECT_EQ(f->FindFocusHistory(widgets[2], 3), widgets[1]);
    EXPECT_EQ(f->m_num_histories, 1u);  // newer entries than the found one are dropped
    EXPECT_EQ(f->FindFocusHistory(widgets[2], 1), nullptr);
    f->RemoveFocusHistory(nullptr);
    EXPECT_EQ(f->m_num_histories, 0u);

    Widget* deep = Add(0, 0, widgets[0]);
    quv::ui::HitInfo hit;
    hit.m_widget = deep;
    env.AddHitStack(3, &hit);
    hit.m_widget = widgets[0];
    env.AddHitStack(4, &hit);
    EXPECT_TRUE(env.IsHitStackParent(scene));
    EXPECT_TRUE(env.IsHitStackParent(deep));
    EXPECT_FALSE(env.IsHitStackParent(widgets[1]));
    quv::ui::HitInfo out;
    EXPECT_EQ(env.GetHitStack(&out, deep), 0);
    EXPECT_EQ(out.m_hit_id, 3u);
    EXPECT_EQ(env.GetLastHitStack(&out), 0);
    EXPECT_EQ(out.m_widget, widgets[0]);
    env.ClearHitStack();
    EXPECT_EQ(env.GetLastHitStack(&out), -1);
}

}  // namespace
