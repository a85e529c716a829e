// The program-wide state of page debug editing: the focused widget's parameter sets.
#pragma once

#include "versatileparam/versatile_param.h"

namespace quv::page_debug {

// Closes the sets' panels, destroys the layout set and forgets all three.
void ReleaseFocusState();
VersatileParam* FocusedLayout();
VersatileParam* FocusedStyle();
VersatileParam* FocusedWidgetParam();
// At framework shutdown: unregisters every page's panel drawing and releases the state.
void End();

}  // namespace quv::page_debug
