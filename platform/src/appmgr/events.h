// The application's event queue: one activate at start, a quit request on SIGINT or
// SIGTERM (once the program reads its events), on window close or at the frame limit
// (KIV_FRAMES), and the script's events.
#pragma once

#include <cstdint>

namespace kivhost::appmgr {

void PushEvent(int32_t code);

// Number of waiting events, and the oldest one taken off the queue.
int WaitingEvents();
bool TakeEvent(int32_t& code);

// At frame KIV_FRAMES a program that reads its events is asked to quit, and ended 600 frames
// later if it has not; a program that never read its events is ended at that frame.
void OnFrame(uint64_t frame);

// Empties the queue, queues the start-up activate and reads the frame limit again.
void StartEvents();
// Ends the run's events: the queue empties and the run counts as one that never read them
// (the quit signals end the process again, the frame limit ends the next run at that frame).
void StopEvents();

}  // namespace kivhost::appmgr
