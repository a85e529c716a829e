// The parameter-set calls of widget creation. The widget and style set classes are not part
// of this build yet: no factory can make one, so nothing reaches these conversions, and a
// style filed by other means (a plain parameter set) applies nothing to the widget.
#include "toplevel/plugin_param_bridge.h"

namespace quv::param_bridge {

VersatileParam* StyleParam(ui::WidgetStyleParam*) {
    return nullptr;
}

VersatileParam* WidgetParam(ui::WidgetParam*) {
    return nullptr;
}

void ApplyStyle(VersatileParam*, ui::Widget*) {}

void AttachWidgetParam(VersatileParam*, ui::Widget*, const IDParam&) {}

}  // namespace quv::param_bridge
