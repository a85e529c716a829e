// Frames written as PNG files: the script's "capture NAME.png" lines, into KIV_CAPTURE_DIR.
#pragma once

#include <string>

#include "display/screen.h"

namespace kivhost::display {

// Writes the frame as an 8-bit RGB PNG (the display shows no alpha).
bool WritePng(const std::string& path, const Frame& frame, std::string& error);

// Writes the frame on the screen as `name` in the capture folder. Without a capture
// folder, or before any frame was shown, it says so on standard error and writes nothing.
bool CaptureShownFrame(const std::string& name);

}  // namespace kivhost::display
