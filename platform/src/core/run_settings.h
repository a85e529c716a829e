// The host's run settings that take a word or a number, each read and checked in one place
// whatever module asks: a wrong value is said once, with what is used instead.
#pragma once

#include <string>

namespace kivhost::settings {

// KIV_VBLANK=realtime|virtual (realtime: 60 Hz; virtual: one blank a wait).
bool VirtualVblank();

// KIV_CLOCK=realtime|virtual (virtual: the system time moves one frame a blank).
bool VirtualClock();

// KIV_DISPLAY=headless|window.
bool WindowDisplay();

// KIV_IME=on|off: the keyboard service stand-in.
bool KeyboardServiceOn();

// KIV_ENTER_BUTTON=cross|circle: the button that confirms in the common dialogs.
bool CircleConfirms();

// KIV_GXM_CHECK=0|1: the GPU library refuses memory that was not mapped for it.
bool StrictGpuMemory();

// KIV_CAPTURE_EVERY=K: every Kth frame is captured; 0 for none.
long long CaptureEvery();

// KIV_AUDIO: "null", "window" or the path of a .wav file; when unset, "window" with a window
// (KIV_DISPLAY=window), else "null".
std::string AudioOutput();

// KIV_FRAMES: the frame at which the program is asked to quit; 0 (or unset) for none. Any
// other value stops the run: a run meant to end would otherwise go on for ever.
long long FrameLimit();

}  // namespace kivhost::settings
