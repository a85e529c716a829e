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
using quv::ui::WidgetHandlerParam;

int init_calls = 0;
void OnInit(int32_t, Handler*, quv::ui::Event*, void*) {
    ++init_calls;
}
int32_t Arrange(quv::ui::Layouter*, quv::ui::Widget*, void*, void*, void*) {
    return 0;
}

const quv::EventFunctionEntry kEvents[] = {{"OnInit", OnInit, 0}, {nullptr, nullptr, 0}};
const quv::LayoutFunctionEntry kLayouts[] = {{"Arrange", Arrange}, {nullptr, nullptr}};

class WidgetHandlerParamTest : public ::testing::Test {
protected:
    WidgetHandlerParamTest() {
        plugin_.SetEventHandler(kEvents);
        plugin_.SetLayoutHandler(kLayouts);
        init_calls = 0;
    }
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
    EXPECT_EQ(set.SetHandler(Handler::CB_STATE_INIT, "OnInit"), -1);
    set.AttachPlugin(&plugin_);
    EXPECT_EQ(set.SetHandler(Handler::CB_STATE_INIT, nullptr), -1);
    EXPECT_FALSE(widget_->IsEventListener(Handler::CB_STATE_INIT));
    EXPECT_EQ(set.GetHandler("OnInit"), OnInit);
    set.m_handlerList.front().m_funcname = "OnInit";
    set.Init();
    EXPECT_EQ(set.m_handlerList.front().m_funcname, nullptr);
}

// Run under the address checker: a withdrawn or forgotten callback must never reach a freed set.
TEST_F(WidgetHandlerParamTest, LifetimeWithTheWidget) {
    for (int order = 0; order < 3; ++order) {
        SCOPED_TRACE(order);
        auto* widget = new ProbeWidget;
        auto* first = new WidgetHandlerParam;
        auto* second = new WidgetHandlerParam;
        first->AttachWidget(widget);
        second->AttachWidget(widget);
        if (order == 0) {
            // The widget goes first: both sets forget it.
            DestroyNow(widget);
            EXPECT_EQ(first->m_widget, nullptr);
            EXPECT_EQ(second->m_widget, nullptr);
            delete first;
            delete second;
        } else {
            // Either set goes first and takes only its own callback along.
            WidgetHandlerParam* gone = order == 1 ? first : second;
            WidgetHandlerParam* kept = order == 1 ? second : first;
            delete gone;
            ASSERT_EQ(widget->m_list_delete_cb.size(), 1u);
            EXPECT_EQ(widget->m_list_delete_cb[0].data, kept);
            DestroyNow(widget);
            EXPECT_EQ(kept->m_widget, nullptr);
            delete kept;
        }
    }
}

}  // namespace
