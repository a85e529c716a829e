// The registered host and the common resource's lookups through it.
#include "toplevel/plugin_host.h"

namespace quv {

PluginHost* PluginHost::s_current = nullptr;

const char16_t* PluginHost::GetCommonString(const IDParam& id) {
    Plugin* common = s_current ? s_current->GetCommonResourcePlugin() : nullptr;
    return common ? common->GetString(id) : u"";
}

graph::SurfacePtr PluginHost::GetCommonTexture(const IDParam& id) {
    Plugin* common = s_current ? s_current->GetCommonResourcePlugin() : nullptr;
    return common ? common->GetTexture(id) : graph::SurfacePtr();
}

int32_t PluginHost::GetCommonSound(const IDParam& id, void** addr, size_t* size, void** addr2,
                                   size_t* size2, uint32_t* type) {
    Plugin* common = s_current ? s_current->GetCommonResourcePlugin() : nullptr;
    return common ? common->GetSound(id, addr, size, addr2, size2, type) : -1;
}

}  // namespace quv
