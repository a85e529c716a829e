// The comic reader program: the engine's process hooks around main, the Viewer module run by
// the engine kernel over the media library, the renderers and the UI resources.
#include <kiv/types.h>

#include <new>

#include "App/Viewer.h"
#include "App/ViewerMediaLibrary.h"
#include "Fp/FwMem.h"
#include "Kernel/AppKernel.h"
#include "Kernel/AppMain.h"
#include "Memory/MemManager.h"
#include "Ui/GadgetRendererFactory.h"
#include "Ui/ResourceFactory.h"

// The heap the engine's memory manager takes at start-up.
extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;

// Callback manager, memory manager and pools, system modules, thread table and file layer
// before main; their end after it.
AppMain g_appMain __attribute__((init_priority(101)));

int main(int argc, char** argv) {
    Memory::MemoryPoolID uiPool;
    if (MemManager* memory = MemManager::ms_pSingleton) uiPool.SetPool(memory->GetUiPool());
    GadgetRendererFactory renderers;
    renderers.Initialise(uiPool);
    ResourceFactory resources;
    ViewerMediaLibrary library;

    void* memory = FwMem::CallAllocCallback(sizeof(Viewer), 16, __FILE__, __LINE__);
    if (!memory) return 0;
    Viewer* viewer = new (memory) Viewer(argc, argv);
    viewer->SetLibrary(&library);
    viewer->SetUiFactories(&renderers, &resources);
    // The kernel starts the engine, runs Init, the frames and Shutdown, all while it is made.
    auto* kernel = new AppKernel(viewer);
    viewer->~Viewer();
    FwMem::CallFreeCallback(viewer);
    delete kernel;
    renderers.Shutdown();
    return 0;
}
