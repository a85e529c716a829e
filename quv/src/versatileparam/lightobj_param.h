// The "lightobj" parameter set: the light shared by the light objects it governs, its position,
// attenuation, ambient and Lambert colours (its colour is the draw-object key "color").
#pragma once

#include "graphics/arl/gxm/light_material.h"
#include "math/vector.h"
#include "versatileparam/drawobj_param.h"

namespace quv::graph {

class LightObjParam : public DrawObjParam {
public:
    LightObjParam();
    const char* GetParamName() const override { return m_param_name; }
    // Registers the keys and makes a new light (objects keep the old one until SetEach).
    int32_t Create(int mode) override;
    int32_t Read(const cxml::Element* element) override;
    int32_t Set() override;
    int32_t Get() override;
    // The object must be a light object; it is given the set's light.
    int32_t SetEach(DrawObj* object) override;

    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    math::v4 m_pos;
    math::v4 m_attenuation;
    math::v4 m_ambientColor;
    math::v4 m_lambertColor;
    LightPtr m_light;

private:
    void ToLight();
};

}  // namespace quv::graph
