// Light sets: their keys, the shared light they make, and keeping it in step with the keys.
#include "versatileparam/lightobj_param.h"

#include <new>

#include "graphics/drawobj/light_obj.h"
#include "versatileparam/resource_param.h"
#include "versatileparam/visual_param.h"

namespace quv::graph {

const char LightObjParam::m_param_name[] = "lightobj";

LightObjParam::LightObjParam()
    : m_pos(0, 0, 500, 0),
      m_attenuation(1, 0, 0, 0),
      m_ambientColor(0.2f, 0.2f, 0.2f, 1),
      m_lambertColor(1, 1, 1, 1) {}

int32_t LightObjParam::Create(int mode) {
    const int32_t result = DrawObjParam::Create(mode);
    if (result != 0) return result;
    struct Key {
        const char* name;
        math::v4* field;
        float min, max;
    } const keys[] = {
        {"pos", &m_pos, -500, 500},
        {"attenuation", &m_attenuation, 0, 1},
        {"ambient_color", &m_ambientColor, 0, 1},
        {"lambert_color", &m_lambertColor, 0, 1},
    };
    for (const Key& k : keys) {
        if (m_visual) m_visual->AddParam(k.name, k.field, math::v4(k.min), math::v4(k.max), 0);
        if (m_serial) m_serial->AddParam(k.name, k.field, ResourceParam::SEMANTIC_VEC4);
    }
    Light* light = new (std::nothrow) Light;
    if (light) {
        light->SetPos(math::v4(0, 0, 500, 0));
        light->SetAttenuation(math::v4(1, 0, 0, 0));
        light->SetColor(math::v4(1, 1, 1, 1));
        light->SetAmbientColor(math::v4(0.2f, 0.2f, 0.2f, 1));
        light->SetLambertColor(math::v4(1, 1, 1, 1));
    }
    m_light = LightPtr(light);
    return 0;
}

void LightObjParam::ToLight() {
    if (!m_light) return;
    m_light->SetPos(m_pos);
    m_light->SetAttenuation(m_attenuation);
    m_light->SetAmbientColor(m_ambientColor);
    m_light->SetLambertColor(m_lambertColor);
}

int32_t LightObjParam::Read(const cxml::Element* element) {
    const int32_t result = DrawObjParam::Read(element);
    if (result != 0) return result;
    ToLight();
    return 0;
}

int32_t LightObjParam::Set() {
    const int32_t result = DrawObjParam::Set();
    if (result != 0) return result;
    ToLight();
    return 0;
}

int32_t LightObjParam::Get() {
    const int32_t result = DrawObjParam::Get();
    if (result != 0) return result;
    if (m_light) {
        m_pos = m_light->GetPos();
        m_attenuation = m_light->GetAttenuation();
        m_ambientColor = m_light->GetAmbientColor();
        m_lambertColor = m_light->GetLambertColor();
    }
    return 0;
}

int32_t LightObjParam::SetEach(DrawObj* object) {
    if (object && !object->IsInherit(LightObj::DrawObjType())) return -1;
    if (object) static_cast<LightObj*>(object)->SetLight(m_light);
    return DrawObjParam::SetEach(object);
}

}  // namespace quv::graph
