// The scroll bars' widget sets ("scrollbar_base", "scrollbar_touch_base", "scrollbar2d_base":
// the slider texture, the scroll type, the slider size, the page-scroll mode) and the three
// scroll bars' factory records.
#pragma once

#include <cstdint>

#include "math/vector.h"
#include "toplevel/factory_records.h"
#include "versatileparam/widget_param.h"

namespace quv::ui {

// The widget set plus the "texture_slider" row of the slider part.
class ScrollBar2dParam : public WidgetParam {
public:
    ScrollBar2dParam();
    const char* GetParamName() const override { return m_param_name; }
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];
};

class ScrollBarParam : public ScrollBar2dParam {
public:
    const char* GetParamName() const override { return m_param_name; }
    int32_t Create(int mode) override;
    // The widget set; then, on a scroll bar only, its type and slider size.
    int32_t Set() override;
    int32_t Get() override;
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    int32_t m_type = 0;
    math::v3 m_sliderSize{0, 0, 0};
};

class ScrollBarTouchParam : public ScrollBarParam {
public:
    const char* GetParamName() const override { return m_param_name; }
    int32_t Create(int mode) override;
    int32_t Set() override;
    int32_t Get() override;
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    int32_t m_pageScrollMode = 1;
};

extern FactoryFuncTable g_factoryScrollBar;
extern FactoryFuncTable g_factoryScrollBarTouch;
extern FactoryFuncTable g_factoryScrollBar2d;

}  // namespace quv::ui
