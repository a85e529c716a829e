// The widget set's factory records, by which resources name its widgets, their parameter sets
// and the basic draw objects, and their registration in the framework's order.
#pragma once

#include "toplevel/factory_records.h"

namespace quv::ui {

extern FactoryFuncTable g_factoryBox;
extern FactoryFuncTable g_factoryDialog;
extern FactoryFuncTable g_factoryGroup;
extern FactoryFuncTable g_factoryPlane;
extern FactoryFuncTable g_factoryScene;
extern FactoryFuncTable g_factoryToolbar;
extern FactoryFuncDrawObj factory_planeobj;
extern FactoryFuncDrawObj factory_textobj;

// Creators of the base parameter sets, shared by the records that use them unchanged.
WidgetParam* FactoryWidgetParam();
WidgetLayoutParam* FactoryWidgetLayout();
WidgetStyleParam* FactoryWidgetStyle();
WidgetHandlerParam* FactoryWidgetHandler();

// Registers every built-in record with the plugins' factory tables, in the framework's order:
// page, group, plane, ..., box, dialog, ..., toolbar, ..., then planeobj and textobj. Records of
// widgets the widget set does not have yet are left out; none is made for "button_base" and
// "state_button_base", which no resource may name.
void RegistFactories();

}  // namespace quv::ui
