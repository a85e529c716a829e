// The parameter sets every scroll view reads from its resource element: the snap power and the
// scroll bars named by id ("scroll_view_base_base"), and the background plane's style
// ("style_scroll_view_base", a "bg_obj" plane set).
#pragma once

#include <cstdint>

#include "toplevel/idparam.h"
#include "versatileparam/planeobj_param.h"
#include "versatileparam/widget_param.h"
#include "versatileparam/widget_style_param.h"

namespace quv::ui {

class ScrollViewBaseParam : public WidgetParam {
public:
    const char* GetParamName() const override { return m_param_name; }
    int32_t Create(int mode) override;
    int32_t Set() override;
    int32_t Get() override;
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    float m_snap_power = 25.0f;
    IDParam m_sbar_v;
    IDParam m_sbar_h;
};

class ScrollViewBaseStyleParam : public WidgetStyleParam {
public:
    ScrollViewBaseStyleParam();
    const char* GetParamName() const override { return m_param_name; }
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    graph::PlaneObjParam m_bg_obj;
};

}  // namespace quv::ui
