// Where a plugin hands widget and style parameter sets to the parameter-set family: the
// conversions and calls that need those classes whole, kept in one place.
#pragma once

#include "toplevel/idparam.h"
#include "versatileparam/versatile_param.h"

namespace quv::ui {
class Widget;
class WidgetParam;
class WidgetStyleParam;
}  // namespace quv::ui

namespace quv::param_bridge {

// A style set made by a style factory, as the style manager files it; null for null.
VersatileParam* StyleParam(ui::WidgetStyleParam* style);
// A widget set made by a widget-parameter factory; null for null.
VersatileParam* WidgetParam(ui::WidgetParam* wparam);
// Applies a filed style to a widget (AddWidget, then SetEach).
void ApplyStyle(VersatileParam* style, ui::Widget* widget);
// Binds a widget set to its widget (Attach) and records the style it was made with.
void AttachWidgetParam(VersatileParam* wparam, ui::Widget* widget, const IDParam& style_id);

}  // namespace quv::param_bridge
