// The program's C-heap size setting, which the memory manager reads.
#include <kiv/types.h>

extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;
