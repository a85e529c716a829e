// The program's global operators new and delete taken over (tests/common/counting_new.cpp,
// linked into the program), each new counted twice: among all the program's, from any thread,
// and among the calling thread's own while that thread counts.
#pragma once

namespace kivtest {

// Operator new calls of the whole program so far.
long NewCalls();

// Starts counting the calling thread's operator new calls from zero.
void StartCountingThreadNews();
// Stops counting on the calling thread and returns what was counted since the start.
unsigned long long StopCountingThreadNews();

}  // namespace kivtest
