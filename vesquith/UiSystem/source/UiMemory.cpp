// The UI pool handle shared by every UI object.
#include "UiSystem/source/UiMemory.h"

namespace UiSystem {

Memory::MemoryPoolID UiPoolFinder::s_pool;

}  // namespace UiSystem
