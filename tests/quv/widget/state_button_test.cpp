// Check box, radio button and radio box: value-changed order and values, the frame strip,
// exclusivity at equal depth, the slider's placement and glide, the tracked button's end.
#include <gtest/gtest.h>

#include "button_fixture.h"
#include "graphics/drawobj/plane_obj.h"
#include "widget/w_check_box.h"
#include "widget/w_radio_box.h"
#include "widget/w_radio_button.h"
#include "widget/w_state_button_records.h"

namespace quv_widget_test {
namespace {

using quv::graph::PlaneObj;
using quv::math::v4;
using quv::ui::ButtonBase;
using quv::ui::CheckBox;
using quv::ui::RadioBox;
using quv::ui::RadioButton;
using quv::ui::StateButtonBase;
using quv::ui::Widget;
namespace ui = quv::ui;

// Both ids double as the codes passed to Listen below, so a log entry's code can be compared with
// these constants directly.
constexpr int32_t kDecide = ButtonBase::CB_BTN_DECIDE;
constexpr int32_t kChanged = StateButtonBase::CB_STBTN_VALUE_CHANGED;

// The shown frame can only be read from the texture rectangle: x, y, width and height as fractions
// of the strip. The cast is unchecked, so the button's image object has to be a PlaneObj.
v4 Region(StateButtonBase& b) {
    return static_cast<PlaneObj*>(b.GetDrawObj(StateButtonBase::OBJ_IMAGE))->GetTexRegion();
}

class StateButtonTest : public ButtonFixture {
protected:
    void Decide(ButtonBase* b) { SendGesture(b, ui::EV_GESTURE_TAP); }
    // Both events go into the same log, which is what lets a test check their order and not just
    // their number.
    void Watch(Widget* w) {
        Listen(w, kDecide, kDecide);
        Listen(w, kChanged, kChanged);
    }
};

// Two decides give four log entries. In a kChanged entry the first value is the new state and the
// second the old one: 1, 0 when the box becomes checked and 0, 1 when it is cleared.
TEST_F(StateButtonTest, CheckBoxTogglesOnEveryDecideAfterTheDecideCallback) {
    CheckBox* box = MakeReady<CheckBox>();
    Watch(box);
    Decide(box);
    EXPECT_TRUE(box->IsChecked());
    Decide(box);
    EXPECT_FALSE(box->IsChecked());
    ASSERT_EQ(log.size(), 4u);
    const struct {
        int32_t code, d0, d1;
    } want[] = {{kDecide, 0, 0}, {kChanged, 1, 0}, {kDecide, 0, 0}, {kChanged, 0, 1}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log[i].code, want[i].code);
        EXPECT_EQ(log[i].d[0], want[i].d0);
        EXPECT_EQ(log[i].d[1], want[i].d1);
    }
}

// A decide can set a radio button but not clear it, so the second one raises kDecide alone and the
// state stays checked.
TEST_F(StateButtonTest, RadioButtonDecidedTwiceChangesOnce) {
    RadioButton* radio = MakeReady<RadioButton>();
    Watch(radio);
    Decide(radio);
    Decide(radio);
    EXPECT_EQ(Codes(), (std::vector<int32_t>{kDecide, kChanged, kDecide}));
    EXPECT_TRUE(radio->IsChecked());
}

// Time 0 jumps to the last frame. A positive time is the length of the run: 50 at 16.67 a tick is
// 3 ticks. With a negative time the frame time sets the pace: 4 frames take 4 ticks, and a frame
// time of 0 ends the run at once.
TEST_F(StateButtonTest, CheckTimesSelectTheStripRun) {
    struct Row {
        float time, frame_time;
        int ticks_to_end;  // 0: the last frame shows at once
    } rows[] = {{0, 16.666666f, 0}, {-5, 16.666666f, 4}, {-5, 0, 0}, {50, 16.666666f, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.time);
        // The box has no parent here, so the test drives its animation by calling UpdateAnim
        // itself.
        CheckBox b(nullptr, nullptr);
        b.SetFrameNum(4);
        b.SetFrameTime(row.frame_time);
        b.SetCheck(true, row.time);
        // The frames are stacked vertically. With 4 of them each is 0.25 high, and the last starts
        // at 3 * 0.25 = 0.75.
        const v4 last(0, 0.75f, 1, 0.25f);
        if (row.ticks_to_end == 0) {
            EXPECT_TRUE(Region(b) == last);
            continue;
        }
        // Stops one tick short of the end, where the last frame must not show yet. The two updates
        // after the check leave one tick of slack: for 50 that is 2 updates, then 4 in all.
        for (int i = 1; i < row.ticks_to_end; ++i) b.UpdateAnim();
        EXPECT_FALSE(Region(b) == last);
        b.UpdateAnim();
        b.UpdateAnim();
        EXPECT_TRUE(Region(b) == last);
    }
}

// A count of 1 is raised to 2, one frame for each state, so the unchecked image is the upper half
// of the strip.
TEST_F(StateButtonTest, FrameCountIsAtLeastTwoAndAnEqualCheckDoesNothing) {
    CheckBox b(scene, nullptr);
    b.SetFrameNum(1);
    EXPECT_EQ(b.GetFrameNum(), 2);
    EXPECT_TRUE(Region(b) == v4(0, 0, 1, 0.5f));
    Watch(&b);
    b.SetCheck(false, 0);
    // Callbacks are delivered later, so they have to be run before an empty log proves that
    // nothing was raised.
    RunCallbacks();
    EXPECT_TRUE(log.empty());
}

// Two buttons are direct children of the box and the third hangs one level lower under a plain
// widget. Their positions and the common 60 x 30 size are the values the slider is later compared
// with.
class RadioBoxTest : public StateButtonTest {
protected:
    void SetUp() override {
        StateButtonTest::SetUp();
        box = new RadioBox(scene, nullptr);
        a = Place(MakeReady<RadioButton>(box), v4(-100, 0, 0, 1));
        b = Place(MakeReady<RadioButton>(box), v4(100, 50, 0, 1));
        Widget* row = new Widget(box);
        deep = Place(MakeReady<RadioButton>(row), v4(0, -100, 0, 1));
    }
    RadioButton* Place(RadioButton* r, v4 pos) {
        r->SetPos(pos);
        r->SetSize(v4(60, 30, 0, 0));
        return r;
    }
    RadioBox* box = nullptr;
    RadioButton *a = nullptr, *b = nullptr, *deep = nullptr;
};

// The button that was checked reports first and the one it displaced second. GetChecked then names
// the button checked last, although the deeper one is still checked too.
TEST_F(RadioBoxTest, CheckingOneUnchecksTheOthersOfItsDepthOnly) {
    a->Check();
    deep->Check();
    // Listening starts only after the first two checks, so the log holds nothing but what b's
    // check causes.
    Watch(a);
    Watch(b);
    b->Check();
    RunCallbacks();
    EXPECT_FALSE(a->IsChecked());
    EXPECT_TRUE(b->IsChecked());
    EXPECT_TRUE(deep->IsChecked());  // one level deeper
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].d[0], 1);  // B first, then A's uncheck
    EXPECT_EQ(log[1].d[0], 0);
    EXPECT_EQ(box->GetChecked(), b);
}

// The first check puts the slider straight onto the button, with its size, and only its alpha
// takes time. A later check moves it gradually while it stays opaque.
TEST_F(RadioBoxTest, SliderAppearsInPlaceThenGlides) {
    Widget* slider = new Widget(scene);
    box->SetSlider(slider);
    box->SetSlider(nullptr);  // changes nothing
    EXPECT_EQ(box->GetSlider(), slider);
    EXPECT_EQ(slider->m_meta_alpha, 0.0f);
    RunFrame();
    a->Check();
    // No frame has run since the check, so the position and size must have been set by the check
    // itself.
    EXPECT_TRUE(slider->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0)).at(0) == -100.0f);
    EXPECT_TRUE(slider->GetSize(Widget::GET_CURRENT) == v4(60, 30, 0, 0));
    for (int i = 0; i < 7; ++i) RunFrame();
    EXPECT_FLOAT_EQ(slider->m_meta_alpha, 1.0f);
    b->Check();
    RunFrame();
    RunFrame();
    RunFrame();
    const float x = slider->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0)).at(0);
    // Three frames into the move the slider must be strictly between the two buttons, which rules
    // out both a jump and a slider that stands still.
    EXPECT_GT(x, -100.0f);
    EXPECT_LT(x, 100.0f);
    for (int i = 0; i < 5; ++i) RunFrame();  // 100 ms have passed
    const v4 pos = slider->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0));
    EXPECT_FLOAT_EQ(pos.at(0), 100.0f);
    EXPECT_FLOAT_EQ(pos.at(1), 50.0f);
    EXPECT_FLOAT_EQ(slider->m_meta_alpha, 1.0f);
    // Unchecking from code fades the slider out.
    b->Uncheck();
    // The box forgets the button at once; only the fade needs frames.
    EXPECT_EQ(box->GetChecked(), nullptr);
    for (int i = 0; i < 8; ++i) RunFrame();
    EXPECT_FLOAT_EQ(slider->m_meta_alpha, 0.0f);
}

// The fade after a destroyed button is read from m_show_alpha, whereas the one after Uncheck is
// read from m_meta_alpha.
TEST_F(RadioBoxTest, DestroyingTheTrackedButtonHidesTheSlider) {
    Widget* slider = new Widget(scene);
    box->SetSlider(slider);
    a->Check();
    a->DestroyWidget();
    EXPECT_EQ(box->GetChecked(), nullptr);
    for (int i = 0; i < 8; ++i) RunFrame();
    EXPECT_FLOAT_EQ(slider->m_show_alpha, 0.0f);
}

TEST_F(RadioBoxTest, ADeletedBoxLeavesNoCallbackInTheTrackedButton) {
    b->Check();
    // Moving b to the scene lets it outlive the box, while the box still has its delete callback
    // registered in b.
    b->SetParent_core(scene, nullptr);  // the box still tracks it
    delete box;
    box = nullptr;
    // The box's destructor has to take its callback back. One left in this list would run at b's
    // destruction with a pointer to freed memory.
    EXPECT_TRUE(b->m_list_delete_cb.empty());
    b->DestroyWidget();  // must not reach the freed box
}

// The last two checks pin the type chain: a radio button is a state button but not a check box, so
// code must not treat the two as one type.
TEST_F(RadioBoxTest, TheBoxPassesTouchesThrough) {
    EXPECT_EQ(box->m_hit_detect_mode, Widget::HIT_DETECT_PASSTHROUGH);
    EXPECT_EQ(box->m_hit_detect_b_mode, Widget::HIT_DETECT_PASSTHROUGH);
    EXPECT_TRUE(box->IsInherit(RadioBox::TypeName()));
    EXPECT_FALSE(a->IsInherit(CheckBox::TypeName()));
    EXPECT_TRUE(a->IsInherit(StateButtonBase::TypeName()));
}

}  // namespace
}  // namespace quv_widget_test

namespace quv_widget_test {
namespace {

// The parameter set names its slider by identifier, and Set looks that name up below the box. The
// slider is therefore made a child of the box here, unlike in the tests that call SetSlider
// directly.
TEST_F(RadioBoxTest, TheBoxSetFindsItsSliderAmongItsDescendants) {
    Widget* slider = new Widget(box);
    slider->m_name = quv::IDParam("radio_slider");
    quv::ui::RadioBoxParam param;
    param.m_slider = quv::IDParam("radio_slider");
    param.Attach(box);
    ASSERT_EQ(param.Set(), 0);
    EXPECT_EQ(box->GetSlider(), slider);
    // The set is a local object, so it lets go of the box before it is destroyed.
    param.Attach(nullptr);
    EXPECT_STREQ(quv::ui::g_factoryRadioBox.m_name, "radio_box");
    EXPECT_STREQ(quv::ui::g_factoryCheckBox.m_name, "check_box");
    EXPECT_STREQ(quv::ui::g_factoryPlaneButton.m_name, "plane_button");
    EXPECT_STREQ(quv::ui::PlaneButtonHandlerParam().GetParamName(), "handler_plane_button");
}

}  // namespace
}  // namespace quv_widget_test
