// The image slide bar: the step under the finger in both bases (the ceiling table), the touch
// area of the zero base, texture regions per mode, keys at the lower end and the animated
// texture region.
#include <gtest/gtest.h>

#include "button_fixture.h"
#include "graphics/drawobj/plane_obj.h"
#include "widget/core/environment_records.h"
#include "widget/w_image_slide_bar.h"

namespace quv_widget_test {
namespace {

using quv::graph::PlaneObj;
using quv::math::v4;
using quv::ui::Event;
using quv::ui::ImageSlideBar;
using quv::ui::Widget;
namespace ui = quv::ui;

class ImageSlideBarTest : public ButtonFixture {
protected:
    void SetUp() override {
        // The base fixture goes first, because the bar is created in its scene.
        ButtonFixture::SetUp();
        bar = new ImageSlideBar(scene, nullptr);
        bar->SetSize(v4(100, 20, 0, 0));
        // The two codes bound a range: the press test also finds DRAG_BEGIN in the log.
        Listen(bar, ImageSlideBar::CB_IMAGE_SLIDEBAR_CHANGED,
               ImageSlideBar::CB_IMAGE_SLIDEBAR_DRAG_END);
    }
    // Plays one touch event on the bar without the event queue. The event carries only the slot,
    // so the finger's position has to be in that slot's hit record before the handler runs.
    // Callbacks are run before returning, so a test can read the log at once; the result tells
    // whether the bar consumed the event.
    bool Touch(uint32_t type, float x, uint32_t slot = 0) {
        ui::HitInfo* info = env->GetHitInfo(static_cast<int>(slot));
        info->m_widget = bar;
        info->m_pos_local = v4(x, 0, 0, 1);
        Event e(type, bar, Event::ROUTE_FORWARD, slot, 0, 0, 0, 0);
        bar->HandleTouchEvent(&e);
        RunCallbacks();
        return e.IsConsume();
    }
    v4 Region(int obj) { return static_cast<PlaneObj*>(bar->GetDrawObj(obj))->GetTexRegion(); }
    ImageSlideBar* bar = nullptr;
};

// Five steps on a 100 wide bar are 20 each, and local x starts at -50. A finger at -25 is 25 from
// the left end, and 25 / 20 = 1.25 rounds up to 2. At -50 the ceiling is 0, which the one base
// raises to 1. The zero base accepts -55 as step 0, and 1e30 must end at 5 although its raw step
// would not fit an int32_t.
TEST_F(ImageSlideBarTest, TheStepUnderTheFingerInBothBases) {
    struct Row {
        ImageSlideBar::BaseMode base;
        float x;
        int32_t value;
    } rows[] = {
        {ImageSlideBar::BASE_MODE_ONE_BASED, -25, 2},
        {ImageSlideBar::BASE_MODE_ONE_BASED, 0, 3},
        {ImageSlideBar::BASE_MODE_ONE_BASED, -50, 1},
        {ImageSlideBar::BASE_MODE_ONE_BASED, 50, 5},
        {ImageSlideBar::BASE_MODE_ZERO_BASED, -55, 0},
        {ImageSlideBar::BASE_MODE_ZERO_BASED, -25, 2},
        {ImageSlideBar::BASE_MODE_ZERO_BASED, 1e30f, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x);
        ASSERT_EQ(bar->SetBaseMode(row.base), 0);
        EXPECT_TRUE(Touch(ui::EV_TOUCH_PRESS, row.x));
        // Ends the touch, so that the next row's press starts a new one.
        Touch(ui::EV_TOUCH_RELEASE, row.x);
        EXPECT_EQ(bar->GetValue(), row.value);
    }
    // These checks rely on the last row having left the bar in the zero base. A box 110 wide
    // centred at -5 spans -60 to 50: 10 extra on the left, where 0 can be touched.
    EXPECT_FLOAT_EQ(bar->m_hit_box_size.at(0), 1.1f);  // zero base: 110 of 100 wide
    EXPECT_FLOAT_EQ(bar->m_hit_box_offs.at(0), -5.0f);
}

TEST_F(ImageSlideBarTest, PressesRaiseBeginBeforeChangesAndOtherFingersAreIgnored) {
    EXPECT_TRUE(Touch(ui::EV_TOUCH_RELEASE, 0));  // no touch in progress: consumed, silent
    Touch(ui::EV_TOUCH_PRESS, 0);
    // 55 / 20 = 2.75 still rounds up to 3, so no second change is logged.
    Touch(ui::EV_TOUCH_MOVE, 5);  // same step
    EXPECT_FALSE(Touch(ui::EV_TOUCH_PRESS, 40, 1));
    Touch(ui::EV_TOUCH_ABORT, 5);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].code, ImageSlideBar::CB_IMAGE_SLIDEBAR_DRAG_BEGIN);
    EXPECT_EQ(log[1].code, ImageSlideBar::CB_IMAGE_SLIDEBAR_CHANGED);
    EXPECT_EQ(log[2].code, ImageSlideBar::CB_IMAGE_SLIDEBAR_DRAG_END);
    // An abort also closes the drag, with 1 as the callback's first value.
    EXPECT_EQ(log[2].d[0], 1);
}

TEST_F(ImageSlideBarTest, TextureRegionsPerModeAndTheAnimatedBar) {
    bar->SetValue(3, false);
    // By default the bar shows the filled share of its texture, 3 / 5. In step mode the region
    // counts steps instead, so the base spans 5 and the bar 3.
    EXPECT_NEAR(Region(ImageSlideBar::OBJ_BAR).at(2), 0.6f, 1e-6f);
    ASSERT_EQ(bar->SetTextureMode(ImageSlideBar::TEXTURE_MODE_STEP), 0);
    EXPECT_TRUE(Region(ImageSlideBar::OBJ_BASE) == v4(0, 0, 5, 1));
    EXPECT_TRUE(Region(ImageSlideBar::OBJ_BAR) == v4(0, 0, 3, 1));
    bar->SetValue(4, true);
    // Four frames fall inside the animation and eight more finish it, so the region passes between
    // 3 and 4 before it settles.
    for (int i = 0; i < 4; ++i) RunFrame();
    const float midway = Region(ImageSlideBar::OBJ_BAR).at(2);
    EXPECT_GT(midway, 3.0f);
    EXPECT_LT(midway, 4.0f);
    for (int i = 0; i < 8; ++i) RunFrame();
    EXPECT_FLOAT_EQ(Region(ImageSlideBar::OBJ_BAR).at(2), 4.0f);
    EXPECT_EQ(bar->SetMaxValue(0), ImageSlideBar::kInvalidArg);
    EXPECT_EQ(bar->SetBarAnim(NAN, 0), ImageSlideBar::kInvalidArg);
}

TEST_F(ImageSlideBarTest, KeysStopAtTheSmallestValueOfTheBase) {
    auto key = [&](uint32_t type, uint32_t k) {
        Event e(type, bar, Event::ROUTE_FORWARD, k, 0, 0, 0, 0);
        bar->HandleKeycodeEvent(&e);
        return e.IsConsume();
    };
    // At the smallest value a fresh press is left unconsumed, while a repeat from a held key is
    // consumed. Neither lowers the value.
    EXPECT_FALSE(key(ui::EV_KEYCODE_PRESS, ui::EV_KEYCODE_LEFT));
    EXPECT_TRUE(key(ui::EV_KEYCODE_REPEAT, ui::EV_KEYCODE_LEFT));
    EXPECT_EQ(bar->GetValue(), 1);
    bar->SetBaseMode(ImageSlideBar::BASE_MODE_ZERO_BASED);
    EXPECT_TRUE(key(ui::EV_KEYCODE_PRESS, ui::EV_KEYCODE_LEFT));
    EXPECT_EQ(bar->GetValue(), 0);
    // 0 is not a value of the one base, so the switch itself raises it to 1.
    bar->SetBaseMode(ImageSlideBar::BASE_MODE_ONE_BASED);
    EXPECT_EQ(bar->GetValue(), 1);
}

}  // namespace
}  // namespace quv_widget_test
