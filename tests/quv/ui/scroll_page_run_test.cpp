// End to end: a compiled page with a vertical scroll view holding a horizontal auto-snap list
// and a sliding drawer, opened through the application object and driven by scripted drags,
// flicks and a scripted rear push; the frames shown before and after match their golden frames.
#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <functional>
#include <string>
#include <vector>

#include "../appmodel/framework_fixture.h"
#include "graphics/gutils/hux/gutil.h"
#include "shown_frame.h"
#include "toplevel/plugin.h"
#include "widget/w_scene.h"
#include "widget/w_scroll_bar.h"
#include "widget/w_scroll_bar_touch.h"
#include "widget/w_scroll_view.h"
#include "widget/w_sliding_drawer.h"

namespace kiv::test {
namespace {

using quv::IDParam;
using quv::Plugin;
using quv::math::v4;
using quv::ui::ScrollView;
using quv::ui::ScrollViewBase;
using quv::ui::SlidingDrawer;
using quv::ui::Widget;

// What happens at one frame: a script line or a step of the test's own.
struct Step {
    int frame;
    std::string line;
    std::function<void()> action;
};

// Runs the program's frames, applying each step at its frame; returns after `last`.
struct Frames {
    quv::Framework* fw = nullptr;
    std::vector<Step> steps;
    int last = 0;
    int count = 0;
    static void Draw(void* data) {
        auto* self = static_cast<Frames*>(data);
        const int frame = self->count++;
        for (const Step& s : self->steps) {
            if (s.frame != frame) continue;
            if (!s.line.empty()) {
                EXPECT_EQ(kivTestInput(s.line.c_str()), 0) << s.line;
            }
            if (s.action) s.action();
        }
        if (frame >= self->last) self->fw->Return();
    }
};

// A script line for a finger of the front panel (or the rear one) at scene point (x, y).
std::string Touch(const char* what, int x, int y, int panel = 0) {
    return "touch " + std::to_string(panel) + " " + std::string(what) + " 0 " +
           std::to_string(480 + x) + " " + std::to_string(272 - y);
}

// The same on the rear pad.
std::string Rear(const char* what, int x, int y) {
    return Touch(what, x, y, 1);
}

class ScrollPageRun : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Start();
        Plugin::InitParam p;
        p.name = "scroll_page";
        p.resource_file = "host0:ui_scroll/scroll_page_plugin.rco";
        p.option = Plugin::Option_Default;
        plugin = Load(p);
        ASSERT_NE(plugin, nullptr);
    }
    void RunFrames(std::vector<Step> steps, int last) {
        Frames frames{fw.get(), std::move(steps), last};
        quv::gutil::debug::AddDebugGuiFunc(Frames::Draw, &frames);
        EXPECT_EQ(fw->Run(), 0);
        quv::gutil::debug::RemoveDebugGuiFunc(Frames::Draw, &frames);
    }
    static ::testing::AssertionResult ShownFrameMatches(const char* golden) {
        return kivtest::ShownFrameMatchesGolden(std::string(KIV_SCROLL_PAGE_GOLDEN) + "/" + golden);
    }
    template <class T>
    T* Find(Widget* page, const char* id) {
        Widget* w = page->FindChild(IDParam(id), Widget::FIND_RECURSIVE);
        EXPECT_TRUE(w && w->IsInherit(T::TypeName())) << id;
        return w && w->IsInherit(T::TypeName()) ? static_cast<T*>(w) : nullptr;
    }
    static v4 ViewPos(ScrollViewBase* v) {
        return v->GetView()->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0));
    }
    Plugin* plugin = nullptr;
};

TEST_F(ScrollPageRun, DragsFlicksAndARearPushLeaveEveryViewWhereItBelongs) {
    quv::ui::Scene* page = plugin->PageOpen(IDParam("page_scroll"), Plugin::PageOpenParam());
    ASSERT_NE(page, nullptr);
    auto* outer = Find<ScrollView>(page, "outer_view");
    auto* inner = Find<ScrollView>(page, "inner_list");
    auto* drawer = Find<SlidingDrawer>(page, "drawer");
    ASSERT_TRUE(outer && inner && drawer);
    EXPECT_TRUE(inner->IsAutoSnap());
    EXPECT_FLOAT_EQ(inner->GetSnapPower(), 40.0f);
    RunFrames({}, 40);
    // The named touch bar took the vertical place; the plane named for the other took none.
    ASSERT_NE(outer->GetVerticalScrollBar(), nullptr);
    EXPECT_TRUE(outer->GetVerticalScrollBar()->IsInherit(quv::ui::ScrollBarTouch::TypeName()));
    EXPECT_EQ(outer->GetVerticalScrollBar()->GetParent(), outer);
    EXPECT_EQ(outer->GetHorizontalScrollBar(), nullptr);
    EXPECT_EQ(outer->GetMoveDir(), ScrollViewBase::MoveDir_Y);
    EXPECT_EQ(inner->GetMoveDir(), ScrollViewBase::MoveDir_X);
    const float outer_y = ViewPos(outer).extract_y();
    EXPECT_TRUE(ShownFrameMatches("scroll_page_open.png"));

    float before_rear_push = 0.0f;
    auto note_outer = [&] { before_rear_push = ViewPos(outer).extract_y(); };
    // The list is flicked left, the outer view dragged up, the drawer's panel pushed right
    // past its area, then a push on the rear pad behind the list, drawn down and held there
    // until the outer view (which the rear pad moves first) stands at the start of its range.
    RunFrames({{0, Touch("down", -160, 0), {}},
               {1, Touch("move", -200, 0), {}},
               {2, Touch("move", -250, 0), {}},
               {3, Touch("move", -300, 2), {}},
               {4, "touch 0 up 0", {}},
               {30, Touch("down", -160, 160), {}},
               {31, Touch("move", -160, 190), {}},
               {32, Touch("move", -160, 195), {}},
               {33, Touch("move", -160, 198), {}},
               {34, Touch("move", -160, 200), {}},
               {35, Touch("move", -160, 200), {}},
               {36, Touch("move", -160, 200), {}},
               {37, "touch 0 up 0", {}},
               {90, Touch("down", 300, 0), {}},
               {91, Touch("move", 320, 0), {}},
               {92, Touch("move", 340, 0), {}},
               {93, Touch("move", 420, 0), {}},
               {94, "touch 0 up 0", {}},
               {128, "", note_outer},
               {130, Rear("down", -160, 0), {}},
               {131, Rear("move", -160, -40), {}},
               {132, Rear("move", -160, -80), {}},
               {133, Rear("move", -160, -120), {}},
               {134, Rear("move", -160, -160), {}},
               {135, Rear("move", -160, -200), {}},
               {136, Rear("move", -160, -250), {}},
               {160, "touch 1 up 0", {}}},
              220);

    // The list rests on one of its tiles, away from the first.
    const float focus = inner->GetViewFocus().extract_x();
    EXPECT_TRUE(focus == 220.0f || focus == 440.0f || focus == 660.0f) << focus;
    // The drag moved the outer view, and only vertically (the rear push's sideways speed is
    // centred away, within the float's rounding); the rear push took it back to the start of
    // its range.
    EXPECT_NEAR(ViewPos(outer).extract_x(), 0.0f, 0.001f);
    EXPECT_NE(before_rear_push, outer_y);
    EXPECT_NEAR(ViewPos(outer).extract_y(), outer_y, 0.001f);
    // The list's display bar has faded; the outer view's touch bar never fades.
    ASSERT_NE(inner->GetHorizontalScrollBar(), nullptr);
    EXPECT_EQ(inner->GetHorizontalScrollBar()->m_meta_alpha, 0.0f);
    EXPECT_EQ(outer->GetVerticalScrollBar()->m_meta_alpha, 1.0f);
    // The drawer's panel is inside the drawer, against its right edge.
    const v4& range = drawer->GetMovableRange();
    EXPECT_FLOAT_EQ(ViewPos(drawer).extract_x(), range.extract_z());
    EXPECT_LE(ViewPos(drawer).extract_y(), range.extract_y());
    EXPECT_GE(ViewPos(drawer).extract_y(), range.extract_w());
    EXPECT_TRUE(ShownFrameMatches("scroll_page_after.png"));
    fw->RequestShutdown();
    EXPECT_EQ(fw->Run(), 0);
}

}  // namespace
}  // namespace kiv::test
