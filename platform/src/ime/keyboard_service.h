// The keyboard service stand-in as the session sees it.
#pragma once

#include <memory>

#include "ime/service_host.h"

namespace kivhost::ime {

// A keyboard model of its own that answers connects and calls as the service's does: for
// feeding it calls without the service thread.
std::unique_ptr<ipc::Handler> NewKeyboardModel();

// Starts the service when KIV_IME is not "off" and takes the script's "ime" lines.
void StartFromSettings();

// Stops the service and forgets its keyboard.
void Stop();

}  // namespace kivhost::ime
