#pragma once

namespace quv::thread {

// Suspends the calling thread for `milisec` milliseconds (0 yields).
void Sleep(int milisec);

}  // namespace quv::thread
