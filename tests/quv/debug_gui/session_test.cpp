// Debug GUI windows: default places, Begin's result, title drags kept on screen, the title
// arrow, the edit target, grey-out, text layout and the balanced Begin/End stacks.
#include <gtest/gtest.h>

#include <string>

#include "debug_gui/debug_gui_session.h"
#include "overlay_fixture.h"

namespace quv_graphics_test {
namespace {

namespace dg = quv::graph::debug_gui;
using quv::math::v2;
using quv::math::v4;

// The session's protected steps, for the layout cases.
class TestSession : public dg::Session {
public:
    using Session::draw_text;
    using Session::get_group;
    using Session::start_widget;
};

class SessionTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        Pointer(0, 0, false);
    }
    void ReleaseSessions() override { session_.reset(); }

    // One frame of the named windows, each with a check box "box".
    void Frame(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            session_->do_begin(name, v4(0, 0, 0.5f, 1));
            bool flag = false;
            session_->do_checkbox("box", flag, false);
            session_->do_end(false);
        }
    }
    dg::Session::GroupData& Group(const char* name) {
        return *session_->groups().find(name)->second;
    }
    void Expand(const char* name) {
        dg::Session::GroupData g(name);
        g.m_collapsed = false;
        session_->create_group(name, g);
    }

    std::unique_ptr<TestSession> session_ = std::make_unique<TestSession>();
};

TEST_F(SessionTest, WindowsTakeTheirDefaultPlaces) {
    for (bool collapsed : {true, false}) {
        SCOPED_TRACE(collapsed);
        session_ = std::make_unique<TestSession>();
        for (const char* name : {"w0", "w1", "w2"}) {
            if (!collapsed) Expand(name);
        }
        Pointer(0, 0, false);
        Frame({"w0", "w1", "w2"});
        for (int n = 0; n < 3; ++n) {
            SCOPED_TRACE(n);
            const auto& g = Group(("w" + std::to_string(n)).c_str());
            EXPECT_FLOAT_EQ(g.m_last_user_pos.extract_x(), collapsed ? 0 : 9 * (15 + 2 * n));
            EXPECT_FLOAT_EQ(g.m_last_user_pos.extract_y(), kH - 18 * n);
            EXPECT_EQ(g.m_collapsed, collapsed);
        }
    }
}

TEST_F(SessionTest, BeginAnswersCollapsedAndHiddenSessionsDrawNothing) {
    Expand("open");
    Pointer(0, 0, false);
    EXPECT_TRUE(session_->do_begin("new", v4(0, 0, 0, 1)));
    session_->do_end(false);
    EXPECT_FALSE(session_->do_begin("open", v4(0, 0, 0, 1)));
    session_->do_end(false);
    session_->hide(true);
    kivTestResetGxmCounters();
    EXPECT_FALSE(session_->do_begin("open", v4(0, 0, 0, 1)));
    session_->do_end(false);
    EXPECT_EQ(Counters().draws, 0u);
}

TEST_F(SessionTest, StacksStayBalancedWithoutMatchingCalls) {
    arl::ArlInstance& gl = arl::Gl();
    const size_t model_depth = gl.ModelMatrix().Size();
    Pointer(0, 0, false);
    session_->do_end(false);  // End without Begin does nothing
    EXPECT_EQ(gl.ModelMatrix().Size(), model_depth);
    testing::internal::CaptureStdout();
    session_->do_begin("a", v4(0, 0, 0, 1));
    session_->do_begin("b", v4(0, 0, 0, 1));  // the open window is ended first
    session_->do_end(false);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Begin while a window is open"), std::string::npos);
    EXPECT_EQ(gl.ModelMatrix().Size(), model_depth);
    EXPECT_EQ(dg::get_local()->m_begin_depth, 0);
    EXPECT_FALSE(gl.m_begin_scene_active);
}

TEST_F(SessionTest, DragsKeepTheTitleBarOnTheScreen) {
    // An expanded window "W" at (135, 544), 55 pixels wide (the check box line is the widest).
    const struct {
        const char* edge;
        int x, y;
        float screen_left, screen_top;  // of the title bar after the drag
    } rows[] = {
        {"inside", 265, 109, 235, 444},   {"left", -900, 9, 0, 544},
        {"right", 2000, 9, kW - 55, 544}, {"top", 165, -400, 135, 544},
        {"bottom", 165, 2000, 135, 18},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.edge);
        session_ = std::make_unique<TestSession>();
        Expand("W");
        Pointer(0, 0, false);
        Frame({"W"});
        Pointer(165, 9, true);  // on the title text, not on its arrow
        Frame({"W"});
        EXPECT_EQ(session_->drag().m_group, &Group("W"));
        Pointer(r.x, r.y, true);
        Frame({"W"});
        const v2 trans = Group("W").m_trans;
        EXPECT_FLOAT_EQ(135 + trans.extract_x(), r.screen_left);
        EXPECT_FLOAT_EQ(kH + trans.extract_y(), r.screen_top);
        Pointer(r.x, r.y, false);
        Frame({"W"});
        EXPECT_EQ(session_->drag().m_group, nullptr);
    }
}

TEST_F(SessionTest, DraggingACollapsedTitleMovesOnlyItsExpandedPlace) {
    Pointer(0, 0, false);
    Frame({"C"});  // collapsed at (0, 544); title "C" after the arrow
    Pointer(30, 9, true);
    Frame({"C"});
    Pointer(130, 59, true);
    Frame({"C"});
    EXPECT_FLOAT_EQ(Group("C").m_trans.extract_x(), 100);
    EXPECT_FLOAT_EQ(Group("C").m_trans.extract_y(), -50);
    EXPECT_FLOAT_EQ(Group("C").m_last_user_pos.extract_x(), 0);
    EXPECT_FLOAT_EQ(Group("C").m_title_bounds.m_max.extract_y(), 0);
}

TEST_F(SessionTest, TheArrowTogglesOnReleaseAndStartsNoDrag) {
    Pointer(0, 0, false);
    Frame({"T"});
    Pointer(10, 9, true);  // press on the arrow box
    Frame({"T"});
    EXPECT_TRUE(Group("T").m_collapsed);
    EXPECT_EQ(session_->drag().m_group, nullptr);
    Pointer(10, 9, false);  // release over it: expanded
    Frame({"T"});
    EXPECT_FALSE(Group("T").m_collapsed);
    // Expanded, the window sits at column 15; a press and release there collapses it again.
    Pointer(135 + 10, 9, true);
    Frame({"T"});
    Pointer(135 + 10, 9, false);
    Frame({"T"});
    EXPECT_TRUE(Group("T").m_collapsed);
}

TEST_F(SessionTest, TheEditTargetStaysWhileTheButtonIsHeldAndGreyOutRefusesIt) {
    Expand("E");
    Pointer(0, 0, false);
    Frame({"E"});
    // The check box "box" is on the line below the title: local y -20 to -38.
    Pointer(135 + 5, 30, true);
    Frame({"E"});
    EXPECT_EQ(session_->edited_name(), "box");
    Pointer(600, 400, true);  // moved off with the button held
    Frame({"E"});
    EXPECT_EQ(session_->edited_name(), "box");
    Pointer(600, 400, false);
    Frame({"E"});
    EXPECT_EQ(session_->edited_name(), "");

    Pointer(135 + 5, 30, true);
    session_->do_begin("E", v4(0, 0, 0, 1));
    session_->greyout(true);
    bool flag = false;
    session_->do_checkbox("box", flag, false);
    session_->do_end(false);
    EXPECT_EQ(session_->edited_name(), "");
}

TEST_F(SessionTest, TextLineFeedsAdvanceTheCursor) {
    const struct {
        const char* text;
        float x, y;  // cursor after the text, window-local
    } rows[] = {{"ab", 18, 0}, {"a\n\nb", 9, -20}, {"ab\n", 0, -20}, {"\n\n", 0, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        Pointer(0, 0, false);
        session_->do_begin("T", v4(0, 0, 0, 1));
        session_->start_widget("t", 1, 1, 0);  // a line 18 pixels tall, from (0, -20)
        auto& turtle = const_cast<dg::Session::Turtle&>(session_->temporaries().m_turtle);
        turtle.m_cur = v2(0, 0);
        session_->draw_text(r.text, dg::EMPTY);
        EXPECT_FLOAT_EQ(session_->temporaries().m_turtle.m_cur.extract_x(), r.x);
        EXPECT_FLOAT_EQ(session_->temporaries().m_turtle.m_cur.extract_y(), r.y);
        session_->do_end(false);
    }
}

TEST_F(SessionTest, HoveringIsReportedAFrameLate) {
    Expand("H");
    Pointer(0, 0, false);
    Frame({"H"});
    Pointer(135 + 5, 30, false);  // over the check box
    EXPECT_FALSE(session_->is_hovering());
    Frame({"H"});
    EXPECT_FALSE(session_->is_hovering());  // published at the next frame's first Begin
    Pointer(700, 500, false);
    Frame({"H"});
    EXPECT_TRUE(session_->is_hovering());
    Pointer(700, 500, false);
    Frame({"H"});
    EXPECT_FALSE(session_->is_hovering());
}

TEST_F(SessionTest, IndentShiftsWidgetsUntilTheNextBegin) {
    Pointer(0, 0, false);
    for (int indent : {2, 0}) {
        SCOPED_TRACE(indent);
        session_->do_begin("I", v4(0, 0, 0, 1));
        session_->indent(indent);
        session_->start_widget("w", 1, 1, 0);
        EXPECT_FLOAT_EQ(session_->temporaries().m_work_rec.m_min.extract_x(), 1 + 9 * indent);
        session_->do_end(false);
    }
}

TEST_F(SessionTest, DestroyDebugGuiReleasesAndArrowsComeBack) {
    Pointer(0, 0, false);
    Frame({"D"});
    quv::graph::DestroyDebugGui();
    Pointer(0, 0, false);
    kivTestResetGxmCounters();
    dg::Begin("D", v4(0, 0, 0, 1));
    dg::End();
    EXPECT_GT(Counters().draws, 0u);
    quv::graph::DestroyDebugGui();
}

}  // namespace
}  // namespace quv_graphics_test
