// The light object: a draw object that draws nothing and mirrors its position and colour into a
// shared light, which the camera hands to lit draw objects.
#pragma once

#include "graphics/drawobj/drawobj.h"

namespace quv::graph {

class LightObj : public DrawObj {
public:
    explicit LightObj(const DrawStyle& style = DEFAULT_DRAW_STYLE) : DrawObj(style) {}

    bool IsInherit(const char* type) const override {
        return type == m_drawobj_type || DrawObj::IsInherit(type);
    }
    const char* GetDrawObjType() const override { return m_drawobj_type; }
    static const char* DrawObjType() { return m_drawobj_type; }

    // The light's position becomes (pos, 0); the value is stored either way.
    void SetPos(quv::math::v3 pos) override;
    void SetColor(quv::math::v4 color) override;
    void SetLight(const LightPtr& light) { m_light = light; }
    const LightPtr& GetLight() const { return m_light; }

private:
    LightPtr m_light;
    static const char* const m_drawobj_type;
};

}  // namespace quv::graph
