// Page debug editing: hide and edit modes, one delete callback on the focused widget however
// the focus moves, a focus on a widget of a plugin that is unloaded, and a panel edit.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework_fixture.h"
#include "job/job_queue.h"
#include "toplevel/plugin_page_debug.h"
#include "versatileparam/visual_param.h"
#include "versatileparam/widget_style_param.h"
#include "widget/w_scene.h"

namespace kiv::test {
namespace {

using quv::IDParam;
using quv::Plugin;
using quv::ui::Widget;

size_t DebugCallbacks(const Widget* w) {
    return std::count_if(w->m_list_delete_cb.begin(), w->m_list_delete_cb.end(),
                         [](const auto& e) { return e.func == Plugin::WidgetDebugDeleteCb; });
}

class DebugTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Start();
        plugin = Load(PluginParam("debug"));
        ASSERT_NE(plugin, nullptr);
        page = plugin->PageOpen(IDParam("page_a"), Plugin::PageOpenParam());
        ASSERT_NE(page, nullptr);
    }
    Plugin* plugin = nullptr;
    quv::ui::Scene* page = nullptr;
};

TEST_F(DebugTest, ModesSwitchTheSceneAndOnlyForOpenPages) {
    EXPECT_EQ(plugin->SetPageDebugMode(IDParam("page_b"), Plugin::PageDebugMode_PageHide, true),
              -1);
    EXPECT_EQ(plugin->SetPageDebugMode(IDParam("page_a"), Plugin::PageDebugMode_PageHide, true), 0);
    EXPECT_EQ(page->GetDebugMode(), quv::ui::Scene::DEBUG_AUTH_HIDEALL);
    EXPECT_EQ(plugin->SetPageDebugMode(IDParam("page_a"), Plugin::PageDebugMode(5), true), 0);
    EXPECT_EQ(page->GetDebugMode(), quv::ui::Scene::DEBUG_AUTH_HIDEALL);
    Widget* main = page->FindChild(IDParam("plane_main"), 0);
    ASSERT_NE(main, nullptr);
    Plugin::PageDebugFocusCB(main, nullptr, nullptr);
    EXPECT_NE(quv::page_debug::FocusedLayout(), nullptr);
    EXPECT_NE(quv::page_debug::FocusedStyle(), nullptr);
    Plugin::DrawVisualParams(nullptr);
    quv::page_debug::ReleaseFocusState();
    EXPECT_EQ(quv::page_debug::FocusedLayout(), nullptr);
    EXPECT_EQ(quv::page_debug::FocusedStyle(), nullptr);
}

// The overlay edits a panel entry while the panel draws; the next frame's drawing hands the
// edit to the set's field, and the frame after applies the set to the widget.
TEST_F(DebugTest, APanelEditReachesTheFieldOneFrameLate) {
    ASSERT_EQ(plugin->SetPageDebugMode(IDParam("page_a"), Plugin::PageDebugMode_PageVisual, true),
              0);
    Widget* main = page->FindChild(IDParam("plane_main"), 0);
    ASSERT_NE(main, nullptr);
    page->SetDebugFocus(main);
    auto* style = dynamic_cast<quv::ui::WidgetStyleParam*>(quv::page_debug::FocusedStyle());
    ASSERT_NE(style, nullptr);
    ASSERT_NE(style->m_visual, nullptr);
    using ColorEntry = quv::VisualParam::MinMaxParam<quv::math::v4>;
    ColorEntry* color = nullptr;
    for (quv::VisualParam::ParamBase* entry : style->m_visual->m_param_list)
        if (entry->m_title == "color") color = dynamic_cast<ColorEntry*>(entry);
    ASSERT_NE(color, nullptr);
    const quv::math::v4 before = style->m_color;
    const quv::math::v4 edited(0.25f, 0.5f, 0.75f, 1.0f);
    ASSERT_NE(before, edited);

    Plugin::DrawVisualParams(nullptr);  // frame 1: the overlay edits the entry as it draws
    color->m_curr_value = edited;
    EXPECT_EQ(style->m_color, before);
    EXPECT_EQ(main->m_color, before);
    Plugin::DrawVisualParams(nullptr);  // frame 2: the edit reaches the field
    EXPECT_EQ(style->m_color, edited);
    EXPECT_EQ(main->m_color, before);
    Plugin::DrawVisualParams(nullptr);  // frame 3: the set is applied
    EXPECT_EQ(main->m_color, edited);

    // Leaving the mode takes the focus cube with it while its events are queued.
    ASSERT_EQ(plugin->SetPageDebugMode(IDParam("page_a"), Plugin::PageDebugMode_PageVisual, false),
              0);
    EXPECT_EQ(page->GetDebugCube(), nullptr);
    EXPECT_EQ(quv::page_debug::FocusedStyle(), nullptr);
    int frames = 0;
    EXPECT_TRUE(FramesUntil([&] { return ++frames > 3; }));  // runs the event loop
}

TEST_F(DebugTest, FocusBackAndForthLeavesOneCallbackOnTheFocus) {
    Widget* a = page->FindChild(IDParam("plane_main"), 0);
    Widget* b = page->FindChild(IDParam("plane_child"), 0);
    ASSERT_TRUE(a && b);
    Plugin::PageDebugFocusCB(a, nullptr, nullptr);
    Plugin::PageDebugFocusCB(b, a, nullptr);
    Plugin::PageDebugFocusCB(a, b, nullptr);
    Plugin::PageDebugFocusCB(b, a, nullptr);
    EXPECT_EQ(DebugCallbacks(a), 0u);
    EXPECT_EQ(DebugCallbacks(b), 1u);
    Plugin::PageDebugFocusCB(nullptr, b, nullptr);
    EXPECT_EQ(DebugCallbacks(b), 1u);
}

TEST_F(DebugTest, UnloadingWithTheFocusOnItsWidgetReleasesTheFocus) {
    quv::gutil::debug::AddDebugGuiFunc(Plugin::DrawVisualParams, plugin);
    Widget* main = page->FindChild(IDParam("plane_main"), 0);
    ASSERT_NE(main, nullptr);
    Plugin::PageDebugFocusCB(main, nullptr, nullptr);
    ASSERT_NE(quv::page_debug::FocusedStyle(), nullptr);
    Plugin::UnloadAsync(plugin, nullptr, 0);
    ASSERT_TRUE(FramesUntil([this] {
        return fw->GetPlugins().empty() && quv::job::JobQueue::DefaultQueue()->NumItems() == 0;
    }));
    EXPECT_EQ(quv::page_debug::FocusedStyle(), nullptr);
    EXPECT_EQ(quv::page_debug::FocusedLayout(), nullptr);
    // The overlay no longer calls the plugin's drawing (AddressSanitizer sees any use).
    quv::gutil::debug::CallDebugGuiFuncs();
}

}  // namespace
}  // namespace kiv::test
