// The run's devices as one session: started from the settings at the first device call
// (input script, first activate event, window), reset as a whole by the test hooks.
#pragma once

namespace kivhost::session {

// Checks the settings that stop the run (the run root, the frame limit, the input script) and
// stops it when one is wrong; the script read here is the one the session starts with. Meant
// for the main thread before the program starts anything.
void CheckRunSettings();

// Starts the session once; every device call makes it first.
void EnsureStarted();

// Forgets all device state; the next device call starts afresh from the settings.
void Reset();

}  // namespace kivhost::session
