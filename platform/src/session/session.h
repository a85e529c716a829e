// The run's devices as one session: started from the settings at the first device call
// (input script, first activate event, window), reset as a whole by the test hooks.
#pragma once

namespace kivhost::session {

// Starts the session once; every device call makes it first.
void EnsureStarted();

// Forgets all device state; the next device call starts afresh from the settings.
void Reset();

}  // namespace kivhost::session
