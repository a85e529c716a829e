// The bar style sets and the scroll bars' widget sets: each gives its values to a bar of its
// class, reads them back, and gives a widget of another class only the widget part.
#include <gtest/gtest.h>

#include <memory>

#include "widget/w_bar_style_param.h"
#include "widget/w_image_slide_bar.h"
#include "widget/w_plane.h"
#include "widget/w_scroll_bar.h"
#include "widget/w_scroll_bar2d.h"
#include "widget/w_scroll_bar_param.h"
#include "widget/w_scroll_bar_touch.h"
#include "widget/w_slide_bar.h"
#include "widget/w_slide_bar_param.h"

namespace quv_widget_test {
namespace {

using quv::ui::BarAnimStyleParam;
using quv::ui::Widget;

// Carries one animation time and function through a bar: SetEach copies them from the first set
// into the bar, and GetEach fills a second, fresh set from it. Comparing the second set shows that
// the values really passed through the bar.
template <class BarT, class StyleT>
struct Case {
    // The googletest ASSERT macros return from the function they stand in, which must therefore
    // return void, so the time read back leaves through time_out. A failed ASSERT ends this
    // function only, and the calling test goes on.
    static void Run(float* time_out) {
        StyleT style;
        style.m_animTime = 321.0f;
        style.m_animFunc = 7;
        BarT bar(nullptr, nullptr);
        ASSERT_EQ(style.SetEach(&bar), 0);
        StyleT read;
        ASSERT_EQ(read.GetEach(&bar), 0);
        *time_out = read.m_animTime;
        EXPECT_EQ(read.m_animFunc, 7);
        // Another widget class: the bar values stay in the set, nothing else is touched.
        quv::ui::Plane plane(nullptr, nullptr);
        // A widget of the wrong class is no error: both calls return 0. read still holds the 321
        // it took from the bar, so finding 321 after GetEach shows that the plane overwrote
        // nothing. A null widget does count as an error and gives a negative result.
        EXPECT_EQ(style.SetEach(&plane), 0);
        EXPECT_EQ(read.GetEach(&plane), 0);
        EXPECT_EQ(read.m_animTime, 321.0f);
        EXPECT_LT(style.SetEach(nullptr), 0);
    }
};

TEST(BarStyleParam, EachSetAppliesItsValuesOnlyToItsOwnClass) {
    float time = 0;
    Case<quv::ui::SlideBar, quv::ui::SlideBarStyleParam>::Run(&time);
    EXPECT_EQ(time, 321.0f);
    Case<quv::ui::ImageSlideBar, quv::ui::ImageSlideBarStyleParam>::Run(&time);
    EXPECT_EQ(time, 321.0f);
    Case<quv::ui::ScrollBar, quv::ui::ScrollBarStyleParam>::Run(&time);
    EXPECT_EQ(time, 321.0f);
    Case<quv::ui::ScrollBar2d, quv::ui::ScrollBar2dStyleParam>::Run(&time);
    EXPECT_EQ(time, 321.0f);
}

TEST(BarStyleParam, ScrollBarStyleGivesTheMinimumSliderLength) {
    quv::ui::ScrollBarStyleParam style;
    style.m_fMinSize = 40;
    quv::ui::ScrollBar bar(nullptr, nullptr);
    style.SetEach(&bar);
    EXPECT_EQ(bar.GetSliderMinSize(), 40.0f);
    EXPECT_STREQ(style.GetParamName(), "style_scrollbar");
    // The two counts pin how many child entries each set registers: 2 for the scroll bar, 3 for
    // the slide bar. Adding or removing an entry in either set means changing the number here.
    EXPECT_EQ(style.m_children.size(), 2u);
    EXPECT_EQ(quv::ui::SlideBarStyleParam().m_children.size(), 3u);
}

}  // namespace
}  // namespace quv_widget_test

namespace quv_widget_test {
namespace {

// Attach chooses the widget, Set writes the values to it and Get reads them back, so Attach has to
// come before the other two.
TEST(ScrollBarParam, TypeSliderSizeAndPageScrollReachOnlyScrollBars) {
    quv::ui::ScrollBarTouchParam param;
    param.m_type = quv::ui::ScrollBar::SCROLL_TYPE_HORIZONTAL;
    param.m_sliderSize = quv::math::v3(0, 6, 0);
    param.m_pageScrollMode = quv::ui::ScrollBarTouch::PAGE_SCROLL_MODE_MANUAL;
    quv::ui::ScrollBarTouch bar(nullptr, nullptr);
    ASSERT_EQ(param.Attach(&bar), 0);
    ASSERT_EQ(param.Set(), 0);
    EXPECT_EQ(bar.GetScrollType(), quv::ui::ScrollBar::SCROLL_TYPE_HORIZONTAL);
    EXPECT_EQ(bar.GetSliderSize().at(1), 6.0f);
    EXPECT_EQ(bar.GetPageScrollMode(), quv::ui::ScrollBarTouch::PAGE_SCROLL_MODE_MANUAL);
    quv::ui::ScrollBarTouchParam read;
    read.Attach(&bar);
    ASSERT_EQ(read.Get(), 0);
    EXPECT_EQ(read.m_pageScrollMode, quv::ui::ScrollBarTouch::PAGE_SCROLL_MODE_MANUAL);
    EXPECT_STREQ(read.m_textureList.back().m_name, "texture_slider");
    // Locals are destroyed in reverse order, so bar goes before param. Detaching first keeps param
    // from holding a pointer to a bar that no longer exists.
    param.Attach(nullptr);
    read.Attach(nullptr);

    quv::ui::ScrollBarParam other_class;
    quv::ui::Plane plane(nullptr, nullptr);
    // The scroll bar set accepts a plane: Set and Get both return 0 instead of failing on the
    // class.
    other_class.Attach(&plane);
    EXPECT_EQ(other_class.Set(), 0);
    EXPECT_EQ(other_class.Get(), 0);
    other_class.Attach(nullptr);
    EXPECT_STREQ(quv::ui::g_factoryScrollBarTouch.m_name, "scrollbar_touch");
    EXPECT_STREQ(quv::ui::g_factoryScrollBar2d.m_name, "scrollbar2d");
}

}  // namespace
}  // namespace quv_widget_test

namespace quv_widget_test {
namespace {

// The slider size is read back through GetObjSize, which fills its first argument for the part
// named by the second, and the label margin through a second set.
TEST(SlideBarParam, ModesSizesAndLabelSettingsReachOnlySlideBars) {
    quv::ui::SlideBarParam param;
    param.m_touchMode = quv::ui::SlideBar::TOUCH_MODE_SLIDER;
    param.m_sliderSize = quv::math::v3(20, 20, 0);
    param.m_labelMargin[quv::ui::SlideBar::LABEL_MAX] = 9;
    quv::ui::SlideBar bar(nullptr, nullptr);
    param.Attach(&bar);
    ASSERT_EQ(param.Set(), 0);
    EXPECT_EQ(bar.GetTouchMode(), quv::ui::SlideBar::TOUCH_MODE_SLIDER);
    quv::math::v4 size;
    ASSERT_EQ(bar.GetObjSize(size, quv::ui::SlideBar::OBJ_SLIDER), 0);
    EXPECT_EQ(size.at(0), 20.0f);
    quv::ui::SlideBarParam read;
    read.Attach(&bar);
    ASSERT_EQ(read.Get(), 0);
    EXPECT_EQ(read.m_labelMargin[quv::ui::SlideBar::LABEL_MAX], 9.0f);
    EXPECT_EQ(read.m_textureList.size(), 2u);
    param.Attach(nullptr);
    read.Attach(nullptr);

    quv::ui::ImageSlideBarParam image;
    image.m_baseMode = quv::ui::ImageSlideBar::BASE_MODE_ZERO_BASED;
    quv::ui::ImageSlideBar image_bar(nullptr, nullptr);
    image.Attach(&image_bar);
    ASSERT_EQ(image.Set(), 0);
    EXPECT_EQ(image_bar.GetBaseMode(), quv::ui::ImageSlideBar::BASE_MODE_ZERO_BASED);
    quv::ui::Plane plane(nullptr, nullptr);
    // The same set moves from the image bar straight to a plane without being detached in between,
    // and Set still succeeds. The final Attach with null is needed because image outlives both
    // widgets.
    image.Attach(&plane);
    EXPECT_EQ(image.Set(), 0);
    image.Attach(nullptr);
    EXPECT_STREQ(quv::ui::g_factorySlideBar.m_name, "slidebar");
    EXPECT_STREQ(quv::ui::g_factoryImageSlideBar.m_name, "image_slidebar");
}

}  // namespace
}  // namespace quv_widget_test
