// The widget set's own factory records and the creators of the base parameter sets the records
// share.
#include "widget/factory.h"

#include <new>

#include "graphics/drawobj/plane_obj.h"
#include "graphics/drawobj/text_obj.h"
#include "versatileparam/planeobj_param.h"
#include "versatileparam/textobj_param.h"
#include "versatileparam/widget_handler_param.h"
#include "versatileparam/widget_layout_param.h"
#include "versatileparam/widget_param.h"
#include "widget/w_box.h"
#include "widget/w_box_param.h"
#include "widget/w_dialog.h"
#include "widget/w_group.h"
#include "widget/w_plane.h"
#include "widget/w_plane_param.h"
#include "widget/w_scene.h"
#include "widget/w_scene_param.h"
#include "widget/w_toolbar.h"
#include "widget/w_toolbar_param.h"
#include "widget/w_toolbar_style_param.h"

namespace quv::ui {
namespace {

// Supplies creator functions and the records that pair them with names, so that a lookup by name
// can end in a new object. A widget record holds six entries in a fixed order: name, then the
// creators of the widget, its base parameters, layout, style and handler. A draw object record
// holds three: name, object creator and parameter creator. The creators defined here use the
// non-throwing new and keep no copy of the pointer, so a caller must expect null when memory runs
// out and owns the object otherwise.
graph::DrawObj* FactoryPlaneObj() {
    return new (std::nothrow) graph::PlaneObj(graph::DEFAULT_PLANEOBJ_DRAW_STYLE);
}

graph::DrawObjParam* FactoryPlaneObjParam() {
    return new (std::nothrow) graph::PlaneObjParam();
}

// The default style constant is the text object's own; the plane creator passes a different one,
// so the two creators are not interchangeable.
graph::DrawObj* FactoryTextObj() {
    return new (std::nothrow) graph::TextObj(graph::DEFAULT_TEXTOBJ_DRAW_STYLE);
}

graph::DrawObjParam* FactoryTextObjParam() {
    return new (std::nothrow) graph::TextObjParam();
}

}  // namespace

// Stands outside the unnamed namespace, like the three creators after it, because the header
// offers them to records defined in other files.
WidgetParam* FactoryWidgetParam() {
    return new (std::nothrow) WidgetParam();
}

WidgetLayoutParam* FactoryWidgetLayout() {
    return new (std::nothrow) WidgetLayoutParam();
}

WidgetStyleParam* FactoryWidgetStyle() {
    return new (std::nothrow) WidgetStyleParam();
}

WidgetHandlerParam* FactoryWidgetHandler() {
    return new (std::nothrow) WidgetHandlerParam();
}

// Each name word is the class's own type-name pointer.
FactoryFuncTable g_factoryBox = {Box::TypeName(),  FactoryBox,        FactoryBoxParam,
                                 FactoryBoxLayout, FactoryPlaneStyle, FactoryWidgetHandler};
// Dialogs are boxes to their resources: the same four parameter classes.
FactoryFuncTable g_factoryDialog = {Dialog::TypeName(), FactoryDialog,     FactoryBoxParam,
                                    FactoryBoxLayout,   FactoryPlaneStyle, FactoryWidgetHandler};
// Group takes the base set in all four parameter slots.
FactoryFuncTable g_factoryGroup = {Group::TypeName(),   FactoryGroup,       FactoryWidgetParam,
                                   FactoryWidgetLayout, FactoryWidgetStyle, FactoryWidgetHandler};
// Differs from the group's record in the widget and style creators; the other three parameter
// slots are the same base sets.
FactoryFuncTable g_factoryPlane = {Plane::TypeName(),   FactoryPlane,      FactoryWidgetParam,
                                   FactoryWidgetLayout, FactoryPlaneStyle, FactoryWidgetHandler};
// Pages are made as scenes directly, never through the table; the record serves the styles
// named "style_page".
FactoryFuncTable g_factoryScene = {Scene::TypeName(), nullptr,           nullptr,
                                   nullptr,           FactorySceneStyle, nullptr};
FactoryFuncTable g_factoryToolbar = {Toolbar::TypeName(), FactoryToolbar,
                                     FactoryToolbarParam, FactoryToolbarLayout,
                                     FactoryToolbarStyle, FactoryToolbarHandler};

// The name comes from the parameter class, not from the object class.
FactoryFuncDrawObj factory_planeobj = {graph::PlaneObjParam::ParamName(), FactoryPlaneObj,
                                       FactoryPlaneObjParam};
FactoryFuncDrawObj factory_textobj = {graph::TextObjParam::ParamName(), FactoryTextObj,
                                      FactoryTextObjParam};

}  // namespace quv::ui
