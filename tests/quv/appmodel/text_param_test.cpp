// The text widget's parameter sets read from compiled resource text: "text_base" keys present,
// absent and out of range, read-back, "style_text" margins and its plane and text object sets,
// and the "text" factory record.
#include "widget/w_text_param.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "param_fixture.h"
#include "toplevel/plugin.h"
#include "versatileparam/widget_handler_param.h"
#include "versatileparam/widget_layout_param.h"
#include "widget_param_fixture.h"

namespace {

using kiv::test::CompiledText;
using kiv::test::DestroyNow;
using quv::IDParam;
using quv::ui::Text;
using quv::ui::TextParam;
using quv::ui::TextStyleParam;
using quv::ui::Widget;

const char kResource[] = R"(<?xml version="1.0"?>
<resource>
  <pagetable>
    <page id="labels">
      <text id="plain"/>
      <text id="full" label="idhashref:greeting" selection_mode="1" auto_scroll="1"/>
      <text id="vertical" auto_scroll="2"/>
      <text id="too_far" auto_scroll="7"/>
      <text id="negative" auto_scroll="-1"/>
      <text id="zero" auto_scroll="0" selection_mode="0"/>
    </page>
  </pagetable>
</resource>
)";

// A style table holding one style.
std::string StyleResource(const char* style) {
    return std::string("<?xml version=\"1.0\"?>\n<resource>\n  <styletable>\n") + style +
           "  </styletable>\n</resource>\n";
}
const char kFramed[] = R"(
    <style_text id="framed" top_margin="float:1" bottom_margin="float:2" left_margin="float:3"
                right_margin="float:4" planeobj="hash:bg" textobj="hash:fg">
      <planeobj id="bg" color="floats:1, 0, 0, 1"/>
      <textobj id="fg"/>
    </style_text>
)";
const char kBare[] = R"(
    <style_text id="bare" left_margin="float:5" textobj="hash:fg">
      <planeobj id="unnamed" color="floats:1, 0, 0, 1"/>
      <textobj id="fg"/>
    </style_text>
)";

// A label that counts its size updates.
struct CountingText : Text {
    CountingText() : Text(nullptr, nullptr) {}
    void UpdateSize() override {
        ++size_updates;
        Text::UpdateSize();
    }
    int size_updates = 0;
    uint32_t ScrollType() const { return m_scrollType; }
};

class TextParamTest : public ::testing::Test {
protected:
    void TearDown() override { DestroyNow(text); }
    // The element's set read and applied to the label.
    std::unique_ptr<TextParam> Apply(const char* id) {
        auto set = std::make_unique<TextParam>();
        EXPECT_EQ(set->Create(quv::VersatileParam::SERIALIZER), 0);
        set->Attach(text);
        const quv::cxml::Element element = compiled->Find("page", "text", id);
        EXPECT_EQ(set->Read(&element), 0);
        EXPECT_EQ(set->Set(), 0);
        return set;
    }
    static std::unique_ptr<TextStyleParam> Style(const char* text) {
        auto style = std::make_unique<TextStyleParam>();
        EXPECT_EQ(style->Create(quv::VersatileParam::SERIALIZER), 0);
        const auto compiled = CompiledText::FromText(StyleResource(text));
        const quv::cxml::Element element = compiled->Find("style_text");
        EXPECT_EQ(style->Read(&element), 0);
        return style;
    }
    std::unique_ptr<CompiledText> compiled = CompiledText::FromText(kResource);
    CountingText* text = new CountingText;
};

TEST_F(TextParamTest, EachKeyPresentAbsentAndOutOfRange) {
    struct Row {
        const char* id;
        bool select;
        uint32_t scroll;
        const char* label;
    } rows[] = {
        {"plain", false, 0, nullptr},    {"full", true, 1, "greeting"},
        {"vertical", false, 2, nullptr}, {"too_far", false, 0, nullptr},
        {"negative", false, 0, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        DestroyNow(text);
        text = new CountingText;
        auto set = Apply(row.id);
        bool mode = !row.select;
        text->GetSelectionMode(mode);
        EXPECT_EQ(mode, row.select);
        EXPECT_EQ(text->ScrollType(), row.scroll);
        EXPECT_EQ(set->m_labelList.size(), 1u);
        EXPECT_STREQ(set->m_labelList.front().m_name, "label");
        EXPECT_EQ(set->m_labelList.front().m_id.m_idhash,
                  row.label ? IDParam(row.label).m_idhash : 0u);
    }
}

TEST_F(TextParamTest, ZeroLeavesARunningScrollAloneAndGetNeverReadsItBack) {
    ASSERT_EQ(text->StartAutoScroll(Text::SCROLL_TYPE_VERTICAL), 0);
    text->SetSelectionMode(true);
    auto set = Apply("zero");
    EXPECT_EQ(text->ScrollType(), uint32_t(Text::SCROLL_TYPE_VERTICAL));
    bool mode = true;
    text->GetSelectionMode(mode);
    EXPECT_FALSE(mode);  // an explicit 0 does switch the selection off

    text->SetSelectionMode(true);
    set->m_autoScroll = 0;
    ASSERT_EQ(set->Get(), 0);
    EXPECT_TRUE(set->m_selectMode);
    EXPECT_EQ(set->m_autoScroll, 0);
    // Without a widget the base refuses, before any own step.
    TextParam unbound;
    EXPECT_EQ(unbound.Set(), -1);
    EXPECT_EQ(unbound.Get(), -1);
    // On a widget that is no text the own steps are skipped.
    auto* plain = new Widget(nullptr, nullptr);
    TextParam other;
    other.Attach(plain);
    other.m_selectMode = true;
    other.m_autoScroll = 1;
    EXPECT_EQ(other.Set(), 0);
    EXPECT_EQ(other.Get(), 0);
    DestroyNow(plain);
}

TEST_F(TextParamTest, TheStyleGivesMarginsAndAPlaneOnlyWhenItsSetHasAnIdentifier) {
    auto framed = Style(kFramed);
    EXPECT_EQ(framed->m_planeObjParam.m_name, std::string("planeobj"));
    EXPECT_EQ(framed->m_planeObjParam.m_drawobj_id, Text::OBJ_PLANE);
    EXPECT_EQ(framed->m_textObjParam.m_name, std::string("textobj"));
    EXPECT_EQ(framed->m_textObjParam.m_drawobj_id, Text::OBJ_TEXT);
    ASSERT_EQ(framed->GetDrawObjParam(0), &framed->m_planeObjParam);
    EXPECT_EQ(framed->m_planeObjParam.m_id.m_idhash, IDParam("bg").m_idhash);

    const int before = text->size_updates;
    ASSERT_EQ(framed->SetEach(text), 0);
    ASSERT_NE(text->GetPlaneObj(), nullptr);
    // The plane was made before the children were applied: its set reached it.
    EXPECT_EQ(text->GetPlaneObj()->GetColor(), quv::math::v4(1, 0, 0, 1));
    Text::StyleVars margins{};
    text->GetStyleVars(margins);
    EXPECT_EQ(margins.top_margin, 1.0f);
    EXPECT_EQ(margins.bottom_margin, 2.0f);
    EXPECT_EQ(margins.left_margin, 3.0f);
    EXPECT_EQ(margins.right_margin, 4.0f);
    const int once = text->size_updates;
    EXPECT_GT(once, before);
    ASSERT_EQ(framed->SetEach(text), 0);  // the same style again: margins already equal
    EXPECT_EQ(text->size_updates, once);

    TextStyleParam back;
    ASSERT_EQ(back.GetEach(text), 0);
    EXPECT_EQ(back.m_styleVars.right_margin, 4.0f);

    auto bare = Style(kBare);
    auto* unplaned = new CountingText;
    ASSERT_EQ(bare->SetEach(unplaned), 0);
    EXPECT_EQ(unplaned->GetPlaneObj(), nullptr);  // and the plane set reached nothing
    unplaned->GetStyleVars(margins);
    EXPECT_EQ(margins.left_margin, 5.0f);
    EXPECT_EQ(margins.top_margin, 0.0f);
    DestroyNow(unplaned);
    EXPECT_EQ(bare->SetEach(nullptr), -1);
}

// A label's style pairs its child sets with draw objects by position when the label joins, and
// by draw-object number when it is applied: the plane set comes first but the text object is
// number 0. Both stay safe: a set given the other kind of object leaves it alone.
TEST_F(TextParamTest, JoiningPairsByPositionApplyingByNumber) {
    auto framed = Style(kFramed);
    ASSERT_EQ(framed->SetEach(text), 0);  // makes the plane
    ASSERT_NE(text->GetPlaneObj(), nullptr);
    ASSERT_EQ(framed->AddWidget(text), 0);
    EXPECT_EQ(framed->m_planeObjParam.m_list.items(),
              std::vector<quv::graph::DrawObj*>{text->GetDrawObj(Text::OBJ_TEXT)});
    EXPECT_EQ(framed->m_textObjParam.m_list.items(),
              std::vector<quv::graph::DrawObj*>{text->GetPlaneObj()});
    text->GetPlaneObj()->SetColor(quv::math::v4(0, 0, 1, 1));
    EXPECT_EQ(framed->m_planeObjParam.Set(), 0);  // its one object is no plane: untouched
    EXPECT_EQ(text->GetPlaneObj()->GetColor(), quv::math::v4(0, 0, 1, 1));
    EXPECT_EQ(framed->Set(), 0);  // the style reaches the plane by its number
    EXPECT_EQ(text->GetPlaneObj()->GetColor(), quv::math::v4(1, 0, 0, 1));

    // A label without a plane has one draw object for two sets: it joins all the same.
    auto bare = Style(kBare);
    auto* unplaned = new CountingText;
    EXPECT_EQ(bare->AddWidget(unplaned), -1);
    EXPECT_EQ(bare->m_list.items(), std::vector<Widget*>{unplaned});
    EXPECT_EQ(bare->Set(), 0);
    Text::StyleVars margins{};
    unplaned->GetStyleVars(margins);
    EXPECT_EQ(margins.left_margin, 5.0f);
    DestroyNow(unplaned);  // leaves the style's list through its deletion callback
    EXPECT_TRUE(bare->m_list.empty());
    EXPECT_TRUE(bare->m_planeObjParam.m_list.empty());
}

TEST_F(TextParamTest, TheKeysOfBothSets) {
    TextParam set;
    ASSERT_EQ(set.Create(quv::VersatileParam::SERIALIZER | quv::VersatileParam::VISUALIZER), 0);
    TextStyleParam style;
    ASSERT_EQ(style.Create(quv::VersatileParam::SERIALIZER | quv::VersatileParam::VISUALIZER), 0);
    EXPECT_STREQ(set.GetParamName(), "text_base");
    EXPECT_STREQ(style.GetParamName(), "style_text");
    EXPECT_FALSE(set.m_selectMode);
    EXPECT_EQ(set.m_autoScroll, 0);
    EXPECT_EQ(style.m_styleVars.top_margin, 0.0f);
}

TEST_F(TextParamTest, TheTextRecordMakesTheWidgetAndItsSets) {
    // Registered as the widget set's start-up registers its records.
    quv::Plugin::RegistFactoryTable(quv::ui::g_factoryText.m_name, quv::ui::g_factoryText);
    EXPECT_EQ(quv::ui::g_factoryText.m_name, Text::TypeName());
    Widget* made = quv::Plugin::CallFactoryWidget("text", nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsInherit(Text::TypeName()));
    EXPECT_STREQ(made->GetTypeName(), "text");
    DestroyNow(made);
    struct Row {
        quv::VersatileParam* set;
        const char* name;
    } rows[] = {
        {quv::Plugin::CallFactoryWidgetParam("text"), "text_base"},
        {quv::Plugin::CallFactoryLayout("text"), "layout_hint"},
        {quv::Plugin::CallFactoryStyle("text"), "style_text"},
        {quv::Plugin::CallFactoryHandler("text"), "handler"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.set, nullptr);
        EXPECT_STREQ(row.set->GetParamName(), row.name);
        delete row.set;
    }
    quv::Plugin::RemoveFactoryTable("text");
}

}  // namespace
