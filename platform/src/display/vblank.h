// The vertical blank: with KIV_VBLANK=virtual one blank per wait, so the counter equals
// the frames shown; otherwise (realtime, the default) the blanks come at 60 Hz. Each blank
// shows a pending frame buffer, runs the input script's events of that frame, samples the
// input devices, advances the virtual clock by one frame and checks the frame limit.
#pragma once

#include <cstdint>

namespace kivhost::display {

// True on the virtual vertical blank (KIV_VBLANK=virtual).
bool VirtualVblank();

// Blanks so far.
uint64_t VblankCount();

// Blocks until the next blank has started.
void WaitVblank();

// Runs `count` blanks at once, whatever the mode (the tests' way of stepping frames).
void StepVblanks(uint64_t count);

// Back to no blank yet; the mode is read again from the settings.
void ResetVblank();

}  // namespace kivhost::display
