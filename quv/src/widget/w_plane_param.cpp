// The plane style: one "planeobj" set for the plane object.
#include "widget/w_plane_param.h"

#include <new>

#include "widget/w_plane.h"

namespace quv::ui {

const char PlaneStyleParam::m_param_name[] = "style_plane";

PlaneStyleParam::PlaneStyleParam() {
    AddChild(&m_planeobj, graph::PlaneObjParam::ParamName(), Plane::OBJ_PLANE);
}

WidgetStyleParam* FactoryPlaneStyle() {
    return new (std::nothrow) PlaneStyleParam();
}

}  // namespace quv::ui
