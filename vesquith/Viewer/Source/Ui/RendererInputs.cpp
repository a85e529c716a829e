// What renderers read every frame.
#include "Ui/RendererInputs.h"

#include "Kernel/AppKernel.h"
#include "Ui/Animation.h"
#include "Ui/FrontendServices.h"
#include "UiSystem/source/DataPlug.h"
#include "UiSystem/source/UiManager.h"

// Supplies renderers with the frame time and with values read through their data plugs. The typed
// plug readers share one template that walks from plug to socket and gives null when a step fails,
// which they turn into 0 or a null text. AlertedText starts from a socket header instead and ends
// in the same kind of text read.
float FrameSeconds() {
    AppKernel* kernel = AppKernel::ms_pSingleton;
    // The kernel's time is scaled by a thousandth: 20 becomes 0.02 seconds.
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

char const* AlertedText(UiSystem::DataHeader const* header, UiSystem::DataPlugHelper const* own) {
    if (!header) return nullptr;
    // A key match is answered through the own plug, without a data bag search.
    if (own && own->GetKey() == header->key) return PlugText(own);
    FrontendManager* frontend = FrontendManager::ms_pSingleton;
    UiSystem::UiManager* ui = frontend ? frontend->GetUiManager() : nullptr;
    UiSystem::DataBag::Node* node =
        ui ? ui->GetDataBag().FindBlockNode(UiSystem::HashedString::FromKey(header->key)) : nullptr;
    // The type is checked before the record is read as a String.
    if (!node || !node->record || node->record->type != UiSystem::kDataTypeString) return nullptr;
    return UiSystem::SocketValue<String>(node->record).Begin();
}
