// The "planeobj" parameter set: textures, geometry, alignment, scale and nine-slice division of
// the planes it governs, on top of the draw-object keys.
#pragma once

#include "graphics/surface/surface.h"
#include "math/vector.h"
#include "toplevel/idparam.h"
#include "versatileparam/drawobj_param.h"

namespace quv::graph {

class PlaneObjParam : public DrawObjParam {
public:
    // The plugin's texture of an identifier; empty when it has none.
    using TextureLookup = SurfacePtr (*)(Plugin* plugin, const IDParam& id);

    PlaneObjParam();
    const char* GetParamName() const override { return m_param_name; }
    int32_t Create(int mode) override;
    // The object must be a plane; textures are taken only for a set that belongs to a plugin.
    int32_t SetEach(DrawObj* object) override;
    // Everything but the textures is read back.
    int32_t GetEach(DrawObj* object) override;

    // Where plugin textures come from (the plugin layer installs it).
    static void SetTextureLookup(TextureLookup lookup);

    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    IDParam m_texture[4];
    math::v3 m_pos;
    math::v3 m_size;
    math::v4 m_tex_region;
    int32_t m_align_x;
    int32_t m_align_y;
    math::v3 m_offset;
    int32_t m_scale_mode_x;
    int32_t m_scale_mode_y;
    math::v3 m_scale_value;
    int32_t m_div_mode;
    float m_div_border_ratio_h;
    float m_div_border_ratio_v;
    float m_div_border_scale;
};

}  // namespace quv::graph
