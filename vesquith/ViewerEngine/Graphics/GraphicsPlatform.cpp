// The host's graphics calls and the table in use.
#include "Graphics/GraphicsPlatform.h"

const GraphicsPlatform GraphicsPlatform::kHost = {
#define GRAPHICS_PLATFORM_HOST(name) &::name,
    GRAPHICS_PLATFORM_CALLS(GRAPHICS_PLATFORM_HOST)
#undef GRAPHICS_PLATFORM_HOST
};

namespace {

int AddEntryAndShow(KivGxmDisplayQueue* queue, KivGxmSyncObject* oldBuffer,
                    KivGxmSyncObject* newBuffer, const void* data) {
    const int result = kivGxmDisplayQueueAddEntry(queue, oldBuffer, newBuffer, data);
    if (result == 0) kivGxmDisplayQueueFinish(queue);
    return result;
}

GraphicsPlatform ShowingEachFlip() {
    GraphicsPlatform table = GraphicsPlatform::kHost;
    table.kivGxmDisplayQueueAddEntry = AddEntryAndShow;
    return table;
}

}  // namespace

const GraphicsPlatform GraphicsPlatform::kHostShowingEachFlip = ShowingEachFlip();

const GraphicsPlatform* GraphicsPlatform::ms_current = &GraphicsPlatform::kHost;

void GraphicsPlatform::Set(const GraphicsPlatform* platform) {
    ms_current = platform ? platform : &kHost;
}
