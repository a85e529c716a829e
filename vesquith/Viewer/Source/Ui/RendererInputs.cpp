// What renderers read every frame.
#include "Ui/RendererInputs.h"

#include "Kernel/AppKernel.h"
#include "Ui/Animation.h"
#include "UiSystem/source/DataPlug.h"

float FrameSeconds() {
    AppKernel* kernel = AppKernel::ms_pSingleton;
    return kernel ? kernel->GetFrameTime() * 0.001f : AnimationHandler::ms_frameSeconds;
}

namespace {

template <class T>
T* SocketOf(UiSystem::DataPlugHelper const* plug) {
    UiSystem::DataPlug<T>* typed = plug ? plug->GetPlug<T>() : nullptr;
    UiSystem::DataHeader* socket = typed ? typed->GetSocket() : nullptr;
    return socket ? &UiSystem::SocketValue<T>(socket) : nullptr;
}

}  // namespace

int PlugInt(UiSystem::DataPlugHelper const* plug) {
    int* value = SocketOf<int>(plug);
    return value ? *value : 0;
}

float PlugFloat(UiSystem::DataPlugHelper const* plug) {
    float* value = SocketOf<float>(plug);
    return value ? *value : 0;
}

char const* PlugText(UiSystem::DataPlugHelper const* plug) {
    String* value = SocketOf<String>(plug);
    return value ? value->Begin() : nullptr;
}
