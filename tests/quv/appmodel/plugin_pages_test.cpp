// Pages and widgets from the tests' plugin: subtrees with layouts per resolution and template
// references, styles that decide what is built, template cycles, the draw order, fades,
// pages made by code, init listeners and layout morphing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "device_folder.h"
#include "framework_fixture.h"
#include "job/job_queue.h"
#include "misc/timer/timer.h"
#include "param_fixture.h"
#include "toplevel/widget_resource_info.h"
#include "versatileparam/widget_layout_param.h"
#include "widget/core/widget.h"
#include "widget/w_scene.h"

namespace kiv::test {
namespace {

using quv::IDParam;
using quv::Plugin;
using quv::ui::Widget;

int CountNamed(Widget* root, const IDParam& id) {
    int n = root->m_name == id ? 1 : 0;
    for (Widget* child : root->m_children) n += CountNamed(child, id);
    return n;
}

class PageTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Start();
        plugin = Load(PluginParam("pages"));
        ASSERT_NE(plugin, nullptr);
    }
    // Runs the environment's passes, as frames do.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            quv::ui::Environment* env = fw->GetEnvironmentInstance();
            env->EventLoop();
            env->OnUpdatePre();
            env->OnUpdatePost();
        }
    }
    Plugin* plugin = nullptr;
    // A resource given in memory: it lives as long as the plugin made from it.
    rcc::Bytes image;
};

TEST_F(PageTest, OpeningBuildsStyledSubtreesWithLayoutsAndTemplates) {
    quv::ui::Scene* page = plugin->PageOpen(IDParam("page_a"), Plugin::PageOpenParam());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(plugin->PageOpen(IDParam("page_a"), Plugin::PageOpenParam()), page);
    EXPECT_EQ(page->GetNotation(), IDParam::ID2IDHash("pages"));
    Widget* main = page->FindChild(IDParam("plane_main"), 0);
    ASSERT_NE(main, nullptr);
    const quv::WidgetResourceInfo* info = quv::WidgetResourceInfo::Of(main);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_plugin, plugin);
    EXPECT_EQ(info->m_style_id, IDParam("style_white"));
    EXPECT_EQ(info->m_list_layout.size(), 2u);
    // The first layout child is applied; the child's layout takes the row of resolution 1.
    EXPECT_FLOAT_EQ(main->GetSize(0).extract_x(), 400.0f);
    Widget* child = main->FindChild(IDParam("plane_child"), 0);
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->m_under_template);
    EXPECT_FLOAT_EQ(child->GetSize(0).extract_x(), 120.0f);
    Widget* leaf = main->FindChild(IDParam("leaf"), 0);
    ASSERT_NE(leaf, nullptr);
    EXPECT_TRUE(leaf->m_under_template);
    // A style that neither plugin files leaves the widget and its subtree out.
    EXPECT_EQ(page->FindChild(IDParam("plane_nostyle"), 0), nullptr);
    EXPECT_EQ(page->FindChild(IDParam("plane_under_nostyle"), 0), nullptr);
    EXPECT_TRUE(plugin->IsRegisteredID(IDParam("plane_child")));
}

TEST_F(PageTest, TemplateCyclesAreBuiltOnce) {
    quv::ui::Scene* self = plugin->PageOpen(IDParam("page_b"), Plugin::PageOpenParam());
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(CountNamed(self, IDParam("self_plane")), 1);
    quv::ui::Scene* mutual = plugin->PageOpen(IDParam("page_c"), Plugin::PageOpenParam());
    ASSERT_NE(mutual, nullptr);
    EXPECT_EQ(CountNamed(mutual, IDParam("ping_plane")), 1);
    EXPECT_EQ(CountNamed(mutual, IDParam("pong_plane")), 1);
    EXPECT_EQ(plugin->TemplateOpen(self, IDParam("tmpl_none"), {}), -1);
}

TEST_F(PageTest, DrawOrderFollowsThePageTableWhateverTheOpeningOrder) {
    const std::array<const char*, 3> names = {"page_a", "page_b", "page_c"};
    std::array<int, 3> order = {0, 1, 2};
    do {
        SCOPED_TRACE(::testing::Message() << order[0] << order[1] << order[2]);
        std::array<quv::ui::Scene*, 3> scenes{};
        for (int i : order)
            scenes[i] = plugin->PageOpen(IDParam(names[i]), Plugin::PageOpenParam());
        const auto& draw = plugin->GetDrawOrder();
        ASSERT_EQ(draw.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(draw[i].page, scenes[i]);
        plugin->PageCloseAll();
        EXPECT_TRUE(plugin->GetDrawOrder().empty());
        Frames(2);
    } while (std::next_permutation(order.begin(), order.end()));
    // A higher view priority goes before pages of the plugin's own.
    quv::ui::Scene* a = plugin->PageOpen(IDParam("page_a"), Plugin::PageOpenParam());
    Plugin::PageOpenParam front;
    front.overwrite_draw_priority = 500;
    quv::ui::Scene* c = plugin->PageOpen(IDParam("page_c"), front);
    ASSERT_EQ(plugin->GetDrawOrder().size(), 2u);
    EXPECT_EQ(plugin->GetDrawOrder()[0].page, c);
    EXPECT_EQ(plugin->GetDrawOrder()[1].page, a);
}

TEST_F(PageTest, FadesAndPagesMadeByCode) {
    Plugin::PageOpenParam create;
    create.option = Plugin::PageOption_Create;
    EXPECT_EQ(plugin->PageOpen(IDParam("page_a"), create), nullptr);
    quv::ui::Scene* made = plugin->PageOpen(IDParam("by_code"), create);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(plugin->PageOpen(IDParam("by_code"), create), nullptr);
    EXPECT_EQ(plugin->PageRoot(IDParam("by_code")), made);
    std::vector<quv::string> pages;
    plugin->GetResourcePages(&pages);
    EXPECT_NE(std::find(pages.begin(), pages.end(), "by_code"), pages.end());

    struct Row {
        float timer_ms;  // -1: no timer
        bool fading;
    };
    for (const Row& row : {Row{0.0f, false}, Row{-1.0f, true}, Row{200.0f, true}}) {
        SCOPED_TRACE(row.timer_ms);
        ASSERT_NE(plugin->PageOpen(IDParam("page_a"), Plugin::PageOpenParam()), nullptr);
        quv::Timer timer(row.timer_ms < 0 ? 0.0f : row.timer_ms);
        Plugin::PageCloseParam close;
        close.fade = true;
        close.timer = row.timer_ms < 0 ? nullptr : &timer;
        const size_t fading_before = plugin->GetFadingPageCount();
        plugin->PageClose(IDParam("page_a"), close);
        EXPECT_EQ(plugin->PageRoot(IDParam("page_a")), nullptr);
        EXPECT_EQ(plugin->GetFadingPageCount() - fading_before, row.fading ? 1u : 0u);
        // A closing page can be opened again at once as a new scene.
        ASSERT_NE(plugin->PageOpen(IDParam("page_a"), Plugin::PageOpenParam()), nullptr);
        plugin->PageClose(IDParam("page_a"), Plugin::PageCloseParam());
        Frames(2);
    }
    EXPECT_EQ(plugin->GetFadingPageCount(), 2u);
    // Closing all pages also closes the created ones, and ends the fades: the pages must not
    // outlive their plugin, which the unload's exit waits for (AddressSanitizer sees any
    // later use).
    plugin->PageCloseAll();
    EXPECT_EQ(plugin->PageRoot(IDParam("by_code")), nullptr);
    EXPECT_EQ(plugin->GetFadingPageCount(), 0u);
    ASSERT_NE(plugin->PageOpen(IDParam("page_b"), Plugin::PageOpenParam()), nullptr);
    Plugin::PageCloseParam fade;
    fade.fade = true;
    plugin->PageClose(IDParam("page_b"), fade);
    Plugin::UnloadAsync(plugin, nullptr, 0);
    ASSERT_TRUE(FramesUntil([this] {
        return fw->GetPlugins().empty() && quv::job::JobQueue::DefaultQueue()->NumItems() == 0;
    }));
    EXPECT_EQ(Widget::GetDestroyingCount(), 0);
}

void CallerInit(int32_t, quv::ui::Handler*, quv::ui::Event*, void* data) {
    ++*static_cast<int*>(data);
}

TEST_F(PageTest, CallersInitTableWinsAndLayoutsMorph) {
    int calls = 0;
    quv::InitEventFunctionEntry2 table[] = {{IDParam("plane_main"), CallerInit, &calls},
                                            {IDParam(), nullptr, nullptr}};
    Plugin::PageOpenParam open;
    open.event_handler_table = table;
    quv::ui::Scene* page = plugin->PageOpen(IDParam("page_a"), open);
    ASSERT_NE(page, nullptr);
    Frames(3);
    EXPECT_EQ(calls, 1);

    Widget* main = page->FindChild(IDParam("plane_main"), 0);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(plugin->MorphWidgetLayout(main, uint32_t(2), nullptr), -1);
    EXPECT_EQ(plugin->MorphWidgetLayout(main, IDParam("layout_none"), nullptr), -1);
    EXPECT_EQ(plugin->MorphWidgetLayout(page, uint32_t(0), nullptr), -1);
    EXPECT_EQ(plugin->MorphWidgetLayout(main, IDParam("layout_wide"), nullptr), 0);
    EXPECT_FLOAT_EQ(main->GetSize(0).extract_x(), 800.0f);
    EXPECT_EQ(plugin->MorphWidgetLayout(main, uint32_t(0), nullptr), 0);
    EXPECT_FLOAT_EQ(main->GetSize(0).extract_x(), 400.0f);
}

// The layout read back from a widget, as a layout set takes it on attaching.
std::vector<uint32_t> LayoutBits(Widget* widget) {
    quv::ui::WidgetLayoutParam set;
    set.Attach(widget);
    std::vector<uint32_t> bits;
    auto add = [&](float v) { bits.push_back(std::bit_cast<uint32_t>(v)); };
    for (const quv::math::v3* v : {&set.m_pos, &set.m_size, &set.m_rot})
        for (int k = 0; k < 3; ++k) add(v->mVec[k]);
    add(set.m_alpha);
    for (const int32_t* codes : {set.m_align, set.m_adjust, set.m_origin, set.m_anchor})
        bits.insert(bits.end(), codes, codes + 3);
    set.Attach(nullptr);
    return bits;
}

// Widgets one after another each get only their own layout: what a layout leaves out stays as
// the widget had it, whatever the widget built before set, and the sign of a zero angle is kept.
TEST_F(PageTest, EachWidgetTakesOnlyItsOwnLayout) {
    const std::string path = ::testing::TempDir() + "/layouts_" + std::to_string(getpid()) + ".xml";
    std::ofstream(path) << R"(<resource><pagetable><page id="layouts">
        <plane id="hash:turned" style="style_cell"><layout_hint pos="1, 2, 3" size="30, 40, 0"
            rot="0.5, -0.25, 0.125" alpha="0.5" align="ints:1, 2, 0" adjust="ints:0, 1, 0"
            origin="ints:2, 1, 0" anchor="ints:1, 2, 0"/></plane>
        <plane id="hash:bare" style="style_cell"><layout_hint size="50, 60, 0"/></plane>
        <plane id="hash:sideways" style="style_cell"><layout_hint rot="-0, 0, -0"/></plane>
        <plane id="hash:per_resolution" style="style_cell"><layout_hint size="8, 8, 0">
            <resolution id="landscape_padkey_footside" pos="5, 0, 0" size="70, 80, 0"/>
        </layout_hint></plane>
        <plane id="hash:last" style="style_cell"><layout_hint pos="9, 9, 0"/></plane>
        </page></pagetable><styletable><style_plane id="style_cell" color="1, 1, 1, 1"/>
        </styletable></resource>)";
    rcc::CompileResult compiled = rcc::CompileResource(path);
    std::remove(path.c_str());
    ASSERT_EQ(compiled.error, "");
    image = std::move(compiled.rco);
    const Plugin::InitParam param = PluginParamInMemory("layouts", image);
    Plugin* p = Load(param);
    ASSERT_NE(p, nullptr);
    quv::ui::Scene* page = p->PageOpen(IDParam("layouts"), Plugin::PageOpenParam());
    ASSERT_NE(page, nullptr);

    // The same layouts applied by fresh sets, one per widget, to widgets made by code.
    quv::ui::Scene* by_code = p->PageOpen(IDParam("by_code"), [] {
        Plugin::PageOpenParam create;
        create.option = Plugin::PageOption_Create;
        return create;
    }());
    ASSERT_NE(by_code, nullptr);
    for (const char* name : {"turned", "bare", "sideways", "per_resolution", "last"}) {
        SCOPED_TRACE(name);
        Widget* built = page->FindChild(IDParam(name), 0);
        ASSERT_NE(built, nullptr);
        const quv::WidgetResourceInfo* info = quv::WidgetResourceInfo::Of(built);
        ASSERT_NE(info, nullptr);
        const quv::cxml::Element layout = info->m_node.GetFirstChild();
        Widget* made = p->CreateWidget(by_code, "plane", IDParam(name), IDParam("style_cell"));
        ASSERT_NE(made, nullptr);
        quv::ui::WidgetLayoutParam fresh;
        fresh.Attach(made);
        fresh.InitResolution(static_cast<int32_t>(layout.GetNumChild()));
        fresh.Create(quv::VersatileParam::SERIALIZER);
        fresh.Read(&layout);
        fresh.Set();
        fresh.Attach(nullptr);
        EXPECT_EQ(LayoutBits(built), LayoutBits(made));
        // No layout set stays on the widget once its layout is applied.
        for (const Widget::DeleteCBInfo& callback : built->m_list_delete_cb)
            EXPECT_NE(callback.func, &quv::ui::WidgetLayoutParam::delete_cb);
    }
}

TEST_F(PageTest, StyleNamesAreCutToTheirBuffers) {
    const std::string type26 = "abcdefghijklmnopqrstuvwxyz";
    EXPECT_EQ(Plugin::StyleTypeName(type26.c_str()), "style_" + type26.substr(0, 25));
    EXPECT_EQ(Plugin::StyleTypeName("plane"), "style_plane");
    EXPECT_EQ(Plugin::DefaultStyleId("style_button"), IDParam("_common_default_style_button"));
    const std::string long_style(40, 's');
    EXPECT_EQ(Plugin::DefaultStyleId(long_style.c_str()).GetID(),
              "_common_default_" + long_style.substr(0, 31));
    // Without a style of its own or a default one, no widget is made.
    EXPECT_EQ(plugin->CreateWidget(plugin->PageOpen(IDParam("page_a"), {}), "plane", IDParam("w"),
                                   IDParam()),
              nullptr);
    Widget* made = plugin->CreateWidget(plugin->PageRoot(IDParam("page_a")), "plane", IDParam("w"),
                                        IDParam("style_white"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_name, IDParam("w"));
    EXPECT_EQ(plugin->CreateWidget(nullptr, "plane", IDParam("w"), IDParam("style_white")),
              nullptr);
    EXPECT_EQ(plugin->CreateWidget(made, "no_such_type", IDParam("w"), IDParam("style_white")),
              nullptr);
}

// A damaged resource (found by fuzzing) whose element links lead back into a page and its
// layouts: each element is built once, every page of its table opens and closes, and the
// plugin goes.
class DamagedPageTest : public FrameworkTest {};

TEST_F(DamagedPageTest, LinksThatLeadBackAreFollowedOnce) {
    kivtest::DeviceFolder folder("damaged_pages");
    std::ifstream in(std::string(KIV_APPMODEL_GOLDEN) + "/page_links_cycle_plugin.rco",
                     std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    folder.Write("plugin.rco", bytes);
    Start();
    quv::Plugin::InitParam param;
    param.name = "damaged_pages";
    param.resource_file = folder.Path("plugin.rco");
    param.option = 28;
    Plugin* plugin = Load(param);
    ASSERT_NE(plugin, nullptr);
    const quv::cxml::Element pages =
        plugin->GetResource()->GetTableElement(quv::resource::TableType_Page);
    int opened = 0;
    quv::cxml::Element page = pages.GetFirstChild();
    for (int i = 0; page && i < 64; ++i, page = page.GetNextSibling())
        if (plugin->PageOpen(page, Plugin::PageOpenParam())) ++opened;
    EXPECT_GT(opened, 0);
    plugin->PageCloseAll();
    Plugin::UnloadAsync(plugin, nullptr, 0);
    EXPECT_TRUE(FramesUntil([] { return Plugin::Find("damaged_pages") == nullptr; }));
}

}  // namespace
}  // namespace kiv::test
