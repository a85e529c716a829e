// The plugin's strings and textures by identifier, as far as its own resource holds them.
#include "resource/resource/library/resource_obj.h"
#include "toplevel/plugin.h"

namespace quv {

const char16_t* Plugin::GetString(const IDParam& id) const {
    if (rscobj == nullptr) return nullptr;
    const char16_t* text = nullptr;
    uint32_t length = 0;
    return rscobj->GetString(id.m_idhash, &text, &length) >= 0 ? text : nullptr;
}

graph::SurfacePtr Plugin::GetTexture(const IDParam&) {
    // Decoding the resource's texture elements into surfaces is the plugin's resource side.
    return graph::SurfacePtr();
}

}  // namespace quv
