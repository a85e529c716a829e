// The parameter-set calls of widget creation.
#include "toplevel/plugin_param_bridge.h"

#include "versatileparam/widget_param.h"
#include "versatileparam/widget_style_param.h"

namespace quv::param_bridge {

VersatileParam* StyleParam(ui::WidgetStyleParam* style) {
    return style;
}

VersatileParam* WidgetParam(ui::WidgetParam* wparam) {
    return wparam;
}

void ApplyStyle(VersatileParam* style, ui::Widget* widget) {
    // A style of the manager is a style set; a plain set filed by other means styles nothing.
    auto* styled = dynamic_cast<ui::WidgetStyleParam*>(style);
    if (!styled) return;
    styled->AddWidget(widget);
    styled->SetEach(widget);
}

void AttachWidgetParam(VersatileParam* wparam, ui::Widget* widget, const IDParam& style_id) {
    auto* set = static_cast<ui::WidgetParam*>(wparam);
    set->Attach(widget);
    set->m_style = style_id;
}

}  // namespace quv::param_bridge
