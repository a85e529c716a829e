// The page style: one "lightobj" set for the scene's light.
#include "widget/w_scene_param.h"

#include <new>

#include "widget/w_scene.h"

namespace quv::ui {

const char SceneStyleParam::m_param_name[] = "style_page";

SceneStyleParam::SceneStyleParam() {
    AddChild(&m_lightObjParam, graph::LightObjParam::ParamName(), Scene::OBJ_LIGHT);
}

WidgetStyleParam* FactorySceneStyle() {
    return new (std::nothrow) SceneStyleParam();
}

}  // namespace quv::ui
