// Any bytes as a UI description read by the reader's real renderer factory (every init and anim
// reader): parse, run three frames of animations, updates and draws, shut down; the pool must
// come back level.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Fp/FwMem.h"
#include "Ui/GadgetRendererFactory.h"
#include "UiSystem/source/UiManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool memory = (FwMem::Initialise(nullptr, false), true);  // the C heap
    (void)memory;
    Memory::MemoryPoolID pool(0xFFFFFFFDu);
    const unsigned before = pool.GetPool()->GetNetAllocatedCount();
    std::vector<char> buffer(data, data + size);
    buffer.push_back(0);
    {
        UiSystem::UiManager ui;
        GadgetRendererFactory renderers;
        ui.Initialise(pool, nullptr, UiSystem::kControlModelFocus);
        renderers.Initialise(pool);
        if (ui.Parse(buffer.data(), unsigned(size), &renderers, nullptr) == 0) {
            AnimationHandler::ms_frameSeconds = 0.4f;
            for (int frame = 0; frame < 3; ++frame) {
                ui.Update(nullptr);
                ui.Render();
            }
        }
        renderers.Shutdown();
        ui.Shutdown();
    }
    if (pool.GetPool()->GetNetAllocatedCount() != before) std::abort();
    return 0;
}
