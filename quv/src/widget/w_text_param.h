// The parameter sets of text widgets ("text_base" with the label, selection mode and automatic
// scroll; "style_text" with the margins and the plane and text object sets) and the "text"
// factory record.
#pragma once

#include <cstdint>

#include "toplevel/factory_records.h"
#include "versatileparam/planeobj_param.h"
#include "versatileparam/textobj_param.h"
#include "versatileparam/widget_param.h"
#include "versatileparam/widget_style_param.h"
#include "widget/w_text.h"

namespace quv::ui {

class TextParam : public WidgetParam {
public:
    // Adds the "label" slot, through which a resource gives the widget its text.
    TextParam();
    const char* GetParamName() const override { return m_param_name; }
    ~TextParam() override = default;
    // The widget set's steps, then selection mode and automatic scroll; a direction other than
    // 1 or 2 leaves the widget's scroll alone, as 0 does.
    int32_t Set() override;
    // Reads the selection mode back; the scroll direction is never read back.
    int32_t Get() override;
    int32_t Create(int mode) override;

    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    bool m_selectMode = false;
    int32_t m_autoScroll = 0;
};

class TextStyleParam : public WidgetStyleParam {
public:
    TextStyleParam();
    const char* GetParamName() const override { return m_param_name; }
    ~TextStyleParam() override = default;
    int32_t Create(int mode) override;
    // A plane set with an identifier gives the widget its plane first; then the children, the
    // colour and, when they differ, the margins.
    int32_t SetEach(Widget* widget) override;
    int32_t GetEach(Widget* widget) override;

    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    graph::PlaneObjParam m_planeObjParam;
    graph::TextObjParam m_textObjParam;
    Text::StyleVars m_styleVars = Text::c_initStyleVars;
};

Widget* FactoryText(Widget* parent);
WidgetParam* FactoryTextParam();
WidgetLayoutParam* FactoryTextLayout();
WidgetStyleParam* FactoryTextStyle();
WidgetHandlerParam* FactoryTextHandler();

extern FactoryFuncTable g_factoryText;

}  // namespace quv::ui
