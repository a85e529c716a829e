// The mochi cursor's parts, built from the common resource's cursor template.
#pragma once

#include "toplevel/plugin.h"

namespace quv::mochi_cursor {

// The plugin the cursor's parts come from: the common resource once it has loaded, null once
// it is unloaded.
void SetPartsSource(Plugin* plugin);
Plugin* PartsSource();
// Opens "_common_template_mochi_cursor" of the source into `cursor` and finds its head, body
// and tail; false (parts untouched) without a source or template.
bool InitParts(ui::Widget* cursor, ui::Widget* parts[3]);

}  // namespace quv::mochi_cursor
