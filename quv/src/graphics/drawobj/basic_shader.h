// The framework's default shader: vertex arrays drawn as triangle strips, untextured or
// textured, unlit or lit, through the embedded basic programs.
#pragma once

#include "cg/drawobj/basic_image_fp.h"
#include "cg/drawobj/basic_image_vp.h"
#include "cg/drawobj/basic_lighting_image_fp.h"
#include "cg/drawobj/basic_lighting_image_vp.h"
#include "cg/drawobj/basic_lighting_rect_fp.h"
#include "cg/drawobj/basic_lighting_rect_vp.h"
#include "cg/drawobj/basic_rect_fp.h"
#include "cg/drawobj/basic_rect_vp.h"
#include "graphics/arl/gxm/light_material.h"
#include "graphics/arl/gxm/shader_object.h"

namespace quv::graph {

// Carries one draw request from a draw object to a shader. The caller fills a ShaderDrawArg with
// borrowed pointers and counts, then calls Draw through the Shader interface. BasicShader serves
// the request with one of four vertex and fragment program pairs, chosen by whether lighting
// inputs and texture inputs are present. The arg owns nothing, so what it points to must stay
// alive for the whole call.
struct ShaderDrawArg {
    virtual ~ShaderDrawArg() = default;

    // First of arrayCount consecutive vertex arrays; PlaneObj passes either one shared quad or
    // three strips.
    arl::VertexArray* pVertexArrays = nullptr;
    // Counted per array, not in total: a nine-slice plane passes 8 here with arrayCount 3.
    uint32_t vertexCount = 0;
    uint32_t arrayCount = 0;
    // Start of a slot array in which entries may hold no surface, so textureCount is the number of
    // slots, not of loaded textures.
    const SurfacePtr* pTextures = nullptr;
    uint32_t textureCount = 0;
    const quv::math::v4* pTextureRegion = nullptr;
    // Null selects unlit drawing, even when a material is set.
    Light* pLight = nullptr;
    Material* pMaterial = nullptr;
};

class Shader {
public:
    virtual ~Shader() = default;
    // 0, or an error code when nothing could be drawn.
    virtual int32_t Draw(const ShaderDrawArg& arg) = 0;
};
using ShaderPtr = quv::common::SharedPtr<Shader>;

class BasicShader : public Shader {
public:
    static constexpr int32_t kErrorNoShader = int32_t(0x80AF0022);

    using RectPair =
        arl::TypedShaderPair<quv::quv_cg_drawobj_basic_rect_vp, quv::quv_cg_drawobj_basic_rect_fp>;
    using ImagePair = arl::TypedShaderPair<quv::quv_cg_drawobj_basic_image_vp,
                                           quv::quv_cg_drawobj_basic_image_fp>;
    using LightingImagePair = arl::TypedShaderPair<quv::quv_cg_drawobj_basic_lighting_image_vp,
                                                   quv::quv_cg_drawobj_basic_lighting_image_fp>;
    using LightingRectPair = arl::TypedShaderPair<quv::quv_cg_drawobj_basic_lighting_rect_vp,
                                                  quv::quv_cg_drawobj_basic_lighting_rect_fp>;

    BasicShader() = default;
    ~BasicShader() override;
    // Copying is barred because the class holds raw pair pointers, which a copy would share.
    BasicShader(const BasicShader&) = delete;
    BasicShader& operator=(const BasicShader&) = delete;

    // Lit when both a light and a material are given; textured when the first texture and a
    // texture region are given.
    int32_t Draw(const ShaderDrawArg& arg) override;
    int32_t DrawRect(const ShaderDrawArg& arg);
    int32_t DrawImage(const ShaderDrawArg& arg);
    int32_t DrawLightingRect(const ShaderDrawArg& arg);
    int32_t DrawLightingImage(const ShaderDrawArg& arg);

    RectPair* rect_pair() const { return m_pRectShaderPair; }
    ImagePair* image_pair() const { return m_pImageShaderPair; }
    LightingRectPair* lighting_rect_pair() const { return m_pLightingRectShaderPair; }
    LightingImagePair* lighting_image_pair() const { return m_pLightingImageShaderPair; }

private:
    // The pairs start null, so the accessors above can return null.
    RectPair* m_pRectShaderPair = nullptr;
    ImagePair* m_pImageShaderPair = nullptr;
    LightingRectPair* m_pLightingRectShaderPair = nullptr;
    LightingImagePair* m_pLightingImageShaderPair = nullptr;
};

}  // namespace quv::graph
