// The progress bar's style set ("style_progressbar"): seven plane-object sets (base, fore and
// back bars, signal, glow, both shadows), bar growth and signal timing, shadow offset and
// margin; a glow and shadows show only when their sets carry an identifier.
#pragma once

#include <cstdint>

#include "math/vector.h"
#include "versatileparam/planeobj_param.h"
#include "versatileparam/widget_style_param.h"

namespace quv::ui {

class ProgressBarStyleParam : public WidgetStyleParam {
public:
    ProgressBarStyleParam();
    const char* GetParamName() const override { return m_param_name; }
    int32_t Create(int mode) override;
    // The widget style; then, on a progress bar only, its timing, shadows and glow.
    int32_t SetEach(Widget* widget) override;
    int32_t GetEach(Widget* widget) override;
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    float m_animTime = 150.0f;
    int32_t m_animFunc = 0;
    float m_signalAnimTime = 300.0f;
    math::v2 m_shadowOffset{0, 0};
    math::v2 m_shadowMargin{0, 0};
    graph::PlaneObjParam m_planeObj[4];
    graph::PlaneObjParam m_glowObj;
    graph::PlaneObjParam m_shadowObj[2];
};

}  // namespace quv::ui
