/*
 * Checks the lookup tables behind quv::Plugin without loading a plugin. Creators are recorded by
 * type name in static tables, while handler functions belong to a Plugin object that finds them
 * through an index from identifier hash to table position. The factory tests register records,
 * call the creators through them and remove the records again, since static tables outlive a test.
 * The handler tests give a local Plugin arrays closed by an empty entry and then query it. The
 * last test follows the debug scene through repeated Init and End.
 */
#include <gtest/gtest.h>

#include "toplevel/plugin.h"
#include "widget/w_camera.h"
#include "widget/w_scene.h"

namespace {

using quv::IDParam;
using quv::Plugin;
namespace ui = quv::ui;

// Creators that hand out distinct marker addresses; the tables only pass them on.
char markers[8];
// The result is compared by address and must not be dereferenced, as no object of type T lives
// there. N has to stay below 8, the size of markers.
template <typename T, int N>
T* Marker() {
    return reinterpret_cast<T*>(&markers[N]);
}
// Returning the parent shows that the argument reached the creator. Without a parent the result is
// still not null, so it cannot be mistaken for a failed lookup.
ui::Widget* MakeWidget(ui::Widget* parent) {
    return parent != nullptr ? parent : Marker<ui::Widget, 0>();
}

TEST(PluginFactories, RecordsByName) {
    // Each creator gets a marker number of its own, so a call that picked the wrong column of the
    // record would return a different address.
    Plugin::RegistFactoryTable(
        "test_full",
        {"test_full", MakeWidget, Marker<ui::WidgetParam, 1>, Marker<ui::WidgetLayoutParam, 2>,
         Marker<ui::WidgetStyleParam, 3>, Marker<ui::WidgetHandlerParam, 4>});
    // The record of a page has only a style creator.
    Plugin::RegistFactoryTable("test_page", {"test_page", nullptr, nullptr, nullptr,
                                             Marker<ui::WidgetStyleParam, 5>, nullptr});
    Plugin::RegistFactoryDrawObj("test_obj", {"test_obj", Marker<quv::graph::DrawObj, 6>,
                                              Marker<quv::graph::DrawObjParam, 7>});

    // Marker 1 differs from the marker 0 that MakeWidget falls back to, so the equality below
    // holds only if the parent was passed on.
    auto* parent = Marker<ui::Widget, 1>();
    EXPECT_EQ(Plugin::CallFactoryWidget("test_full", parent), parent);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ(Plugin::CallFactoryWidgetParam("test_full"), (Marker<ui::WidgetParam, 1>()));
    EXPECT_EQ(Plugin::CallFactoryLayout("test_full"), (Marker<ui::WidgetLayoutParam, 2>()));
    EXPECT_EQ(Plugin::CallFactoryStyle("test_full"), (Marker<ui::WidgetStyleParam, 3>()));
    EXPECT_EQ(Plugin::CallFactoryHandler("test_full"), (Marker<ui::WidgetHandlerParam, 4>()));
    EXPECT_EQ(Plugin::CallFactoryDrawObj("test_obj"), (Marker<quv::graph::DrawObj, 6>()));
    EXPECT_EQ(Plugin::CallFactoryDrawObjParam("test_obj"), (Marker<quv::graph::DrawObjParam, 7>()));

    EXPECT_EQ(Plugin::CallFactoryStyle("test_page"), (Marker<ui::WidgetStyleParam, 5>()));
    // A record that exists but has a null creator gives the same nullptr as a name that is not
    // recorded.
    EXPECT_EQ(Plugin::CallFactoryWidget("test_page", parent), nullptr);
    EXPECT_EQ(Plugin::CallFactoryHandler("test_page"), nullptr);

    // Names are exact; unknown and null names find nothing in any of the seven calls.
    for (const char* name :
         {"TEST_FULL", "test_ful", "missing", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(name ? name : "null");
        EXPECT_EQ(Plugin::CallFactoryWidget(name, parent), nullptr);
        EXPECT_EQ(Plugin::CallFactoryWidgetParam(name), nullptr);
        EXPECT_EQ(Plugin::CallFactoryLayout(name), nullptr);
        EXPECT_EQ(Plugin::CallFactoryStyle(name), nullptr);
        EXPECT_EQ(Plugin::CallFactoryHandler(name), nullptr);
        EXPECT_EQ(Plugin::CallFactoryDrawObj(name), nullptr);
        EXPECT_EQ(Plugin::CallFactoryDrawObjParam(name), nullptr);
    }

    // Records left behind would still be found by later tests in the same process.
    Plugin::RemoveFactoryTable("test_full");
    Plugin::RemoveFactoryTable("test_page");
    Plugin::RemoveFactoryDrawObj("test_obj");
    EXPECT_EQ(Plugin::CallFactoryStyle("test_page"), nullptr);
    EXPECT_EQ(Plugin::CallFactoryDrawObj("test_obj"), nullptr);
}

// The first record is filed under a null name and the second takes its place: one key remains, and
// both m_name and the creator come from the second record. Removing by null then erases it, so
// both names used here lead to one key.
TEST(PluginFactories, ASecondRecordOfANameReplacesTheFirst) {
    Plugin::RegistFactoryTable(
        nullptr, {"first", nullptr, Marker<ui::WidgetParam, 1>, nullptr, nullptr, nullptr});
    Plugin::RegistFactoryTable(
        "", {"second", nullptr, Marker<ui::WidgetParam, 2>, nullptr, nullptr, nullptr});
    // This points to the live table, not to a snapshot: the removal below is seen through the same
    // pointer.
    const quv::WFactorys* table = Plugin::GetWFactoryTable();
    ASSERT_EQ(table->count(""), 1u);
    EXPECT_STREQ(table->at("").m_name, "second");
    EXPECT_EQ(Plugin::CallFactoryWidgetParam(""), (Marker<ui::WidgetParam, 2>()));
    Plugin::RemoveFactoryTable(nullptr);
    EXPECT_EQ(table->count(""), 0u);
}

// Empty bodies are enough, because the tests compare the handlers' addresses and do not call them.
void HandlerA(int32_t, ui::Handler*, ui::Event*, void*) {}
void HandlerB(int32_t, ui::Handler*, ui::Event*, void*) {}
void HandlerC(int32_t, ui::Handler*, ui::Event*, void*) {}
int32_t LayoutA(ui::Layouter*, ui::Widget*, void*, void*, void*) {
    return 1;
}

TEST(PluginHandlers, LookupsByIdentifierAndName) {
    const quv::InitEventFunctionEntry init_table[] = {
        {IDParam("on_a"), HandlerA},
        {IDParam("dup"), HandlerB},
        // A later entry of the same value overwrites the index.
        {IDParam("dup"), HandlerC},
        {IDParam(), nullptr},
        {IDParam("after_end"), HandlerA},
    };
    const quv::EventFunctionEntry event_table[] = {
        {"OnPress", HandlerB, 0},
        {"OnRelease", HandlerC, 3},
        {nullptr, nullptr, 0},
    };
    const quv::LayoutFunctionEntry layout_table[] = {{"Layout", LayoutA}, {nullptr, nullptr}};

    Plugin plugin;
    // Before the tables are set, a lookup gives nullptr.
    EXPECT_EQ(plugin.GetEventHandler("OnPress"), nullptr);
    plugin.SetInitEventHandler(init_table);
    plugin.SetEventHandler(event_table);
    plugin.SetLayoutHandler(layout_table);

    EXPECT_EQ(plugin.GetInitEventHandler(IDParam("on_a")), HandlerA);
    // Both entries have the same hash, so position 1 is replaced by position 2 and the lookup
    // reaches HandlerC.
    EXPECT_EQ(plugin.GetInitEventHandler(IDParam("dup")), HandlerC);
    // The empty identifier ends the table, so the entry behind it is not recorded.
    EXPECT_EQ(plugin.GetInitEventHandler(IDParam("after_end")), nullptr);
    EXPECT_EQ(plugin.GetInitEventHandler(IDParam("unknown")), nullptr);
    EXPECT_EQ(plugin.GetEventHandler("OnPress"), HandlerB);
    EXPECT_EQ(plugin.GetEventHandler("OnRelease"), HandlerC);
    EXPECT_EQ(plugin.GetEventHandler("onpress"), nullptr);
    EXPECT_EQ(plugin.GetLayoutHandler("Layout"), LayoutA);
    EXPECT_EQ(plugin.GetLayoutHandler("layout"), nullptr);
    EXPECT_EQ(plugin.GetLayoutHandler(nullptr), nullptr);

    // The index is shared: the position of "dup" (2) lies past the end of the event table.
    EXPECT_EQ(plugin.event_handler_name_table.at(IDParam("dup").m_idhash), 2);
    // Positions count within their own table: 1 is the second event entry here, while position 1
    // of init_table is the first "dup".
    EXPECT_EQ(plugin.event_handler_name_table.at(IDParam("OnRelease").m_idhash), 1);
}

TEST(PluginHandlers, TablesThatEndAtOnceRecordNothing) {
    // The closing entries carry a function on purpose: the empty key alone ends a table, whatever
    // stands beside it.
    const quv::InitEventFunctionEntry init_end[] = {{IDParam(), HandlerA}};
    const quv::EventFunctionEntry event_end[] = {{nullptr, HandlerA, 0}};
    const quv::LayoutFunctionEntry layout_end[] = {{nullptr, LayoutA}};
    Plugin plugin;
    plugin.SetInitEventHandler(init_end);
    plugin.SetEventHandler(event_end);
    plugin.SetLayoutHandler(layout_end);
    EXPECT_TRUE(plugin.event_handler_name_table.empty());
    EXPECT_TRUE(plugin.layout_handler_name_table.empty());
    EXPECT_EQ(plugin.GetInitEventHandler(IDParam()), nullptr);
    EXPECT_EQ(plugin.GetEventHandler(nullptr), nullptr);
}

TEST(PluginHandlers, ANullNameLooksUpTheValueZero) {
    // An init-event entry can only record 0 by its value; a name of hash 0 is the null name.
    const quv::EventFunctionEntry events[] = {{"x", HandlerA, 0}, {nullptr, nullptr, 0}};
    Plugin plugin;
    plugin.SetEventHandler(events);
    // Set by hand, because SetEventHandler stops at the null name and records no key 0. The lookup
    // of null then finds position 0 and returns the handler of "x", though the names differ.
    plugin.event_handler_name_table[0] = 0;
    EXPECT_EQ(plugin.GetEventHandler(nullptr), HandlerA);
}

// The debug scene is made once and kept for the program's life.
TEST(PluginHooks, InitMakesOneDebugScene) {
    quv::Plugin::Init();
    quv::ui::Scene* scene = quv::Plugin::s_debug_visual_scene;
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->m_name, quv::IDParam("debug_visual"));
    ASSERT_NE(scene->GetCamera(), nullptr);
    EXPECT_EQ(scene->GetCamera()->m_parent, scene);
    quv::Plugin::Init();
    EXPECT_EQ(quv::Plugin::s_debug_visual_scene, scene);
    // A second Init that added to the existing scene would raise this count.
    EXPECT_EQ(scene->m_children.size(), 1u);
    quv::Plugin::End();
    EXPECT_EQ(quv::Plugin::s_debug_visual_scene, scene);
}

}  // namespace
