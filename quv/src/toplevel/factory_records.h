// Factory records by which resources name widgets, draw objects and their parameter sets: one
// record per type name, any creator of which may be null.
#pragma once

namespace quv::graph {
class DrawObj;
class DrawObjParam;
}  // namespace quv::graph

namespace quv::ui {

class Widget;
class WidgetParam;
class WidgetLayoutParam;
class WidgetStyleParam;
class WidgetHandlerParam;

using FactoryWidget = Widget* (*)(Widget* parent);
using FactoryParam = WidgetParam* (*)();
using FactoryLayout = WidgetLayoutParam* (*)();
using FactoryStyle = WidgetStyleParam* (*)();
using FactoryHandler = WidgetHandlerParam* (*)();
using FactoryDrawObj = graph::DrawObj* (*)();
using FactoryObjParam = graph::DrawObjParam* (*)();

struct FactoryFuncTable {
    const char* m_name;
    FactoryWidget m_factory_widget;
    FactoryParam m_factory_param;
    FactoryLayout m_factory_layout;
    FactoryStyle m_factory_style;
    FactoryHandler m_factory_handler;
};

struct FactoryFuncDrawObj {
    const char* m_name;
    FactoryDrawObj m_factory_drawobj;
    FactoryObjParam m_factory_objparam;
};

}  // namespace quv::ui
