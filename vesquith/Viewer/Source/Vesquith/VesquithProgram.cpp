// The comic reader program's run: the Viewer module over the media library, with the
// program's renderers and UI resources, inside the engine kernel.
#include "Vesquith/VesquithProgram.h"

#include "App/Viewer.h"
#include "App/ViewerMediaLibrary.h"
#include "Fp/FwBaseAssert.h"
#include "Kernel/AppKernel.h"
#include "Memory/MemManager.h"
#include "Ui/GadgetRendererFactory.h"
#include "Ui/ResourceFactory.h"
#include "debug/NukAssert.h"

void RunVesquith(Viewer* viewer, void (*destroy)(Viewer*)) {
    // Debug lines, timings and statistics go to the assert logger, which the program installs
    // none of: its standard output keeps what a user needs.
    const FwBasePrintfCtrl::Handler print = FwBasePrintfCtrl::ms_pHandler;
    FwBasePrintfCtrl::ms_pHandler = NUK::Assert::PrintToLogger;
    Memory::MemoryPoolID uiPool;
    if (MemManager* memory = MemManager::ms_pSingleton) uiPool.SetPool(memory->GetUiPool());
    GadgetRendererFactory renderers;
    renderers.Initialise(uiPool);
    ResourceFactory resources;
    ViewerMediaLibrary library;

    viewer->SetLibrary(&library);
    viewer->SetUiFactories(&renderers, &resources);
    // The kernel starts the engine, runs Init, the frames and Shutdown, all while it is made.
    auto* kernel = new AppKernel(viewer);
    destroy(viewer);
    delete kernel;
    renderers.Shutdown();
    FwBasePrintfCtrl::ms_pHandler = print;
}
