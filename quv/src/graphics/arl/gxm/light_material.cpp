// Defaults of lights and materials: a white point light at the origin without attenuation
// and a white diffuse material without specular or Fresnel terms.
#include "graphics/arl/gxm/light_material.h"

namespace quv::graph {

Light::Light()
    : m_spotLight(quv::math::v4(0.0f, 0.0f, 0.0f, 1.0f), quv::math::v4(1.0f, 0.0f, 0.0f, 0.0f),
                  quv::math::v4(1.0f), quv::math::v4(0.0f)),
      m_lightingMisc(quv::math::v4(0.0f, 0.0f, 0.0f, 1.0f), quv::math::v4(1.0f),
                     quv::math::v4(0.0f), quv::math::v4(0.0f)) {}

Material::Material()
    : m_material(quv::math::v4(1.0f), quv::math::v4(0.0f), quv::math::v4(0.0f),
                 quv::math::v4(0.0f)) {}

}  // namespace quv::graph
