// Screens and the target stack: pushes and pops bracket the surfaces' scenes, a pop of an empty
// stack touches nothing, screens share the root screen's surface, and the clear runs once a
// frame.
#include <gtest/gtest.h>

#include <string>

#include "graphics/surface/surface.h"
#include "widget/screen.h"

namespace {

using quv::ui::Screen;

// A surface that writes "B<name>" and "E<name>" for each scene begun and ended.
struct RecordingSurface : quv::graph::Surface {
    RecordingSurface(std::string* log, char name)
        : Surface(4, 4, ImageMode_RGBA8888, ImageOrder_Linear, 1, m_bytes, 16, 1),
          m_log(log),
          m_name(name) {}
    int32_t BeginScene() override {
        *m_log += std::string("B") + m_name + " ";
        return 0;
    }
    int32_t EndScene() override {
        *m_log += std::string("E") + m_name + " ";
        return 0;
    }
    alignas(16) unsigned char m_bytes[4 * 4 * 4] = {};
    std::string* m_log;
    char m_name;
};

quv::graph::SurfacePtr Recording(std::string* log, char name) {
    return quv::graph::SurfacePtr(new RecordingSurface(log, name));
}

TEST(ScreenStack, PushesAndPopsBracketTheSurfacesScenes) {
    std::string log;
    Screen a(Recording(&log, 'a')), b(Recording(&log, 'b'));
    struct Step {
        bool push;
        Screen* screen;
        int32_t result;
        const char* log;
        size_t depth;
    } steps[] = {
        {true, &a, 0, "Ba ", 1},    {true, &b, 0, "Ea Bb ", 2},
        {true, &b, 1, "", 3},  // already on top: no surface call, still an entry
        {false, &b, 1, "", 2},      {false, &b, 0, "Eb Ba ", 1},
        {false, &a, 0, "Ea ", 0},   {false, &a, -1, "", 0},  // nothing left to pop: nothing touched
        {true, nullptr, -1, "", 0}, {false, nullptr, -1, "", 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.push ? "push " : "pop ") + (s.screen == &a ? "a" : "b"));
        log.clear();
        EXPECT_EQ(s.push ? Screen::PushTarget(s.screen) : Screen::PopTarget(s.screen), s.result);
        EXPECT_EQ(log, s.log);
        EXPECT_EQ(Screen::TargetDepth(), s.depth);
    }
}

TEST(ScreenStack, ScreensShareTheRootScreensSurfaceAndViewport) {
    Screen early;
    EXPECT_FALSE(early.GetSurface());
    EXPECT_EQ(early.vp_w, 0);
    std::string log;
    Screen root(Recording(&log, 'r'));
    root.SetViewport(0, 0, 3, 2);
    Screen::SetRootScreen(&root);
    Screen shared;
    Screen::SetRootScreen(nullptr);
    EXPECT_EQ(shared.GetSurface().get(), root.GetSurface().get());
    int32_t x, y, w, h;
    shared.GetViewport(x, y, w, h);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    shared.GetScissor(x, y, w, h);
    EXPECT_EQ(w, 4);  // the root's scissor still covers its surface
    EXPECT_EQ(shared.GetDeviceScreenWidth(), 4);
    EXPECT_EQ(Screen::OnSwap(), -1);  // no root screen
}

TEST(ScreenStack, TheClearRunsOnceAFrame) {
    struct Row {
        int32_t policy;
    } rows[] = {{Screen::CLEAR_BGALL}, {Screen::CLEAR_BGSTENCIL}, {Screen::CLEAR_NONE}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.policy);
        Screen s;
        s.clear_policy = r.policy;
        ASSERT_EQ(s.OnTarget(), 0);
        EXPECT_EQ(s.OnClear(), 0);
        EXPECT_TRUE(s.is_cleared);  // also when nothing was cleared
        EXPECT_EQ(s.OnClear(), 0);
        EXPECT_EQ(s.OnFinish(), 0);
        EXPECT_FALSE(s.is_cleared);  // re-armed for the next frame
    }
}

}  // namespace
