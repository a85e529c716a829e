// The pointer and keyboard update that the graphics swap runs once per presented frame.
#pragma once

namespace quv::inputdevice {

// Updates the mouse and the keyboard at most once per value of the frame counter and bounds
// the pointer by the GPU layer's current viewport.
void maybe_update();

}  // namespace quv::inputdevice
