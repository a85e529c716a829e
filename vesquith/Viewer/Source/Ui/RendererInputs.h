// What renderers read every frame: the frame time and the current values of their plugs'
// sockets.
#pragma once

namespace UiSystem {
class DataPlugHelper;
}

// Seconds of this frame: the kernel's frame time, or the animations' step without a kernel.
float FrameSeconds();
// The socket value of an integer, float or text plug; 0 (or null) without a plug or for a plug
// of another type.
int PlugInt(UiSystem::DataPlugHelper const* plug);
float PlugFloat(UiSystem::DataPlugHelper const* plug);
char const* PlugText(UiSystem::DataPlugHelper const* plug);
