// The plane button's, check box's, radio button's and radio box's sets and records.
#include "widget/w_state_button_records.h"

#include <new>

#include "versatileparam/resource_param.h"
#include "widget/factory.h"
#include "widget/w_check_box.h"
#include "widget/w_frame_strip_style_param.h"
#include "widget/w_plane_button.h"
#include "widget/w_radio_box.h"
#include "widget/w_radio_button.h"

namespace quv::ui {

const char PlaneButtonParam::m_param_name[] = "button_base";
const char PlaneButtonHandlerParam::m_param_name[] = "handler_plane_button";
const char RadioBoxParam::m_param_name[] = "radio_box_base";

int32_t RadioBoxParam::Create(int mode) {
    if (int32_t result = WidgetParam::Create(mode); result < 0) return result;
    if (m_serial != nullptr)
        m_serial->AddParam("w_slider", &m_slider, ResourceParam::SEMANTIC_WIDGETREF);
    return 0;
}

int32_t RadioBoxParam::Set() {
    if (int32_t result = WidgetParam::Set(); result < 0) return result;
    if (!m_widget->IsInherit(RadioBox::TypeName()) || m_slider.GetIDHash() == 0) return 0;
    if (Widget* slider = m_widget->FindChild(m_slider, Widget::FIND_RECURSIVE))
        static_cast<RadioBox*>(m_widget)->SetSlider(slider);
    return 0;
}

int32_t RadioBoxParam::Get() {
    if (int32_t result = WidgetParam::Get(); result < 0) return result;
    if (!m_widget->IsInherit(RadioBox::TypeName())) return 0;
    if (Widget* slider = static_cast<RadioBox*>(m_widget)->GetSlider()) m_slider = slider->m_name;
    return 0;
}

namespace {
WidgetParam* FactoryPlaneButtonParam() {
    return new (std::nothrow) PlaneButtonParam();
}
WidgetStyleParam* FactoryPlaneButtonStyle() {
    return new (std::nothrow) PlaneButtonStyleParam();
}
WidgetHandlerParam* FactoryPlaneButtonHandler() {
    return new (std::nothrow) PlaneButtonHandlerParam();
}
WidgetStyleParam* FactoryStateButtonStyle() {
    return new (std::nothrow) StateButtonBaseStyleParam();
}
WidgetParam* FactoryRadioBoxParam() {
    return new (std::nothrow) RadioBoxParam();
}
}  // namespace

FactoryFuncTable g_factoryPlaneButton = {PlaneButton::TypeName(), FactoryPlaneButton,
                                         FactoryPlaneButtonParam, FactoryWidgetLayout,
                                         FactoryPlaneButtonStyle, FactoryPlaneButtonHandler};
FactoryFuncTable g_factoryCheckBox = {CheckBox::TypeName(),    FactoryCheckBox,
                                      FactoryWidgetParam,      FactoryWidgetLayout,
                                      FactoryStateButtonStyle, FactoryWidgetHandler};
FactoryFuncTable g_factoryRadioButton = {RadioButton::TypeName(), FactoryRadioButton,
                                         FactoryWidgetParam,      FactoryWidgetLayout,
                                         FactoryStateButtonStyle, FactoryWidgetHandler};
FactoryFuncTable g_factoryRadioBox = {RadioBox::TypeName(), FactoryRadioBox,
                                      FactoryRadioBoxParam, FactoryWidgetLayout,
                                      FactoryWidgetStyle,   FactoryWidgetHandler};

}  // namespace quv::ui
