// The six launch buttons: each prints its name and asks the application manager to start
// "IntermittentApp" with its own flags.
#pragma once

namespace quv::ui {
class Widget;
}

namespace testapps {

// Finds the six buttons below `parent` first, then attaches their handlers in order.
void AttachLaunchButtons(quv::ui::Widget* parent);

}  // namespace testapps
