// The button family's parameter sets and the push button's factory record.
#include "widget/w_button_param.h"

#include <new>

#include "versatileparam/resource_param.h"
#include "versatileparam/visual_param.h"
#include "widget/factory.h"
#include "widget/w_button.h"

namespace quv::ui {

// Describes buttons to the resource system: named parameter sets that are filled from data and
// then written to a widget or read back from it. The constructors lay out rows, child objects and
// handler keys, Create binds the style fields to their keys, and SetEach and GetEach carry the
// values to and from a live button. The factory record at the end ties these sets to the button's
// type name.
const char ButtonBaseStyleParam::m_param_name[] = "style_button_base";
const char ButtonBaseHandlerParam::m_param_name[] = "handler_button_base";
const char ButtonHandlerParam::m_param_name[] = "handler_button";
const char ButtonParam::m_param_name[] = "button_base";
const char ButtonStyleParam::m_param_name[] = "style_button";

const EventInfo ButtonBaseHandlerParam::c_eventList[4] = {
    {"on_press", ButtonBase::CB_BTN_PRESS},
    {"on_press_out", ButtonBase::CB_BTN_PRESS_OUT},
    {"on_long_press", ButtonBase::CB_BTN_LONG_PRESS},
    {"on_decide", ButtonBase::CB_BTN_DECIDE},
};

ButtonBaseHandlerParam::ButtonBaseHandlerParam() {
    // Each key starts with a null handler, in addition to what the base constructor has put in the
    // list.
    for (const EventInfo& event : c_eventList) m_handlerList.push_back(HandlerInfo{event, nullptr});
}

void AddParamRow(std::list<ParamInfo>& list, const char* name, int32_t obj) {
    ParamInfo row;
    row.m_name = name;
    row.m_obj = obj;
    list.push_back(row);
}

ButtonParam::ButtonParam() {
    AddParamRow(m_labelList, "label", Button::OBJ_LABEL);
}

ButtonStyleParam::ButtonStyleParam() {
    m_bg_obj.Init();
    m_label_obj.Init();
    // The name is the key of the child set, and the number is the draw part it belongs to.
    AddChild(&m_bg_obj, "bg_obj", Button::OBJ_BG);
    AddChild(&m_label_obj, "label_obj", Button::OBJ_LABEL);
}

int32_t ButtonStyleParam::Create(int mode) {
    if (int32_t result = WidgetStyleParam::Create(mode); result < 0) return result;
    const char* const margin_keys[4] = {"top_margin", "bottom_margin", "left_margin",
                                        "right_margin"};
    // Paired with margin_keys by index, so both arrays must keep the same order.
    float* const margins[4] = {&m_top_margin, &m_bottom_margin, &m_left_margin, &m_right_margin};
    // The two bindings are independent: either, both or neither may be present, and a field added
    // to one needs its twin in the other.
    if (m_visual != nullptr) {
        m_visual->AddParam("style_type", &m_style_type, 0, 1, 0);
        m_visual->AddParam("adjust_min_size", &m_min_size, math::v4(0, 0, 0, 0),
                           math::v4(1000, 1000, 1000, 1000), 0);
        for (int i = 0; i < 4; ++i) m_visual->AddParam(margin_keys[i], margins[i], 0.0f, 999.0f, 0);
    }
    if (m_serial != nullptr) {
        m_serial->AddParam("style_type", &m_style_type, ResourceParam::SEMANTIC_INT);
        m_serial->AddParam("adjust_min_size", &m_min_size, ResourceParam::SEMANTIC_VEC4);
        for (int i = 0; i < 4; ++i)
            m_serial->AddParam(margin_keys[i], margins[i], ResourceParam::SEMANTIC_FLOAT);
    }
    return 0;
}

void ButtonStyleParam::HideWithoutId(graph::DrawObjParam& set) {
    // Zero alpha hides the object. The set itself is changed, so the old alpha is lost.
    if (set.m_id.GetIDHash() == 0) set.m_color.set_at(3, 0.0f);
}

int32_t ButtonStyleParam::SetEach(Widget* widget) {
    // Done before the base step, which then already works with the zero alpha.
    HideWithoutId(m_bg_obj);
    HideWithoutId(m_label_obj);
    if (int32_t result = WidgetStyleParam::SetEach(widget); result < 0) return result;
    // A resource may give a button style to any widget; the fit variables are a button's.
    if (!widget || !widget->IsInherit(Button::TypeName())) return 0;
    auto* button = static_cast<Button*>(widget);
    button->SetStyleType(static_cast<Button::StyleType>(m_style_type));
    button->SetStyleVars(
        {m_min_size, m_top_margin, m_bottom_margin, m_left_margin, m_right_margin});
    return 0;
}

int32_t ButtonStyleParam::GetEach(Widget* widget) {
    if (int32_t result = WidgetStyleParam::GetEach(widget); result < 0) return result;
    // For another widget class the button fields keep their earlier values and the call still
    // succeeds.
    if (!widget || !widget->IsInherit(Button::TypeName())) return 0;
    const auto* button = static_cast<const Button*>(widget);
    const StyleVars& vars = button->GetStyleVars();
    m_style_type = button->GetStyleType();
    m_min_size = vars.min_size;
    m_top_margin = vars.top_margin;
    m_bottom_margin = vars.bottom_margin;
    m_left_margin = vars.left_margin;
    m_right_margin = vars.right_margin;
    return 0;
}

namespace {
WidgetParam* FactoryButtonParam() {
    // A failed allocation gives null instead of an exception, so the caller has to test the
    // result.
    return new (std::nothrow) ButtonParam();
}
WidgetStyleParam* FactoryButtonStyle() {
    return new (std::nothrow) ButtonStyleParam();
}
WidgetHandlerParam* FactoryButtonHandler() {
    return new (std::nothrow) ButtonHandlerParam();
}
}  // namespace

FactoryFuncTable g_factoryButton = {Button::TypeName(),  FactoryButton,      FactoryButtonParam,
                                    FactoryWidgetLayout, FactoryButtonStyle, FactoryButtonHandler};

}  // namespace quv::ui
