// The global heap: created by a static initialiser of priority 60000, after the runtime
// manager (101) and the debug console (50000) and before every ordinary static object.
#pragma once

namespace quv::memory {

class HeapAllocator;

// True for an address of the global heap after it was destroyed at exit: blocks that are
// released that late are dropped with it.
bool IsInRetiredGlobalHeap(const void* p);

}  // namespace quv::memory
