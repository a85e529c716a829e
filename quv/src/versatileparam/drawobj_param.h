// The drawing state shared by a group of draw objects: colour, the five modes of the draw style
// word and the lighting material's coefficients, applied to every governed object.
#pragma once

#include <cstdint>
#include <vector>

#include "common/join_order_list.h"
#include "graphics/arl/gxm/light_material.h"
#include "math/vector.h"
#include "versatileparam/versatile_param.h"

namespace quv::graph {

class DrawObj;

class DrawObjParam : public VersatileParam {
public:
    DrawObjParam();
    const char* GetParamName() const override { return m_param_name; }
    ~DrawObjParam() override;
    // Applies the set to every governed object, then the coefficients to the material; -1 when
    // it governs none.
    int32_t Set() override;
    // Reads the first governed object back; -1 when it governs none.
    int32_t Get() override;
    int32_t Create(int mode) override;
    int32_t Read(const cxml::Element* element) override;
    virtual int32_t SetEach(DrawObj* object);
    virtual int32_t GetEach(DrawObj* object);

    int32_t Init();
    int32_t AddDrawObj(DrawObj* object);
    // Stops governing the object and withdraws the set's deletion callback from it.
    int32_t DelDrawObj(DrawObj* object);
    static void delete_cb(DrawObj* object, void* data);

    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    const char* m_name;
    int32_t m_drawobj_id;
    common::JoinOrderList<DrawObj> m_list;
    math::v4 m_color;
    int32_t m_blend;
    int32_t m_depth;
    int32_t m_lighting;
    int32_t m_face_cull;
    int32_t m_scissor;
    float m_lambert_coeff;
    float m_specular_coeff;
    float m_specular_power;
    float m_fresnel_front;
    float m_fresnel_control;
    float m_fresnel_coeff;
    MaterialPtr m_material;

private:
    void CoefficientsToMaterial();
    void CoefficientsFromMaterial();
};

}  // namespace quv::graph
