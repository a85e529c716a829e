// The scroll bars' widget sets and factory records.
#include "widget/w_scroll_bar_param.h"

#include <new>

#include "versatileparam/resource_param.h"
#include "versatileparam/visual_param.h"
#include "widget/factory.h"
#include "widget/w_bar_style_param.h"
#include "widget/w_button_param.h"
#include "widget/w_scroll_bar2d.h"
#include "widget/w_scroll_bar_touch.h"

namespace quv::ui {

// Carries scroll bar settings between resource data and live widgets, and ties each bar's type
// name to the functions that build its widget, parameter set, layout, style and handler. Create
// registers the members by address, Set pushes them into the widget and Get reads them back. Each
// override runs its base class first and returns at once on a negative result, so derived settings
// are handled after the common ones have succeeded.
const char ScrollBar2dParam::m_param_name[] = "scrollbar2d_base";
const char ScrollBarParam::m_param_name[] = "scrollbar_base";
const char ScrollBarTouchParam::m_param_name[] = "scrollbar_touch_base";

ScrollBar2dParam::ScrollBar2dParam() {
    // The touch and one-axis sets inherit this row through their base class. It also fits the
    // two-axis bar because OBJ_SLIDER is 1 in both widget classes; the two values must stay equal.
    AddParamRow(m_textureList, "texture_slider", ScrollBar::OBJ_SLIDER);
}

int32_t ScrollBarParam::Create(int mode) {
    if (int32_t result = WidgetParam::Create(mode); result < 0) return result;
    // Either target may be null, so each is tested and filled separately. A new setting has to be
    // added to both blocks to appear in both.
    if (m_serial != nullptr) {
        m_serial->AddParam("scroll_type", &m_type, ResourceParam::SEMANTIC_INT);
        m_serial->AddParam("slider_size", &m_sliderSize, ResourceParam::SEMANTIC_VEC3);
    }
    if (m_visual != nullptr) {
        m_visual->AddParam("scroll_type", &m_type, 0, 1, 0);
        m_visual->AddParam("slider_size", &m_sliderSize, math::v3(0, 0, 0),
                           math::v3(1000, 1000, 1000), 0);
    }
    return 0;
}

int32_t ScrollBarParam::Set() {
    if (int32_t result = WidgetParam::Set(); result < 0) return result;
    // A resource may name this set for any widget; the rest is a scroll bar's.
    if (!m_widget->IsInherit(ScrollBar::TypeName())) return 0;
    // The cast relies on the check above. IsInherit compares pointers, not text, so it needs the
    // result of TypeName() rather than an equal literal. A touch bar passes because its check
    // chains to ScrollBar; a two-axis bar does not, as its check goes straight to Widget.
    auto* bar = static_cast<ScrollBar*>(m_widget);
    bar->SetScrollType(static_cast<ScrollBar::ScrollType>(m_type));
    bar->SetSliderSize(math::v4(0, 0, 0, 0).xyz(m_sliderSize));
    return 0;
}

int32_t ScrollBarParam::Get() {
    if (int32_t result = WidgetParam::Get(); result < 0) return result;
    if (!m_widget->IsInherit(ScrollBar::TypeName())) return 0;
    const auto* bar = static_cast<const ScrollBar*>(m_widget);
    m_type = bar->GetScrollType();
    m_sliderSize = bar->GetSliderSize().xyz();
    return 0;
}

int32_t ScrollBarTouchParam::Create(int mode) {
    if (int32_t result = ScrollBarParam::Create(mode); result < 0) return result;
    if (m_serial != nullptr)
        m_serial->AddParam("page_scroll", &m_pageScrollMode, ResourceParam::SEMANTIC_INT);
    // The bounds 0 and 2 match PAGE_SCROLL_MODE_OFF and PAGE_SCROLL_MODE_MANUAL, so a new mode
    // needs a new upper bound here and in SetPageScrollMode.
    if (m_visual != nullptr) m_visual->AddParam("page_scroll", &m_pageScrollMode, 0, 2, 0);
    return 0;
}

int32_t ScrollBarTouchParam::Set() {
    if (int32_t result = ScrollBarParam::Set(); result < 0) return result;
    // Tested again because the base Set also returns 0 for a plain scroll bar or an unrelated
    // widget. A mode outside 0 to 2 is refused by the setter, which leaves the widget's mode as it
    // was.
    if (m_widget->IsInherit(ScrollBarTouch::TypeName()))
        static_cast<ScrollBarTouch*>(m_widget)->SetPageScrollMode(
            static_cast<ScrollBarTouch::PageScrollMode>(m_pageScrollMode));
    return 0;
}

int32_t ScrollBarTouchParam::Get() {
    if (int32_t result = ScrollBarParam::Get(); result < 0) return result;
    if (m_widget->IsInherit(ScrollBarTouch::TypeName()))
        m_pageScrollMode = static_cast<const ScrollBarTouch*>(m_widget)->GetPageScrollMode();
    return 0;
}

namespace {
WidgetParam* FactoryScrollBarParam() {
    return new (std::nothrow) ScrollBarParam();
}
WidgetParam* FactoryScrollBarTouchParam() {
    return new (std::nothrow) ScrollBarTouchParam();
}
WidgetParam* FactoryScrollBar2dParam() {
    return new (std::nothrow) ScrollBar2dParam();
}
WidgetStyleParam* FactoryScrollBarStyle() {
    return new (std::nothrow) ScrollBarStyleParam();
}
WidgetStyleParam* FactoryScrollBar2dStyle() {
    return new (std::nothrow) ScrollBar2dStyleParam();
}
}  // namespace

FactoryFuncTable g_factoryScrollBar = {ScrollBar::TypeName(), FactoryScrollBar,
                                       FactoryScrollBarParam, FactoryWidgetLayout,
                                       FactoryScrollBarStyle, FactoryWidgetHandler};
// Shares the style factory with the plain scroll bar; the widget and parameter factories are its
// own.
FactoryFuncTable g_factoryScrollBarTouch = {ScrollBarTouch::TypeName(), FactoryScrollBarTouch,
                                            FactoryScrollBarTouchParam, FactoryWidgetLayout,
                                            FactoryScrollBarStyle,      FactoryWidgetHandler};
FactoryFuncTable g_factoryScrollBar2d = {ScrollBar2d::TypeName(), FactoryScrollBar2d,
                                         FactoryScrollBar2dParam, FactoryWidgetLayout,
                                         FactoryScrollBar2dStyle, FactoryWidgetHandler};

}  // namespace quv::ui
