/*
 * Checks a widget's set with extra texture and label slots: how the slots are registered, read,
 * handed to the widget and written back. A slot pairs an attribute name with a part number, and
 * that number tells the widget which part a texture or string is for. The probe widget records the
 * calls it gets, so the tests can compare parts and order. The last test covers which of widget
 * and set ends first, and moving a set to another widget.
 */
#include "versatileparam/widget_param.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "param_fixture.h"
#include "toplevel/plugin.h"
#include "versatileparam/resource_param.h"
#include "versatileparam/visual_param.h"
#include "widget_param_fixture.h"

namespace {

using kiv::test::CompiledText;
using kiv::test::DataPath;
using kiv::test::DestroyNow;
using kiv::test::ProbeWidget;
using kiv::test::RecordingFile;
using quv::IDParam;
using quv::ResourceParam;
using quv::ui::ParamInfo;
using quv::ui::WidgetParam;

// Records the textures and strings it is handed, by part number.
class SlotWidget : public ProbeWidget {
public:
    // One record serves both kinds of call. A texture call leaves the text empty, and a string
    // call leaves has_surface false.
    struct Call {
        int obj;
        bool has_surface;
        std::u16string text;
    };
    // Write takes the element name from here, which is why an unattached set cannot be written.
    const char* GetTypeName() const override { return "slot_widget"; }
    int SetTexture(const quv::graph::SurfacePtr& surf, int obj, unsigned) override {
        textures.push_back({obj, static_cast<bool>(surf), {}});
        return 0;
    }
    int SetString(const quv::wstring& text, int obj) override {
        strings.push_back({obj, false, text});
        return 0;
    }
    std::vector<Call> textures, strings;
};

// A widget class's set: two texture slots and two label slots.
class SlotParam : public WidgetParam {
public:
    // The slots go in during construction because Create registers what the two lists hold at that
    // time. Their identifiers start without a value, which means the slot is unused.
    SlotParam() {
        m_textureList.push_back(ParamInfo{{"texture_bg", 4}, IDParam()});
        m_textureList.push_back(ParamInfo{{"texture_free_base", 5}, IDParam()});
        m_labelList.push_back(ParamInfo{{"caption", 6}, IDParam()});
        m_labelList.push_back(ParamInfo{{"hint", 7}, IDParam()});
    }
};

class WidgetParamTest : public ::testing::Test {
protected:
    // The sets are locals of the test bodies, so they have already ended and withdrawn their
    // callbacks when the widget goes.
    ~WidgetParamTest() override { DestroyNow(widget_); }
    SlotWidget* widget_ = new SlotWidget;
    CompiledText text_{DataPath("widget_sets.xml")};
};

TEST_F(WidgetParamTest, RegistersStyleTextureSlotsAndLabelsInOrder) {
    SlotParam set;
    ASSERT_EQ(set.Create(quv::VersatileParam::SERIALIZER | quv::VersatileParam::VISUALIZER), 0);
    struct Row {
        const char* name;
        ResourceParam::Semantic kind;
    } const rows[] = {
        {"style", ResourceParam::SEMANTIC_STYLEREF},
        {"texture", ResourceParam::SEMANTIC_TEXTUREREF},
        {"texture_bg", ResourceParam::SEMANTIC_TEXTUREREF},
        {"texture_free_base", ResourceParam::SEMANTIC_TEXTUREREF},
        {"caption", ResourceParam::SEMANTIC_LABELREF},
        {"hint", ResourceParam::SEMANTIC_LABELREF},
    };
    // The loop below advances the field iterator without testing for the end, so a wrong count has
    // to stop the test here.
    ASSERT_EQ(set.m_serial->m_param_list.size(), std::size(rows));
    auto field = set.m_serial->m_param_list.begin();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(field->param_name, row.name);
        EXPECT_EQ(field->param_type, row.kind);
        ++field;
    }
    // The panel shows the identifier and the textures, no labels.
    std::vector<std::string> titles;
    for (const auto* entry : set.m_visual->m_param_list) titles.push_back(entry->m_title);
    EXPECT_EQ(titles,
              (std::vector<std::string>{"id", "texture", "texture_bg", "texture_free_base"}));
}

TEST_F(WidgetParamTest, ReadsSlotsAndHandsThemToTheWidget) {
    SlotParam set;
    set.Create(quv::VersatileParam::SERIALIZER);
    set.Attach(widget_);
    const quv::cxml::Element slots = text_.Find("page", "plane", "slots");
    ASSERT_TRUE(slots);
    ASSERT_EQ(set.Read(&slots), 0);
    EXPECT_EQ(set.m_style.m_idhash, IDParam("st").m_idhash);
    EXPECT_EQ(set.m_texture.m_idhash, IDParam("tx").m_idhash);
    EXPECT_EQ(set.m_textureList.back().m_id.m_idhash, IDParam("fb").m_idhash);
    EXPECT_EQ(set.m_labelList.front().m_id.m_idhash, IDParam("cap").m_idhash);

    // No plugin resolves anything: every slot with a value gets an empty texture or text, the
    // main texture through part 0.
    ASSERT_EQ(set.Set(), 0);
    ASSERT_EQ(widget_->textures.size(), 3u);
    // Part 0 is the main texture, and 4 and 5 are the numbers from the SlotParam constructor. The
    // main texture is handed over first, then the slots in list order. The style causes no texture
    // call.
    const int texture_parts[] = {0, 4, 5};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(widget_->textures[i].obj, texture_parts[i]);
        EXPECT_FALSE(widget_->textures[i].has_surface);
    }
    // Stops the test before strings[1] is read if a call is missing.
    ASSERT_EQ(widget_->strings.size(), 2u);
    EXPECT_EQ(widget_->strings[0].obj, 6);
    EXPECT_EQ(widget_->strings[1].obj, 7);
    EXPECT_EQ(widget_->strings[0].text, u"");

    // Values of 0 leave the widget alone.
    widget_->textures.clear();
    widget_->strings.clear();
    SlotParam bare;
    bare.Create(quv::VersatileParam::SERIALIZER);
    bare.Attach(widget_);
    const quv::cxml::Element no_texture = text_.Find("page", "plane", "no_texture");
    bare.Read(&no_texture);
    // Having nothing to hand over is still a success. The -1 is for a set without a widget.
    EXPECT_EQ(bare.Set(), 0);
    EXPECT_TRUE(widget_->textures.empty());
    EXPECT_TRUE(widget_->strings.empty());
    EXPECT_EQ(bare.Get(), 0);
}

TEST_F(WidgetParamTest, WritesUnderTheWidgetsTypeName) {
    SlotParam set;
    set.m_id = IDParam("slots");
    set.Create(quv::VersatileParam::SERIALIZER);
    auto* file = new RecordingFile;
    quv::FilePtr out(file);
    // The list exists, yet the write fails, because there is no widget to ask for the element
    // name.
    EXPECT_EQ(set.Write(out, 0, 0), -1);
    EXPECT_EQ(set.Set(), -1);
    EXPECT_EQ(set.Get(), -1);
    set.Attach(widget_);
    set.m_labelList.front().m_id = IDParam("cap");
    ASSERT_EQ(set.Write(out, 0, 0), 0);
    // Searching backwards from position 0 can match at the start alone, so this tests for a
    // prefix.
    EXPECT_EQ(file->text.rfind("<slot_widget\n", 0), 0u) << file->text;
    // A label slot is written under its own name; slots without a value are left out.
    EXPECT_NE(file->text.find("\ncaption=\"cap\"\n"), std::string::npos) << file->text;
    // The identifier of "hint" was never set, so its attribute must be missing altogether rather
    // than written empty.
    EXPECT_EQ(file->text.find("hint="), std::string::npos) << file->text;
}

TEST_F(WidgetParamTest, WidgetDestroyedFirstOrSetFirst) {
    // The widget goes first: the set forgets it and refuses afterwards.
    auto* set = new SlotParam;
    auto* doomed = new SlotWidget;
    set->Attach(doomed);
    DestroyNow(doomed);
    EXPECT_EQ(set->m_widget, nullptr);
    EXPECT_EQ(set->Set(), -1);
    // The set no longer points to the widget, so its destructor has no callback to withdraw from
    // the freed object.
    delete set;
    // Two sets on one widget, in either order.
    kiv::test::ExpectTwoSetsOnOneWidgetEndCleanly<SlotParam>(
        [](SlotParam& s, quv::ui::Widget* w) { s.Attach(w); });
    // Attaching elsewhere withdraws the callback from the first widget.
    SlotParam moved;
    moved.Attach(widget_);
    auto* second = new SlotWidget;
    moved.Attach(second);
    // `moved` ends before the fixture destroys widget_. A callback left on the first widget would
    // then be run with a set that no longer exists.
    EXPECT_TRUE(widget_->m_list_delete_cb.empty());
    // The fixture destroys widget_ alone, so this one is ended by hand, and the set must forget it
    // too.
    DestroyNow(second);
    EXPECT_EQ(moved.m_widget, nullptr);
}

}  // namespace
