// The keyboard service stand-in as the session sees it.
#pragma once

namespace kivhost::ime {

// Starts the service when KIV_IME is not "off" and takes the script's "ime" lines.
void StartFromSettings();

// Stops the service and forgets its keyboard.
void Stop();

}  // namespace kivhost::ime
