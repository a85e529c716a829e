// The text box's parameter set applied to a box and read back: what differs is applied, the
// keyboard parameters replace the box's whole, and the bar identifiers attach only descendant
// scroll bars.
#include "widget/w_text_box_param.h"

#include <gtest/gtest.h>

#include "text_box_fixture.h"
#include "widget/w_scroll_bar.h"

namespace quv_widget_test {
namespace {

using quv::IDParam;
using quv::math::v4;
using quv::ui::ScrollBar;
using quv::ui::TextBox;
using quv::ui::TextBoxParam;
using quv::ui::Widget;

// The parameter set is pointed at the box by plain assignment to m_widget, so the tests also have
// to clear that pointer themselves.
class TextBoxParamTest : public TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        box = Make<BoxProbe>(u"abcdefgh", v4(200, 60, 0, 0));
        param.m_widget = box;
    }
    void TearDown() override {
        // The fixture's members are destroyed only after TearDown, so param would otherwise still
        // point at a box that is gone.
        param.m_widget = nullptr;  // the box goes with the scene
        TextFixture::TearDown();
    }
    BoxProbe* box = nullptr;
    TextBoxParam param;
};

// The limit of 3 cuts the eight characters already in the box to "abc". Language value -2 widens
// to 64 bits with its sign and must narrow back to -2.
TEST_F(TextBoxParamTest, TheSetAppliesWhatDiffersAndReadsItBack) {
    param.m_maxLen = 3;
    param.m_passwordMode = true;
    param.m_editMode = true;
    param.m_editAutoTransitMode = true;
    param.m_imeSupportedLanguages = -2;  // sign-extended
    param.m_imeType = 1;
    ASSERT_EQ(param.Set(), 0);
    EXPECT_EQ(StringOf(box), u"abc");
    bool on = false;
    box->GetPasswordMode(on);
    EXPECT_TRUE(on);
    box->GetEditMode(on);
    EXPECT_TRUE(on);
    box->GetEditAutoTransitionMode(on);
    EXPECT_TRUE(on);
    TextBox::ImeParam ime;
    box->GetImeParam(ime);
    EXPECT_EQ(ime.supportedLanguages, 0xFFFFFFFFFFFFFFFEull);
    EXPECT_EQ(ime.type, 1);

    // A second, fresh set does the reading, so its values can only come from the box and not from
    // what was assigned to param.
    TextBoxParam back;
    back.m_widget = box;
    ASSERT_EQ(back.Get(), 0);
    EXPECT_EQ(back.m_maxLen, 3);
    EXPECT_TRUE(back.m_passwordMode && back.m_editMode && back.m_editAutoTransitMode);
    EXPECT_EQ(back.m_imeSupportedLanguages, -2);
    EXPECT_EQ(back.m_imeType, 1);
    back.m_widget = nullptr;
}

TEST_F(TextBoxParamTest, KeyboardParametersReplaceTheBoxsWholeDroppingAFilter) {
    TextBox::ImeParam ime;
    ime.type = 1;
    ime.filter = &TextBox::NoSpaceFilter;
    box->SetImeParam(ime);
    param.m_imeType = 1;
    ASSERT_EQ(param.Set(), 0);  // equal but for the filter, which goes
    // ime still holds the filter from above, so a null afterwards shows that the box's own value
    // was read.
    box->GetImeParam(ime);
    EXPECT_EQ(ime.type, 1);
    EXPECT_EQ(ime.filter, nullptr);
    EXPECT_EQ(TextBox::NoSpaceFilter(u' '), 0);
    EXPECT_EQ(TextBox::NoSpaceFilter(u'a'), 1);
}

// A bar needs both the right type and a place below the box. One candidate fails on its place, one
// on its type, and in both cases Set still returns 0.
TEST_F(TextBoxParamTest, BarIdentifiersAttachOnlyScrollBarsInsideTheBox) {
    Widget* holder = new Widget(box);
    auto* inner = new ScrollBar(holder, nullptr);  // a descendant, one level down
    inner->m_name = IDParam("inner_bar");
    auto* plain = new Widget(box);
    plain->m_name = IDParam("plain");
    auto* outside = new ScrollBar(scene, nullptr);
    outside->m_name = IDParam("outside_bar");
    struct Row {
        const char* id;
        ScrollBar* attached;
    } const rows[] = {{"outside_bar", nullptr}, {"plain", nullptr}, {"inner_bar", inner}};
    // The matching bar comes last, so the two rows before it start from a box with no bar. One
    // identifier serves both directions, which attaches the same bar twice.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        param.m_hScrollBarIdParam = IDParam(row.id);
        param.m_vScrollBarIdParam = IDParam(row.id);
        ASSERT_EQ(param.Set(), 0);
        EXPECT_EQ(box->GetHScrollBar(), row.attached);
        EXPECT_EQ(box->GetVScrollBar(), row.attached);
    }
}

}  // namespace
}  // namespace quv_widget_test
