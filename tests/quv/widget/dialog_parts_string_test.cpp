// Dialog parts given text by number: the part widget's own answer, -1 without a widget.
#include <gtest/gtest.h>

#include "widget/w_dialog.h"

namespace quv_widget_test {
namespace {

using quv::IDParam;
using quv::ui::Dialog;
using quv::ui::Widget;

struct Label : Widget {
    explicit Label(Widget* parent) : Widget(parent, nullptr) {}
    int32_t SetString(const quv::wstring& s, int32_t obj) override {
        text = s;
        part = obj;
        return 0;
    }
    quv::wstring text;
    int32_t part = -1;
};

TEST(Dialog, SetPartsString) {
    Dialog dialog(nullptr);
    auto* label = new Label(&dialog);
    label->m_name = IDParam("title");
    auto* mute = new Widget(&dialog, nullptr);
    mute->m_name = IDParam("icon");
    const Dialog::PartsList parts[] = {
        {1, IDParam("title")}, {2, IDParam("icon")}, {3, IDParam("gone")}, {0, IDParam()}};
    dialog.SetPartsList(parts);
    EXPECT_EQ(dialog.SetPartsString(1, u"Hello"), 0);
    EXPECT_EQ(label->text, u"Hello");
    EXPECT_EQ(label->part, 0);
    EXPECT_EQ(dialog.SetPartsString(2, u"x"), -1);  // a widget that takes no text
    EXPECT_EQ(dialog.SetPartsString(3, u"x"), -1);  // an id no widget has
    EXPECT_EQ(dialog.SetPartsString(9, u"x"), -1);  // a number not in the table
}

}  // namespace
}  // namespace quv_widget_test
