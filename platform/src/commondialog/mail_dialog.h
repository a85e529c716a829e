// The network mail dialog stand-in: started with a mode, running until the input script's
// "dialog finish" or 60 frames later, then finished until terminated.
#pragma once

#include <cstdint>

namespace kivhost::commondialog {

// The script's "dialog finish": a running dialog finishes now.
void FinishDialog();

// A running dialog's mode, or 0 when none runs (what the panel shows).
int RunningMode();

void ResetDialog();

}  // namespace kivhost::commondialog
