// The factory records of the plane button, the check box, the radio button and the radio box,
// with the sets only they use: the plane button's widget ("button_base") and handler
// ("handler_plane_button") sets and the radio box's widget set ("radio_box_base": "w_slider").
#pragma once

#include "toplevel/factory_records.h"
#include "toplevel/idparam.h"
#include "widget/w_button_param.h"

namespace quv::ui {

class PlaneButtonParam : public WidgetParam {
public:
    const char* GetParamName() const override { return m_param_name; }
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];
};

class PlaneButtonHandlerParam : public ButtonBaseHandlerParam {
public:
    const char* GetParamName() const override { return m_param_name; }
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];
};

class RadioBoxParam : public WidgetParam {
public:
    const char* GetParamName() const override { return m_param_name; }
    int32_t Create(int mode) override;
    // The widget set; then, on a radio box only, the slider named among its descendants.
    int32_t Set() override;
    int32_t Get() override;
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    IDParam m_slider;
};

extern FactoryFuncTable g_factoryPlaneButton;
extern FactoryFuncTable g_factoryCheckBox;
extern FactoryFuncTable g_factoryRadioButton;
extern FactoryFuncTable g_factoryRadioBox;

}  // namespace quv::ui
