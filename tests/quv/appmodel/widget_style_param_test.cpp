#include "versatileparam/widget_style_param.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graphics/drawobj/drawobj.h"
#include "param_fixture.h"
#include "versatileparam/drawobj_param.h"
#include "versatileparam/resource_param.h"
#include "widget_param_fixture.h"

namespace {

using kiv::test::CompiledText;
using kiv::test::DestroyNow;
using kiv::test::ProbeWidget;
using kiv::test::RecordingFile;
using quv::IDParam;
using quv::graph::DrawObj;
using quv::graph::DrawObjParam;
using quv::graph::DrawStyle;
using quv::math::v4;
using quv::ui::Widget;
using quv::ui::WidgetStyleParam;

class Obj : public DrawObj {
public:
    Obj() : DrawObj(DrawStyle::FromWord(0)) {}
    size_t Callbacks() const { return m_list_delete_cb.size(); }
};

// A widget with `count` draw objects of its own.
class PartsWidget : public ProbeWidget {
public:
    explicit PartsWidget(int count) {
        for (int i = 0; i < count; ++i) objects.push_back(std::make_unique<Obj>());
    }
    DrawObj* GetDrawObj(int obj) override {
        return obj >= 0 && obj < static_cast<int>(objects.size()) ? objects[obj].get() : nullptr;
    }
    Obj* At(int i) { return objects[i].get(); }
    std::vector<std::unique_ptr<Obj>> objects;
};

// A style class as the widget set builds them: two draw-object sets, the first for draw
// object 1, the second for draw object 0.
class TwoSetStyle : public WidgetStyleParam {
public:
    TwoSetStyle() {
        AddChild(&bg, "bg_obj", 1);
        AddChild(&fg, "fg_obj", 0);
    }
    DrawObjParam bg, fg;
};

bool Governs(const DrawObjParam& set, const DrawObj* object) {
    for (const DrawObj* o : set.m_list)
        if (o == object) return true;
    return false;
}

void ExpectVec(const v4& a, const v4& b) {
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(a.mVec[k], b.mVec[k]) << k;
}

TEST(WidgetStyleParam, AppliesBySetNumberAndGovernsByPosition) {
    TwoSetStyle style;
    style.bg.m_blend = 2;
    style.fg.m_blend = 0;
    style.m_color = v4(0.5f, 0.25f, 0.125f, 1);
    auto* widget = new PartsWidget(2);
    EXPECT_EQ(style.AddWidget(widget), 0);
    // Joined by position: the first set governs draw object 0, the second draw object 1.
    EXPECT_TRUE(Governs(style.bg, widget->At(0)));
    EXPECT_TRUE(Governs(style.fg, widget->At(1)));
    EXPECT_EQ(style.Set(), 0);
    // Applied by number: the first set reaches draw object 1, the second draw object 0.
    EXPECT_EQ(widget->At(1)->GetDrawStyle().blend, 2u);
    EXPECT_EQ(widget->At(0)->GetDrawStyle().blend, 0u);
    ExpectVec(widget->m_color, style.m_color);

    TwoSetStyle back;
    back.AddWidget(widget);
    EXPECT_EQ(back.Get(), 0);
    EXPECT_EQ(back.bg.m_blend, 2);
    EXPECT_EQ(back.fg.m_blend, 0);
    ExpectVec(back.m_color, style.m_color);

    EXPECT_EQ(style.GetDrawObjParam(0), &style.bg);
    EXPECT_EQ(style.GetDrawObjParam(1), &style.fg);
    EXPECT_EQ(style.GetDrawObjParam(-1), nullptr);
    EXPECT_EQ(style.GetDrawObjParam(2), nullptr);
    DestroyNow(widget);
}

TEST(WidgetStyleParam, RefusalsAndAWidgetShortOfDrawObjects) {
    TwoSetStyle style;
    EXPECT_EQ(style.Set(), -1);
    EXPECT_EQ(style.Get(), -1);
    EXPECT_EQ(style.AddWidget(nullptr), -1);
    EXPECT_EQ(style.DelWidget(nullptr), -1);
    EXPECT_EQ(style.SetEach(nullptr), -1);
    EXPECT_EQ(style.GetEach(nullptr), -1);

    auto* one = new PartsWidget(1);
    // The second set finds no draw object 1: refused, but the widget has joined.
    EXPECT_EQ(style.AddWidget(one), -1);
    ASSERT_EQ(style.m_list.size(), 1u);
    // Added again: listed once, one callback.
    EXPECT_EQ(style.AddWidget(one), 0);
    EXPECT_EQ(style.m_list.size(), 1u);
    EXPECT_EQ(one->m_list_delete_cb.size(), 1u);
    // Applying skips the missing object and still colours the widget.
    style.m_color = v4(0, 1, 0, 1);
    EXPECT_EQ(style.SetEach(one), 0);
    ExpectVec(one->m_color, style.m_color);
    auto* stranger = new PartsWidget(2);
    EXPECT_EQ(style.DelWidget(stranger), -1);
    DestroyNow(stranger);
    DestroyNow(one);
    EXPECT_TRUE(style.m_list.empty());
}

// A style lists its widgets in the order they joined, each once, and a widget that left or was
// refused by another style joins like a new one; its draw-object sets follow the same list.
TEST(WidgetStyleParam, ListsEachWidgetOnceInTheOrderItJoined) {
    struct Step {
        char op;  // '+' AddWidget, '-' DelWidget
        int widget;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<int> listed;
    } const cases[] = {
        {"joined in order", {{'+', 0}, {'+', 1}, {'+', 2}}, {0, 1, 2}},
        {"added twice stays in place", {{'+', 0}, {'+', 1}, {'+', 0}, {'+', 2}}, {0, 1, 2}},
        {"left and joined again goes last", {{'+', 0}, {'+', 1}, {'-', 0}, {'+', 0}}, {1, 0}},
        {"the last one added again", {{'+', 0}, {'+', 1}, {'+', 1}}, {0, 1}},
        {"all left", {{'+', 0}, {'+', 1}, {'-', 1}, {'-', 0}, {'+', 1}}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoSetStyle style, other;
        std::vector<PartsWidget*> widgets;
        for (int i = 0; i < 3; ++i) widgets.push_back(new PartsWidget(2));
        // Another style of every widget, joined first: its callbacks must not count here.
        for (PartsWidget* w : widgets) other.AddWidget(w);
        for (const Step& step : c.steps) {
            if (step.op == '+')
                EXPECT_EQ(style.AddWidget(widgets[step.widget]), 0);
            else
                EXPECT_EQ(style.DelWidget(widgets[step.widget]), 0);
        }
        std::vector<Widget*> want;
        std::vector<DrawObj*> want_bg, want_fg;
        for (int i : c.listed) {
            want.push_back(widgets[i]);
            want_bg.push_back(widgets[i]->At(0));
            want_fg.push_back(widgets[i]->At(1));
        }
        EXPECT_EQ(style.m_list.items(), want);
        EXPECT_EQ(style.bg.m_list.items(), want_bg);
        EXPECT_EQ(style.fg.m_list.items(), want_fg);
        EXPECT_EQ(other.m_list.size(), 3u);
        for (PartsWidget* w : widgets) DestroyNow(w);
        EXPECT_TRUE(style.m_list.empty());
        EXPECT_TRUE(style.bg.m_list.empty());
    }
}

// Every way a style and its widgets can end, for the address checker: no callback may reach a
// freed style, set or draw object.
TEST(WidgetStyleParam, LifetimeOfStylesAndWidgets) {
    enum Order {
        kWidgetFirst,
        kStyleFirst,
        kDelWidgetThenStyle,
        kTwoStylesFirstGoes,
        kTwoStylesSecondGoes
    };
    for (Order order : {kWidgetFirst, kStyleFirst, kDelWidgetThenStyle, kTwoStylesFirstGoes,
                        kTwoStylesSecondGoes}) {
        SCOPED_TRACE(order);
        auto* widget = new PartsWidget(2);
        auto style = std::make_unique<TwoSetStyle>();
        auto other = std::make_unique<TwoSetStyle>();
        style->AddWidget(widget);
        if (order >= kTwoStylesFirstGoes) other->AddWidget(widget);
        switch (order) {
            case kWidgetFirst:
                DestroyNow(widget);
                EXPECT_TRUE(style->m_list.empty());
                EXPECT_TRUE(style->bg.m_list.empty());
                EXPECT_TRUE(style->fg.m_list.empty());
                break;
            case kStyleFirst:
                style.reset();
                EXPECT_TRUE(widget->m_list_delete_cb.empty());
                EXPECT_EQ(widget->At(0)->Callbacks(), 0u);
                DestroyNow(widget);
                break;
            case kDelWidgetThenStyle:
                EXPECT_EQ(style->DelWidget(widget), 0);
                EXPECT_TRUE(style->bg.m_list.empty());
                // Both the widget's and its draw objects' callbacks are withdrawn.
                EXPECT_TRUE(widget->m_list_delete_cb.empty());
                EXPECT_EQ(widget->At(0)->Callbacks(), 0u);
                style.reset();
                DestroyNow(widget);
                break;
            case kTwoStylesFirstGoes:
            case kTwoStylesSecondGoes: {
                auto& gone = order == kTwoStylesFirstGoes ? style : other;
                const WidgetStyleParam* kept =
                    order == kTwoStylesFirstGoes ? other.get() : style.get();
                gone.reset();
                ASSERT_EQ(widget->m_list_delete_cb.size(), 1u);
                EXPECT_EQ(widget->m_list_delete_cb[0].data, kept);
                DestroyNow(widget);
                EXPECT_TRUE(kept->m_list.empty());
                break;
            }
        }
    }
}

// A style with two child sets is written, compiled and read back into a fresh style; the
// texts carry the characters the writer escapes.
TEST(WidgetStyleParam, RoundTripThroughTheCompiler) {
    TwoSetStyle style;
    style.m_id = IDParam("style \"two\" & <sets>");
    style.bg.m_id = IDParam("two_bg");
    style.fg.m_id = IDParam("two <fg>");
    ASSERT_EQ(style.Create(quv::VersatileParam::SERIALIZER), 0);
    style.m_color = v4(0.5f, 0.25f, 1, 0.75f);
    style.bg.m_color = v4(0.125f, 0.5f, 0.625f, 1);
    style.bg.m_blend = 2;
    style.bg.m_lambert_coeff = 0.75f;
    style.fg.m_depth = 7;
    style.fg.m_fresnel_coeff = 3.5f;

    const std::string written = kiv::test::StyleTableText(style);
    // The children sit one level deeper than the style, between its start and end tags.
    EXPECT_NE(written.find("\n        <style_widget\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\n            <drawobj\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\n        </style_widget>\n"), std::string::npos) << written;
    const auto text = CompiledText::FromText(written);

    TwoSetStyle back;
    ASSERT_EQ(back.Create(quv::VersatileParam::SERIALIZER), 0);
    const quv::cxml::Element element = text->Find("style_widget");
    ASSERT_EQ(back.Read(&element), 0);
    ExpectVec(back.m_color, style.m_color);
    for (auto [got, sent] : {std::pair{&back.bg, &style.bg}, std::pair{&back.fg, &style.fg}}) {
        SCOPED_TRACE(sent->m_id.m_id);
        EXPECT_EQ(got->m_id.m_idhash, sent->m_id.m_idhash);
        ExpectVec(got->m_color, sent->m_color);
        EXPECT_EQ(got->m_blend, sent->m_blend);
        EXPECT_EQ(got->m_depth, sent->m_depth);
        EXPECT_FLOAT_EQ(got->m_lambert_coeff, sent->m_lambert_coeff);
        EXPECT_FLOAT_EQ(got->m_fresnel_coeff, sent->m_fresnel_coeff);
    }
}

TEST(WidgetStyleParam, WithoutChildSetsOneElement) {
    WidgetStyleParam style;
    style.m_id = IDParam("plain");
    EXPECT_EQ(style.Write(quv::FilePtr(new RecordingFile), 0, 1), -1);
    ASSERT_EQ(style.Create(quv::VersatileParam::SERIALIZER), 0);
    auto* file = new RecordingFile;
    quv::FilePtr out(file);
    ASSERT_EQ(style.Write(out, 0, 1), 0);
    EXPECT_EQ(file->text,
              "    <style_widget\n"
              "        id=\"plain\"\n"
              "        color=\"1.000, 1.000, 1.000, 1.000\"\n"
              "    />\n");
}

}  // namespace
