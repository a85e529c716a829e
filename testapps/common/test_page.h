// The test page and its widgets as plugin_start finds them: a page or widget the plugin's
// resource lacks is reported once and what needs it is left out, so a damaged resource file
// leaves the program running without it.
#pragma once

#include <cstdint>

#include "widget/core/event_listener.h"

namespace quv {
class Plugin;
namespace ui {
class Widget;
}
}  // namespace quv

namespace testapps {

inline constexpr uint32_t kTestPageId = 0x5fcd170e;

// Prints "plugin_start" and opens the test page; its root, or null with a warning.
quv::ui::Widget* OpenTestPage(quv::Plugin* plugin);

// The widget of that id hash anywhere below `parent`, or null with a warning. A null parent
// was reported already: null without another word.
quv::ui::Widget* FindWidget(quv::ui::Widget* parent, uint32_t id);

// Calls `callback` whenever the button is decided, through a listener the widget owns.
// Nothing on a null widget.
void OnDecide(quv::ui::Widget* button, quv::ui::HandlerCB callback);

}  // namespace testapps
