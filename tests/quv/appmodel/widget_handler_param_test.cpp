/*
 * Reads handler and layouter names from an element, looks them up in a plugin's function tables
 * and installs the results on a widget. The set needs its list before Read, and both plugin and
 * widget before the names can be applied. Listeners are then run straight from the probe widget,
 * and a global counter shows how many of them called the function.
 */
#include "versatileparam/widget_handler_param.h"

#include <gtest/gtest.h>

#include "param_fixture.h"
#include "toplevel/plugin.h"
#include "versatileparam/resource_param.h"
#include "widget/core/handler.h"
#include "widget_param_fixture.h"

namespace {

using kiv::test::DestroyNow;
using kiv::test::ProbeWidget;
using quv::ui::Handler;
using quv::ui::Widget;
using quv::ui::WidgetHandlerParam;

// Global because OnInit is a plain function that cannot capture test state. It outlives a single
// test, so the fixture sets it back to 0.
int init_calls = 0;
void OnInit(int32_t, Handler*, quv::ui::Event*, void*) {
    ++init_calls;
}
int32_t Arrange(quv::ui::Layouter*, quv::ui::Widget*, void*, void*, void*) {
    return 0;
}

// Both tables close with a row of nulls, as they are handed over without a count.
const quv::EventFunctionEntry kEvents[] = {{"OnInit", OnInit, 0}, {nullptr, nullptr, 0}};
const quv::LayoutFunctionEntry kLayouts[] = {{"Arrange", Arrange}, {nullptr, nullptr}};

class WidgetHandlerParamTest : public ::testing::Test {
protected:
    WidgetHandlerParamTest() {
        plugin_.SetEventHandler(kEvents);
        plugin_.SetLayoutHandler(kLayouts);
        init_calls = 0;
    }
    // Sets are local to the test bodies and so are gone before this runs. The plugin is a member
    // and still exists while the widget ends.
    ~WidgetHandlerParamTest() override {
        if (widget_ != nullptr) DestroyNow(widget_);
    }

    quv::Plugin plugin_;
    ProbeWidget* widget_ = new ProbeWidget;
};

TEST_F(WidgetHandlerParamTest, ReadsNamesAndInstallsListenersAndLayouter) {
    kiv::test::CompiledText text(kiv::test::DataPath("fields.xml"));
    WidgetHandlerParam set;
    set.Create(quv::VersatileParam::SERIALIZER);
    set.AttachPlugin(&plugin_);
    set.AttachWidget(widget_);
    const quv::cxml::Element element = text.Find("handler");
    ASSERT_EQ(set.Read(&element), 0);
    EXPECT_STREQ(set.m_layouter, "Arrange");

    EXPECT_EQ(set.Set(), 0);
    ASSERT_NE(widget_->m_layouter, nullptr);
    EXPECT_EQ(widget_->m_layouter->m_cb_layout, Arrange);
    EXPECT_EQ(widget_->m_layouter->m_widget, widget_);
    widget_->Fire(Handler::CB_STATE_INIT);
    EXPECT_EQ(init_calls, 1);
    // A function the plugin lacks still gets its listener, one with no function.
    EXPECT_TRUE(widget_->IsEventListener(Handler::CB_STATE_READY));
    EXPECT_FALSE(widget_->IsEventListener(Handler::CB_STATE_PREPARE));

    // Applying twice installs every handler twice, and a new layouter.
    EXPECT_EQ(set.Set(), 0);
    // Starting from 0 again makes the 2 below mean two listeners in a single firing.
    init_calls = 0;
    widget_->Fire(Handler::CB_STATE_INIT);
    EXPECT_EQ(init_calls, 2);
    EXPECT_EQ(set.Get(), 0);
}

TEST_F(WidgetHandlerParamTest, RefusalsWithoutWidgetPluginOrName) {
    WidgetHandlerParam set;
    EXPECT_EQ(set.Set(), -1);
    EXPECT_EQ(set.Get(), -1);
    set.AttachWidget(widget_);
    // The widget is there but no plugin to look the name up in. The next attempt has the plugin
    // but a null name. The listener check after both shows that a refused call installs nothing.
    EXPECT_EQ(set.SetHandler(Handler::CB_STATE_INIT, "OnInit"), -1);
    set.AttachPlugin(&plugin_);
    EXPECT_EQ(set.SetHandler(Handler::CB_STATE_INIT, nullptr), -1);
    EXPECT_FALSE(widget_->IsEventListener(Handler::CB_STATE_INIT));
    EXPECT_EQ(set.GetHandler("OnInit"), OnInit);
    set.m_handlerList.front().m_funcname = "OnInit";
    // Init forgets the function names, so the name put in by hand is null again.
    set.Init();
    EXPECT_EQ(set.m_handlerList.front().m_funcname, nullptr);
}

TEST_F(WidgetHandlerParamTest, LifetimeOfTwoSetsOnOneWidget) {
    kiv::test::ExpectTwoSetsOnOneWidgetEndCleanly<WidgetHandlerParam>(
        [](WidgetHandlerParam& set, Widget* widget) { set.AttachWidget(widget); });
}

}  // namespace
