// Plane sets: their keys, and applying them to planes through the planes' comparing setters.
#include "versatileparam/planeobj_param.h"

#include "graphics/drawobj/plane_obj.h"
#include "versatileparam/resource_param.h"
#include "versatileparam/visual_param.h"

namespace quv::graph {
namespace {

PlaneObjParam::TextureLookup s_texture_lookup = nullptr;

}  // namespace

const char PlaneObjParam::m_param_name[] = "planeobj";

PlaneObjParam::PlaneObjParam()
    : m_pos(0, 0, 0),
      m_size(0, 0, 0),
      m_tex_region(0, 0, 1, 1),
      m_align_x(0),
      m_align_y(0),
      m_offset(0, 0, 0),
      m_scale_mode_x(0),
      m_scale_mode_y(0),
      m_scale_value(1, 1, 1),
      m_div_mode(0),
      m_div_border_ratio_h(__builtin_bit_cast(float, 0x3EAAAAABu)),
      m_div_border_ratio_v(__builtin_bit_cast(float, 0x3EAAAAABu)),
      m_div_border_scale(1.0f) {}

void PlaneObjParam::SetTextureLookup(TextureLookup lookup) {
    s_texture_lookup = lookup;
}

int32_t PlaneObjParam::Create(int mode) {
    const int32_t result = DrawObjParam::Create(mode);
    if (result != 0) return result;
    static const char* const kTextures[4] = {"texture0", "texture1", "texture2", "texture3"};
    for (int i = 0; i < 4; ++i) {
        if (m_serial)
            m_serial->AddParam(kTextures[i], &m_texture[i], ResourceParam::SEMANTIC_TEXTUREREF);
        if (m_visual) m_visual->AddTextureParam(kTextures[i], &m_texture[i]);
    }
    const auto vec3 = [this](const char* key, math::v3* field, float range) {
        if (m_visual) m_visual->AddParam(key, field, math::v3(-range), math::v3(range), 0);
        if (m_serial) m_serial->AddParam(key, field, ResourceParam::SEMANTIC_VEC3);
    };
    const auto integer = [this](const char* key, int32_t* field, int32_t max) {
        if (m_visual) m_visual->AddParam(key, field, 0, max, 0);
        if (m_serial) m_serial->AddParam(key, field, ResourceParam::SEMANTIC_INT);
    };
    const auto real = [this](const char* key, float* field, float max) {
        if (m_visual) m_visual->AddParam(key, field, 0.0f, max, 0);
        if (m_serial) m_serial->AddParam(key, field, ResourceParam::SEMANTIC_FLOAT);
    };
    vec3("pos", &m_pos, 9999);
    vec3("size", &m_size, 9999);
    if (m_visual) m_visual->AddParam("tex_region", &m_tex_region, math::v4(0), math::v4(1), 0);
    if (m_serial) m_serial->AddParam("tex_region", &m_tex_region, ResourceParam::SEMANTIC_VEC4);
    integer("align_x", &m_align_x, 2);
    integer("align_y", &m_align_y, 2);
    vec3("offset", &m_offset, 500);
    integer("scale_mode_x", &m_scale_mode_x, 8);
    integer("scale_mode_y", &m_scale_mode_y, 8);
    vec3("scale_value", &m_scale_value, 500);
    integer("div_mode", &m_div_mode, 3);
    real("div_border_ratio_h", &m_div_border_ratio_h, 0.5f);
    real("div_border_ratio_v", &m_div_border_ratio_v, 0.5f);
    real("div_border_scale", &m_div_border_scale, 10.0f);
    return 0;
}

int32_t PlaneObjParam::SetEach(DrawObj* object) {
    if (object && !object->IsInherit(PlaneObj::DrawObjType())) return -1;
    const int32_t result = DrawObjParam::SetEach(object);
    if (result != 0) return result;
    auto* plane = static_cast<PlaneObj*>(object);
    if (m_plugin && s_texture_lookup) {
        for (uint32_t i = 0; i < 4; ++i) {
            if (m_texture[i].GetIDHash() == 0) continue;
            plane->SetTexture(s_texture_lookup(m_plugin, m_texture[i]), i);
        }
    }
    plane->SetPos(m_pos);
    plane->SetSize(m_size);
    plane->SetTexRegion(m_tex_region);
    plane->SetAlign(PlaneObj::AlignMode(m_align_x), PlaneObj::AlignMode(m_align_y));
    plane->SetOffset(m_offset);
    plane->SetScaleMode(PlaneObj::ScaleMode(m_scale_mode_x), PlaneObj::ScaleMode(m_scale_mode_y));
    plane->SetScaleValue(m_scale_value);
    plane->SetDivMode(PlaneObj::DivMode(m_div_mode));
    plane->SetDivBorderRatioH(m_div_border_ratio_h);
    plane->SetDivBorderRatioV(m_div_border_ratio_v);
    plane->SetDivBorderScale(m_div_border_scale);
    return 0;
}

int32_t PlaneObjParam::GetEach(DrawObj* object) {
    if (object && !object->IsInherit(PlaneObj::DrawObjType())) return -1;
    const int32_t result = DrawObjParam::GetEach(object);
    if (result != 0) return result;
    const auto* plane = static_cast<const PlaneObj*>(object);
    m_pos = plane->GetPos();
    m_size = plane->GetSize();
    m_tex_region = plane->GetTexRegion();
    m_align_x = plane->GetAlignX();
    m_align_y = plane->GetAlignY();
    m_offset = plane->GetOffset();
    m_scale_value = plane->GetScaleValue();
    m_scale_mode_x = plane->GetScaleModeX();
    m_scale_mode_y = plane->GetScaleModeY();
    m_div_border_ratio_h = plane->GetDivBorderRatioH();
    m_div_border_ratio_v = plane->GetDivBorderRatioV();
    m_div_mode = plane->GetDivMode();
    m_div_border_scale = plane->GetDivBorderScale();
    return 0;
}

}  // namespace quv::graph
