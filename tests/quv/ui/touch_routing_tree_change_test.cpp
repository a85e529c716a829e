// The hit routing skips the parts of a tree that a touch cannot reach: whatever the tree went
// through between touches (moves, turns, resizes, hiding, re-parenting, reordering, animation,
// destruction, new and deleted widgets, changed modes, the layout-debug mode), every touch must
// give what a walk through every widget gives: the same result, sub-routed copies, hit records
// and hit stack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "grab_fixture.h"
#include "misc/timer/timer.h"

namespace {

using quv::math::quaternion;
using quv::ui::Event;
using quv::ui::HitInfo;
using quv::ui::Widget;
using quv_ui_test::v4;

// A fixed sequence of choices, so that a failure repeats.
class Choices {
public:
    uint32_t Below(uint32_t n) {
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) % n;
    }
    float Between(float lo, float hi) { return lo + (hi - lo) * float(Below(1001)) / 1000.0f; }

private:
    uint32_t m_state = 12345;
};

Event Copy(const Event* e, Widget* to, uint32_t route) {
    Event c = *e;
    c.Direct();
    c.SetTarget(to);
    c.SetRoute(route);
    return c;
}

// The enable mask read through the public bit test.
uint32_t EnableMask(const Widget* w) {
    uint32_t mask = 0;
    for (int bit = 0; bit < 32; ++bit)
        if (w->IsEnableEvent(1u << bit)) mask |= 1u << bit;
    return mask;
}

// The routing as a walk that tries every widget it reaches. The press's focus steps are left
// out: no widget here takes focus events and the scene keeps no debug focus.
int32_t FullWalk(Widget* w, Event* e, const v4& touch, const v4& cam, HitInfo* h) {
    quv::ui::Environment* env = w->m_env;
    if (!env || w->IsDestroy()) return -1;
    const bool box = w->GetSceneDebugMode() == Widget::DEBUG_AUTH_LAYOUT && w->m_enable_debugfocus;
    const uint32_t detect = box ? uint32_t(Widget::HIT_DETECT_BOX) : w->m_hit_detect_mode;
    const uint32_t detect_b = box ? uint32_t(Widget::HIT_DETECT_BOX) : w->m_hit_detect_b_mode;
    const bool with_children = box || w->m_hit_find_mode != Widget::HIT_FIND_WO_CHILDREN;
    const uint32_t mask = box ? uint32_t(quv::ui::EV_ALLEFFECT) : EnableMask(w);
    const int slot = static_cast<int>(e->GetDetail() & 0xF);
    const int32_t own = w->HitDetect_core(detect, e, mask, touch, cam, h);
    if (own == 1) env->EventSubPushBack(Copy(e, w, Event::ROUTE_FORWARD));
    if (own == 1 || own == 2) env->AddHitStack(slot, h);
    int32_t result = own;
    bool visited = false;
    int32_t last = 0;
    if (!(w->m_clip && own == 0) && with_children) {
        for (auto it = w->m_children.rbegin(); it != w->m_children.rend(); ++it) {
            visited = true;
            e->Forward();
            last = FullWalk(*it, e, touch, cam, h);
            if (last > 0) {
                result = last;
                break;
            }
        }
    }
    if (detect == detect_b) {
        if (env->GetHitStack(h, w) < 0 || !(mask & (quv::ui::EV_POINT | quv::ui::EV_TOUCH)))
            return result;
    } else {
        const int32_t back = w->HitDetect_core(detect_b, e, mask, touch, cam, h);
        if (back == 0) return result;
        env->AddHitStack(slot, h);
        if (back != 1) return result;
    }
    if (!visited || last == 0) {
        HitInfo previous = *env->GetHitInfo(slot);
        w->RenewHitInfo(e, slot, h, &previous, true);
    }
    env->EventSubPushBack(Copy(e, w, Event::ROUTE_BACK));
    return 1;
}

class RoutingTreeChangeTest : public quv_ui_test::GrabTest {
protected:
    void SetUp() override {
        GrabTest::SetUp();
        scene->SetSize_core(v4(1000, 1000, 10, 0), 0);
        scene->EnableEvent(quv::ui::EV_TOUCH);
        scene->m_hit_detect_mode = scene->m_hit_detect_b_mode = Widget::HIT_DETECT_BOX;
        widgets = {scene, w};
        for (int i = 0; i < 48; ++i) Add();
    }

    // A widget of random size, place, turn and hit modes under a random widget.
    void Add() {
        Widget* parent = widgets[pick.Below(uint32_t(widgets.size()))];
        auto* x = new Widget(parent);
        x->SetSize_core(v4(pick.Between(20, 300), pick.Between(20, 300), 10, 0), 0);
        // Mostly over the parent, so that widgets cover each other.
        const float reach = parent == scene ? 400 : 120;
        x->SetPos_core(v4(pick.Between(-reach, reach), pick.Between(-reach, reach), 0, 1), 0);
        if (pick.Below(4) == 0) Turn(x);
        SetModes(x);
        if (pick.Below(3) != 0) x->EnableEvent(quv::ui::EV_TOUCH);
        if (pick.Below(5) == 0) {
            x->m_hit_box_mode = Widget::HIT_BOX_ADJUST_SIZE_SCALE;
            x->m_hit_box_size = v4(1.5f, 0.5f, 1, 0);
            x->m_hit_box_offs = v4(pick.Between(-40, 40), 0, 0, 0);
        }
        widgets.push_back(x);
    }
    void Turn(Widget* x) {
        const float half = pick.Between(-1.5f, 1.5f) * 0.5f;
        x->SetQuat_core(quaternion(0, 0, std::sin(half), std::cos(half)), 0);
    }
    void SetModes(Widget* x) {
        static const uint8_t kModes[] = {
            Widget::HIT_DETECT_BOX,         Widget::HIT_DETECT_BOX,
            Widget::HIT_DETECT_BOX,         Widget::HIT_DETECT_SPHERE,
            Widget::HIT_DETECT_PASSTHROUGH, Widget::HIT_DETECT_PASSTHROUGH,
            Widget::HIT_DETECT_ALWAYSFAIL};
        x->m_hit_detect_mode = kModes[pick.Below(7)];
        x->m_hit_detect_b_mode = pick.Below(4) == 0 ? kModes[pick.Below(7)] : x->m_hit_detect_mode;
        x->m_hit_find_mode =
            pick.Below(8) == 0 ? Widget::HIT_FIND_WO_CHILDREN : Widget::HIT_FIND_WITH_CHILDREN;
        x->m_clip = pick.Below(4) == 0;
    }
    // Any widget but the scene.
    Widget* Any() { return widgets[1 + pick.Below(uint32_t(widgets.size() - 1))]; }
    bool Live(Widget* x) const {
        return std::find(widgets.begin(), widgets.end(), x) != widgets.end();
    }
    void Delete(Widget* x) {
        // Its subtree goes with it.
        widgets.erase(std::remove_if(widgets.begin(), widgets.end(),
                                     [&](Widget* y) { return y->IsSelfOrAncestor(x); }),
                      widgets.end());
        if (!Live(w)) w = nullptr;
        delete x;
    }

    std::string Name(const void* x) const {
        if (!x) return "-";
        auto it = std::find(widgets.begin(), widgets.end(), x);
        return it == widgets.end() ? "?" : std::to_string(it - widgets.begin());
    }
    static std::string Exact(const v4& v) {
        char s[96];
        std::snprintf(s, sizeof s, "(%a %a %a %a)", v.extract_x(), v.extract_y(), v.extract_z(),
                      v.extract_w());
        return s;
    }
    std::string Record(const HitInfo& h) const {
        return Name(h.m_widget) + "/" + std::to_string(h.m_is_hit) + Exact(h.m_pos_world) +
               Exact(h.m_pos_local) + Exact(h.m_pos_parent) + Exact(h.m_norm_local);
    }

    // A touch of slot 0 at (x, y) routed through the scene, by the full walk or the routing.
    int32_t Dispatch(uint32_t code, float x, float y, bool full_walk, HitInfo* h) {
        Touch(0, x, y);
        quv::ui::TouchInfo* t = env->GetTouchInfo(0);
        Event e(code, Event::MODE_BROADCAST, 0, 0, int32_t(x), int32_t(y), 0, 0);
        h->clear();
        return full_walk ? FullWalk(scene, &e, t->m_pos_world, t->m_pos_camera, h)
                         : scene->HitDetectRouting(&e, t->m_pos_world, t->m_pos_camera, t, h);
    }

    // Routes one touch from an empty hit stack and describes all it left.
    std::string Route(uint32_t code, float x, float y, bool full_walk) {
        env->ClearHitStack();
        env->EventSubClear();
        HitInfo h;
        const int32_t result = Dispatch(code, x, y, full_walk, &h);
        std::string out = "result " + std::to_string(result) + "\nsub";
        Event c;
        while (env->EventSubPopFront(c) == 0)
            out += " " + Name(c.target) +
                   (c.IsForward() ? "f"
                    : c.IsBack()  ? "b"
                                  : "t") +
                   std::to_string(c.GetType());
        out += "\nslot " + Record(*env->GetHitInfo(0)) + "\nrecord " + Record(h) + "\nstack";
        for (Widget* x : widgets) {
            HitInfo on;
            if (env->GetHitStack(&on, x) == 0) out += " " + Record(on);
        }
        HitInfo last;
        if (env->GetLastHitStack(&last) == 0) out += "\nlast " + Record(last);
        return out;
    }

    // Every touch of a grid, pressed and moved, routed both ways.
    void ExpectSameRouting() {
        for (float y = -450; y <= 450; y += 75) {
            for (float x = -450; x <= 450; x += 75) {
                for (uint32_t code : {quv::ui::EV_TOUCH_PRESS, quv::ui::EV_TOUCH_MOVE}) {
                    SCOPED_TRACE(testing::Message()
                                 << "touch " << code << " at " << x << ", " << y);
                    // Both start from the slot's record of the touch before, so the moves
                    // make hover events.
                    const HitInfo before = *env->GetHitInfo(0);
                    const std::string want = Route(code, x, y, true);
                    env->SetHitInfo(0, &before);
                    const std::string got = Route(code, x, y, false);
                    ASSERT_EQ(got, want);
                    if (env->GetHitInfo(0)->m_widget && env->GetHitInfo(0)->m_widget != scene)
                        ++hits;
                }
            }
        }
    }

    Choices pick;
    std::vector<Widget*> widgets;  // the scene first
    int hits = 0;
};

TEST_F(RoutingTreeChangeTest, EveryTouchFindsWhatAFullWalkFinds) {
    std::vector<Widget*> animated;
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"as built", [] {}},
        {"moves",
         [&] {
             for (int i = 0; i < 8; ++i)
                 Any()->SetPos_core(v4(pick.Between(-400, 400), pick.Between(-400, 400), 0, 1), 0);
         }},
        {"turns",
         [&] {
             for (int i = 0; i < 8; ++i) Turn(Any());
         }},
        {"resizes",
         [&] {
             for (int i = 0; i < 8; ++i)
                 Any()->SetSize_core(v4(pick.Between(20, 400), pick.Between(20, 400), 10, 0), 0);
         }},
        {"hidden and dimmed",
         [&] {
             for (int i = 0; i < 4; ++i) Any()->SetShowAlpha(0.0f, true);
             Any()->SetShowAlpha(0.94f, false);
             Any()->SetShowAlpha(0.95f, false);
         }},
        {"deactivated", [&] { Any()->set_activate(false); }},
        {"re-parented",
         [&] {
             for (int i = 0; i < 8; ++i) {
                 Widget* x = Any();
                 Widget* to = widgets[pick.Below(uint32_t(widgets.size()))];
                 if (!to->IsSelfOrAncestor(x)) x->SetParent_core(to, nullptr);
             }
         }},
        {"reordered",
         [&] {
             for (int i = 0; i < 8; ++i) {
                 Widget* x = Any();
                 Widget* sibling = x->m_parent->m_children.front();
                 x->SetParent_core(x->m_parent, sibling);
             }
         }},
        {"animating",
         [&] {
             for (int i = 0; i < 6; ++i) {
                 Widget* x = Any();
                 x->SetPos(v4(pick.Between(-400, 400), pick.Between(-400, 400), 0, 1),
                           new quv::Timer(200.0f));
                 animated.push_back(x);
             }
         }},
        {"half way",
         [&] {
             for (int frame = 0; frame < 6; ++frame)
                 for (Widget* x : animated)
                     if (Live(x)) x->UpdateAnim();
         }},
        {"arrived",
         [&] {
             for (int frame = 0; frame < 12; ++frame)
                 for (Widget* x : animated)
                     if (Live(x)) x->UpdateAnim();
         }},
        {"destroyed", [&] { Any()->DestroyWidget(); }},
        {"deleted",
         [&] {
             // Among them widgets routed just before the hit widget: the first siblings of a
             // hit widget in the routing's order.
             for (float x = -450; x <= 450; x += 150) {
                 Route(quv::ui::EV_TOUCH_PRESS, x, x / 3, false);
                 Widget* hit = env->GetHitInfo(0)->m_widget;
                 if (!hit || hit == scene || hit->m_parent->m_children.back() == hit) continue;
                 auto it = std::find(hit->m_parent->m_children.begin(),
                                     hit->m_parent->m_children.end(), hit);
                 Delete(*std::next(it));
             }
             for (int i = 0; i < 3; ++i) Delete(Any());
         }},
        {"new widgets",
         [&] {
             for (int i = 0; i < 10; ++i) Add();
         }},
        {"modes changed",
         [&] {
             for (int i = 0; i < 10; ++i) SetModes(Any());
         }},
        {"layout debug", [&] { scene->debug_mode = Widget::DEBUG_AUTH_LAYOUT; }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        ExpectSameRouting();
        if (HasFatalFailure()) return;
    }
    // The grid reached widgets below the scene, not only the scene or nothing.
    EXPECT_GT(hits, 100);
}

// A record that an earlier touch left on the hit stack takes part in the back test of the
// widget it names.
TEST_F(RoutingTreeChangeTest, ARecordLeftOnTheHitStackCountsForItsWidget) {
    Widget* x = widgets.back();
    x->m_hit_detect_mode = x->m_hit_detect_b_mode = Widget::HIT_DETECT_PASSTHROUGH;
    x->EnableEvent(quv::ui::EV_TOUCH);
    for (Widget* p = x->m_parent; p; p = p->m_parent) {  // the routing reaches it
        p->m_clip = false;
        p->m_hit_find_mode = Widget::HIT_FIND_WITH_CHILDREN;
    }
    HitInfo left;
    left.clear();
    left.m_widget = x;
    for (bool full_walk : {true, false}) {
        SCOPED_TRACE(full_walk ? "full walk" : "routing");
        env->ClearHitStack();
        env->EventSubClear();
        env->AddHitStack(0, &left);
        HitInfo h;  // far outside every widget:
        EXPECT_EQ(Dispatch(quv::ui::EV_TOUCH_PRESS, 5000, 5000, full_walk, &h), 1);
        Event c;
        ASSERT_EQ(env->EventSubPopFront(c), 0);
        EXPECT_EQ(c.target, x);
        EXPECT_TRUE(c.IsBack());
    }
}

}  // namespace
