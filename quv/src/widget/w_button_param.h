// The button family's parameter sets: the button base's style and handler sets (the handler
// keys "on_press", "on_press_out", "on_long_press", "on_decide"), the push button's label row
// and style (fit variables and its two draw-object sets), and its factory record.
#pragma once

#include <cstdint>
#include <list>

#include "math/vector.h"
#include "toplevel/factory_records.h"
#include "versatileparam/planeobj_param.h"
#include "versatileparam/textobj_param.h"
#include "versatileparam/widget_handler_param.h"
#include "versatileparam/widget_param.h"
#include "versatileparam/widget_style_param.h"

namespace quv::ui {

// Appends the texture or label row `name` of draw part `obj` to a widget set's list.
void AddParamRow(std::list<ParamInfo>& list, const char* name, int32_t obj);

class ButtonBaseStyleParam : public WidgetStyleParam {
public:
    const char* GetParamName() const override { return m_param_name; }
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];
};

// The widget handler set plus the button's four callback keys.
class ButtonBaseHandlerParam : public WidgetHandlerParam {
public:
    static const EventInfo c_eventList[4];
    ButtonBaseHandlerParam();
    const char* GetParamName() const override { return m_param_name; }
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];
};

class ButtonHandlerParam : public ButtonBaseHandlerParam {
public:
    const char* GetParamName() const override { return m_param_name; }
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];
};

// The widget set plus the "label" row of the label part.
class ButtonParam : public WidgetParam {
public:
    ButtonParam();
    const char* GetParamName() const override { return m_param_name; }
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];
};

class ButtonStyleParam : public ButtonBaseStyleParam {
public:
    ButtonStyleParam();
    const char* GetParamName() const override { return m_param_name; }
    int32_t Create(int mode) override;
    // Objects without an id turn invisible; on a button only, its style type and fit
    // variables; another widget class gets the widget style alone.
    int32_t SetEach(Widget* widget) override;
    int32_t GetEach(Widget* widget) override;
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    graph::PlaneObjParam m_bg_obj;
    graph::TextObjParam m_label_obj;
    int32_t m_style_type = 1;
    math::v4 m_min_size{0, 0, 0, 0};
    float m_top_margin = 0, m_bottom_margin = 0, m_left_margin = 0, m_right_margin = 0;

protected:
    // A draw-object set read without an identifier draws nothing.
    static void HideWithoutId(graph::DrawObjParam& set);
};

extern FactoryFuncTable g_factoryButton;

}  // namespace quv::ui
