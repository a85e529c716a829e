// The page style: the scene's light as the "lightobj" set of draw object 0.
#pragma once

#include "versatileparam/lightobj_param.h"
#include "versatileparam/widget_style_param.h"

namespace quv::ui {

class SceneStyleParam : public WidgetStyleParam {
public:
    SceneStyleParam();
    const char* GetParamName() const override { return m_param_name; }
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    graph::LightObjParam m_lightObjParam;
};

WidgetStyleParam* FactorySceneStyle();

}  // namespace quv::ui
