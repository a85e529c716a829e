// The style of planes and of the widgets drawn as one plane (boxes, dialogs): the widget colour
// and the "planeobj" set of draw object 0.
#pragma once

#include "versatileparam/planeobj_param.h"
#include "versatileparam/widget_style_param.h"

namespace quv::ui {

class PlaneStyleParam : public WidgetStyleParam {
public:
    PlaneStyleParam();
    const char* GetParamName() const override { return m_param_name; }
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    graph::PlaneObjParam m_planeobj;
};

WidgetStyleParam* FactoryPlaneStyle();

}  // namespace quv::ui
