// Runs the input script against the vertical-blank counter and applies single events from
// the test hooks; each event goes to the device or service it names.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "input/script.h"

namespace kivhost::script {

// Replaces the script; its events run when the counter reaches their frame.
void Load(std::vector<Event> events);

// Runs every loaded event of a frame up to `frame` not yet run.
void DispatchUpTo(uint64_t frame);

// Applies one event now.
void Apply(const Event& event);

// Where "ime" events go (the script's, and the window's typed text and Enter key): the
// keyboard service stand-in registers itself here. Without a handler they are dropped. A
// system dialog whose text line is being written takes them first.
using ImeHandler = std::function<void(const std::string& action, const std::string& text)>;
void SetImeHandler(ImeHandler handler);

}  // namespace kivhost::script
