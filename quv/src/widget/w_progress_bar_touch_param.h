// The touch progress bar's sets ("progressbar_touch_base": slider mode and size, the slider
// label's widget, mode, place and margin, slider texture; "style_progressbar_touch": the
// progress bar style plus the slider's plane set) and its factory record.
#pragma once

#include <cstdint>

#include "math/vector.h"
#include "toplevel/factory_records.h"
#include "toplevel/idparam.h"
#include "widget/w_progress_bar_param.h"
#include "widget/w_progress_bar_style_param.h"

namespace quv::ui {

class ProgressBarTouchParam : public ProgressBarParam {
public:
    ProgressBarTouchParam();
    const char* GetParamName() const override { return m_param_name; }
    int32_t Create(int mode) override;
    // The progress bar set; then, on a touch progress bar only, its slider settings.
    int32_t Set() override;
    int32_t Get() override;
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    int32_t m_sliderMode = 0;
    math::v3 m_sliderSize{0, 0, 0};
    int32_t m_labelSliderMode = 0;
    int32_t m_labelSliderPosMode = 0;
    float m_labelSliderMargin = 5.0f;
    IDParam m_labelSliderWidget;
};

class ProgressBarTouchStyleParam : public ProgressBarStyleParam {
public:
    ProgressBarTouchStyleParam();
    const char* GetParamName() const override { return m_param_name; }
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    graph::PlaneObjParam m_planeObj;
};

extern FactoryFuncTable g_factoryProgressBarTouch;

}  // namespace quv::ui
