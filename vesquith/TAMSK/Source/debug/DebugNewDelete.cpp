// Default allocation of the debug library: the C library heap.
#include "debug/DebugNewDelete.h"

#include <cstdlib>

namespace Debug {
void* (*DebugNewDelete::m_pMallocFunction)(size_t) = std::malloc;
void (*DebugNewDelete::m_pFreeFunction)(void*) = std::free;
}  // namespace Debug
