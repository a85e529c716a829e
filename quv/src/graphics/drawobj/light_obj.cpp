// Light objects.
#include "graphics/drawobj/light_obj.h"

namespace quv::graph {

// Forwards position and colour to the attached light, if there is one, before the base class
// stores them.
const char* const LightObj::m_drawobj_type = "LightObj";

void LightObj::SetPos(quv::math::v3 pos) {
    if (m_light) m_light->SetPos(pos.xyz0());
    DrawObj::SetPos(pos);
}

void LightObj::SetColor(quv::math::v4 color) {
    if (m_light) m_light->SetColor(color);
    DrawObj::SetColor(color);
}

}  // namespace quv::graph
