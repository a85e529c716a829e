/*
 * Checks the factory tables that map a type name to the creators of a widget, its parameter sets
 * and its draw objects. RegistFactories fills the tables, and the tests then call the
 * Plugin::CallFactory functions by name and compare what comes back. A missing record or creator
 * yields null rather than an error, and several checks rely on that. Widgets are also matched to
 * their record by the address of the type name, not by its text.
 */
#include "widget/factory.h"

#include <gtest/gtest.h>

#include <memory>

#include "graphics/drawobj/drawobj.h"
#include "toplevel/plugin.h"
#include "versatileparam/drawobj_param.h"
#include "versatileparam/widget_handler_param.h"
#include "versatileparam/widget_layout_param.h"
#include "versatileparam/widget_param.h"
#include "versatileparam/widget_style_param.h"
#include "widget/core/widget.h"
#include "widget_param_fixture.h"

namespace {

using quv::Plugin;

class FactoryRecords : public ::testing::Test {
protected:
    // A fixture is built for each test, so registration runs several times in one process and has
    // to tolerate being repeated.
    FactoryRecords() { quv::ui::RegistFactories(); }
};

// The parameter names of what each creator of a record makes; null for a missing creator.
struct Names {
    const char *param, *layout, *style, *handler;
};

// The sets are destroyed on return while the name pointers live on in the result, so GetParamName
// must return strings that do not belong to the set.
Names NamesOf(const char* type) {
    std::unique_ptr<quv::VersatileParam> sets[] = {
        std::unique_ptr<quv::VersatileParam>(Plugin::CallFactoryWidgetParam(type)),
        std::unique_ptr<quv::VersatileParam>(Plugin::CallFactoryLayout(type)),
        std::unique_ptr<quv::VersatileParam>(Plugin::CallFactoryStyle(type)),
        std::unique_ptr<quv::VersatileParam>(Plugin::CallFactoryHandler(type)),
    };
    const char* names[4];
    for (int i = 0; i < 4; ++i) names[i] = sets[i] ? sets[i]->GetParamName() : nullptr;
    return {names[0], names[1], names[2], names[3]};
}

TEST_F(FactoryRecords, EachRecordMakesItsWidgetAndParameterClasses) {
    struct Row {
        const char* type;
        Names names;
    } const rows[] = {
        {"box", {"box_base", "layout_box", "style_plane", "handler"}},
        {"dialog", {"box_base", "layout_box", "style_plane", "handler"}},
        {"group", {"widget_base", "layout_hint", "style_widget", "handler"}},
        {"plane", {"widget_base", "layout_hint", "style_plane", "handler"}},
        {"toolbar", {"toobar_base", "layout_toolbar", "style_toolbar", "handler_toolbar"}},
        // Pages are made as scenes directly: their record has a style creator only.
        {"page", {nullptr, nullptr, "style_page", nullptr}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        const Names got = NamesOf(row.type);
        // EXPECT_STREQ treats two null pointers as equal and null as different from any string, so
        // the page row's missing creators are really checked.
        EXPECT_STREQ(got.param, row.names.param);
        EXPECT_STREQ(got.layout, row.names.layout);
        EXPECT_STREQ(got.style, row.names.style);
        EXPECT_STREQ(got.handler, row.names.handler);
        quv::ui::Widget* widget = Plugin::CallFactoryWidget(row.type, nullptr);
        // A row without a widget parameter class is also expected to make no widget, so there is
        // nothing left to compare or destroy.
        if (row.names.param == nullptr) {
            EXPECT_EQ(widget, nullptr);
            continue;
        }
        ASSERT_NE(widget, nullptr);
        // The record's name is the class's own type-name pointer.
        const auto& record = Plugin::GetWFactoryTable()->at(row.type);
        EXPECT_EQ(widget->GetTypeName(), record.m_name);
        kiv::test::DestroyNow(widget);
    }
}

// Every widget record registered makes its widget under the record's own type-name pointer,
// and the widget set part two's records are among them.
TEST_F(FactoryRecords, EveryRegisteredWidgetRecordMakesItsOwnType) {
    const auto& table = *Plugin::GetWFactoryTable();
    for (const char* type : {"button", "plane_button", "image_button", "radio_button", "radio_box",
                             "check_box", "text", "progressbar", "directbar", "mochi_cursor"}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(table.count(type), 1u);
    }
    for (const auto& [type, record] : table) {
        SCOPED_TRACE(type);
        // Records such as the page's have no widget creator, and calling the factory for them
        // would give null and fail the assertion below.
        if (!record.m_factory_widget) continue;
        quv::ui::Widget* widget = Plugin::CallFactoryWidget(type.c_str(), nullptr);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->GetTypeName(), record.m_name);
        kiv::test::DestroyNow(widget);
    }
}

// Each name is close to a real one but is not a key: "Plane" differs in case, "plane " has a
// trailing space, and "widget_base" is the name of a parameter class, not of a record.
TEST_F(FactoryRecords, LookupsAreExactAndCaseSensitive) {
    for (const char* type : {"Plane", "button_base", "state_button_base", "camera", "widget_base",
                             "navi_button_base", "plane ", ""}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(Plugin::CallFactoryWidget(type, nullptr), nullptr);
        EXPECT_EQ(Plugin::CallFactoryStyle(type), nullptr);
    }
}

TEST_F(FactoryRecords, DrawObjectRecords) {
    for (const char* type : {"planeobj", "textobj"}) {
        SCOPED_TRACE(type);
        std::unique_ptr<quv::graph::DrawObjParam> set(Plugin::CallFactoryDrawObjParam(type));
        ASSERT_NE(set, nullptr);
        // For draw objects the record's key and the parameter set's own name are the same text,
        // unlike widgets, where "plane" makes a set named "widget_base".
        EXPECT_STREQ(set->GetParamName(), type);
        std::unique_ptr<quv::graph::DrawObj> object(Plugin::CallFactoryDrawObj(type));
        EXPECT_NE(object, nullptr);
    }
    // Light objects have a parameter set class, but the draw object factory does not make them by
    // name.
    EXPECT_EQ(Plugin::CallFactoryDrawObj("lightobj"), nullptr);
}

}  // namespace
