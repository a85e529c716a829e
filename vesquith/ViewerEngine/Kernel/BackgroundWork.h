// The worker threads' work that the frames will show, and the wait for it that makes a run on
// the host's virtual vertical blank frame-exact.
#pragma once

class AppModule;

// True when the frames run unpaced on the host's virtual vertical blank (a scripted run): the
// worker threads run in real time all the same, so that what a frame shows would depend on how
// busy the machine is unless the frame waits for them.
bool AreFramesVirtual();

// Waits until the worker threads have done what they were given: the task worker's tasks, the
// archive and asynchronous loads, and the module's own (`AppModule::HasBackgroundWork`). The
// save-data manager's completions are handed over while the wait lasts, as a frame that took
// that long would have. Bounded: a worker stuck for two seconds lets the frame go on.
void WaitForBackgroundWork(const AppModule& module);
