// What renderers read every frame: the frame time and the current values of their plugs'
// sockets.
#pragma once

namespace UiSystem {
class DataPlugHelper;
struct DataHeader;
}  // namespace UiSystem

// Seconds of this frame: the kernel's frame time, or the animations' step without a kernel.
float FrameSeconds();
// The socket value of an integer, float or text plug; 0 (or null) without a plug or for a plug
// of another type.
int PlugInt(UiSystem::DataPlugHelper const* plug);
float PlugFloat(UiSystem::DataPlugHelper const* plug);
char const* PlugText(UiSystem::DataPlugHelper const* plug);
// The current text of the socket an alert names. An alert names its socket by the socket record
// or by a plug on it (the renderer's own, or a gadget's text plug that passes its alerts on); a
// plug is not a socket record, so any other header is looked up by its key in the UI's data
// bag. Null for a socket that is not text or cannot be found.
char const* AlertedText(UiSystem::DataHeader const* header, UiSystem::DataPlugHelper const* own);
