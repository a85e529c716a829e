// The window of KIV_DISPLAY=window: an SDL2 thread that shows the frames of the screen and
// feeds the keyboard and mouse into the input devices. Headless runs make no SDL call.
#pragma once

namespace kivhost::display {

// Opens the window; false (and headless from then on) when no display can be opened.
bool StartWindow();

// Whether a window shows the frames.
bool WindowOpen();

// Hands the window the frame on the screen; nothing when no window is open.
void PresentInWindow();

// Closes the window and ends its thread.
void StopWindow();

}  // namespace kivhost::display
