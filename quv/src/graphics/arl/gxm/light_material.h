// Light and material data handed unchanged to the lighting programs.
#pragma once

#include "common/shared_ptr.h"
#include "math/hux/matrix.h"

namespace quv::graph {

// Columns of m_spotLight: position (w 0 for a direction), attenuation (constant, linear,
// quadratic), light colour, unused. Columns of m_lightingMisc: ambient colour, Lambert colour.
class Light {
public:
    Light();
    virtual ~Light() = default;

    void SetPos(quv::math::v4 p) { m_spotLight.set_x(p); }
    quv::math::v4 GetPos() const { return m_spotLight.x(); }
    void SetAttenuation(quv::math::v4 a) { m_spotLight.set_y(a); }
    quv::math::v4 GetAttenuation() const { return m_spotLight.y(); }
    void SetColor(quv::math::v4 c) { m_spotLight.set_z(c); }
    quv::math::v4 GetColor() const { return m_spotLight.z(); }
    void SetAmbientColor(quv::math::v4 c) { m_lightingMisc.set_x(c); }
    quv::math::v4 GetAmbientColor() const { return m_lightingMisc.x(); }
    void SetLambertColor(quv::math::v4 c) { m_lightingMisc.set_y(c); }
    quv::math::v4 GetLambertColor() const { return m_lightingMisc.y(); }

    quv::math::matrix m_spotLight;
    quv::math::matrix m_lightingMisc;
};

// Columns of m_material: diffuse factor (with alpha), specular colour (exponent in w),
// Fresnel (scale, power), unused.
class Material {
public:
    Material();
    virtual ~Material() = default;

    void SetDiffuse(quv::math::v4 c) { m_material.set_x(c); }
    void SetSpecular(quv::math::v4 c) { m_material.set_y(c); }
    void SetFresnel(quv::math::v4 f) { m_material.set_z(f); }

    quv::math::matrix m_material;
};

using LightPtr = quv::common::SharedPtr<Light>;
using MaterialPtr = quv::common::SharedPtr<Material>;

}  // namespace quv::graph
