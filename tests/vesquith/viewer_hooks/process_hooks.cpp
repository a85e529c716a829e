// The process hooks the engine needs around main (memory manager, thread table, files), as
// the program has them.
#include <kiv/types.h>

#include "Kernel/AppMain.h"

extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;
AppMain g_appMain __attribute__((init_priority(101)));
