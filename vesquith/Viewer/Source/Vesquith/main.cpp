// The comic reader program: the engine's process hooks around main, and the Viewer module
// made on the engine's heap and run by the engine kernel.
#include <kiv/kernel.h>
#include <kiv/types.h>

#include <new>

#include "App/Viewer.h"
#include "Fp/FwMem.h"
#include "Kernel/AppMain.h"
#include "Vesquith/VesquithProgram.h"

// The heap the engine's memory manager takes at start-up.
extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;

// Callback manager, memory manager and pools, system modules, thread table and file layer
// before main; their end after it.
AppMain g_appMain __attribute__((init_priority(101)));

namespace {

void DestroyViewer(Viewer* viewer) {
    viewer->~Viewer();
    FwMem::CallFreeCallback(viewer);
}

}  // namespace

int main(int argc, char** argv) {
    kivKernelCheckRunSettings();
    void* memory = FwMem::CallAllocCallback(sizeof(Viewer), 16, __FILE__, __LINE__);
    if (!memory) return 0;
    RunVesquith(new (memory) Viewer(argc, argv), DestroyViewer);
    return 0;
}
