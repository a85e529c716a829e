/*
 * Owns the graphics context and the drawing state shared by the rest of the demo. InitFunc opens
 * the library and builds the targets, shaders and models; RenderFrame then wraps each frame around
 * a draw callback, and TermFunc takes everything down. A draw goes through UseShader, which
 * reserves uniform buffers, then SetUniform or one of the grouped setters, then DrawModel. The
 * global matrices, light, material and fog are read when the uniforms are set, so changes to them
 * have to come before that.
 */
#include "graphics.h"

#include <kiv/ctrl.h>
#include <kiv/kernel.h>

#include <cstring>

#include "gpu/display_chain.h"
#include "gpu/programs.h"
#include "matrix/matrix.h"

// Program binaries made by the shader tool.
void get_demos_clear_vp_data(const unsigned char*& data, unsigned& size);
void get_demos_clear_fp_data(const unsigned char*& data, unsigned& size);
void get_cinder_screen_vtc_vp_data(const unsigned char*& data, unsigned& size);
void get_cinder_screen_vtc_fp_data(const unsigned char*& data, unsigned& size);
void get_cinder_screen_vc_vp_data(const unsigned char*& data, unsigned& size);
void get_cinder_screen_vc_fp_data(const unsigned char*& data, unsigned& size);
void get_cinder_model_vn_vp_data(const unsigned char*& data, unsigned& size);
void get_cinder_model_vn_fp_data(const unsigned char*& data, unsigned& size);
void get_cinder_model_vtc_vp_data(const unsigned char*& data, unsigned& size);
void get_cinder_model_vtc_fp_data(const unsigned char*& data, unsigned& size);

KivGxmContext* gContext;
Shader shader[5];
Light light;
Material material;
Fog fog;
Tex2d tex2d;
float wMatrix[16], vMatrix[16], pMatrix[16];
int32_t exitflag;
int32_t vcount;

namespace {

constexpr KivSize kCdramUnit = 256 * 1024;
constexpr KivSize kPage = 4096;

DisplayChain s_DispBuf;
KivUID s_DepthBlock;
KivGxmDepthStencilSurface s_Depth;
KivGxmRenderTarget* s_RenderTarget;
KivGxmShaderPatcher* s_ShaderPatcher;
int s_SpriteCount;
int s_ScaleX = 1, s_ScaleY = 1;
int s_FadeKind, s_FadeStep;
uint32_t s_FadeColor;
// SetUniform writes into whatever these point at, so its shader index has to be the one last
// passed to UseShader.
void* s_Uniforms[2];  // vertex and fragment buffers of the bound shader

// Each DrawSprite call in a frame takes its own entry of sprite, so a later sprite does not
// overwrite the vertices of an earlier one.
Model clear, sprite[kSpriteMax], fade;
// Storage for the matrix stack, eight matrices deep, which bounds how far PushMatrix calls may
// nest.
float sMatrix[8][16];

struct UniformName {
    const char* name;
    bool fragment;
};

// A list shorter than kUniformMax is filled with null names by the initialiser, and InitShader
// stops at the first of them.
struct ShaderSpec {
    void (*vertex)(const unsigned char*&, unsigned&);
    void (*fragment)(const unsigned char*&, unsigned&);
    uint32_t flags;
    UniformName uniforms[kUniformMax];
};

// Rows are in the order of the shader indices and names in the order of the uniform slots, because
// SetUniform uses the same two numbers here and in shader. A name inserted in the middle would
// shift every slot after it.
const ShaderSpec kShaders[5] = {
    {get_demos_clear_vp_data, get_demos_clear_fp_data, kAttrPosition2, {{"col", true}}},
    {get_cinder_screen_vtc_vp_data,
     get_cinder_screen_vtc_fp_data,
     kAttrPosition3 | kAttrTexCoord | kAttrColor,
     {{"lcdw", false}, {"lcdh", false}, {"texw", false}, {"texh", false}}},
    {get_cinder_screen_vc_vp_data,
     get_cinder_screen_vc_fp_data,
     kAttrPosition3 | kAttrColor,
     {{"lcdw", false}, {"lcdh", false}}},
    {get_cinder_model_vn_vp_data,
     get_cinder_model_vn_fp_data,
     kAttrPosition3 | kAttrNormal,
     {{"wvp", false},
      {"lpos", false},
      {"epos", false},
      {"ac", false},
      {"ldc", false},
      {"lsc", false},
      {"lka", false},
      {"lkb", false},
      {"lkc", false},
      {"mec", false},
      {"mac", false},
      {"mdc", false},
      {"msc", false},
      {"mk", false},
      {"maa", false},
      {"fzs", false},
      {"fze", false},
      {"fc", false},
      {"fge", true}}},
    {get_cinder_model_vtc_vp_data,
     get_cinder_model_vtc_fp_data,
     kAttrPosition3 | kAttrTexCoord | kAttrColor,
     {{"wvp", false}, {"fzs", false}, {"fze", false}, {"fc", false}, {"fge", true}}},
};

// Builds the vertex and fragment programs for one shader whose two program ids are already
// registered.
void SetupShader(Shader* s, uint32_t flags) {
    const KivGxmProgram* vp = kivGxmShaderPatcherGetProgramFromId(s->vertexId);
    struct Attribute {
        uint32_t flag;
        const char* name;
        uint8_t format;
        uint8_t components;
        uint16_t bytes;
    };
    // The order of this table is the order of the fields in a vertex. Position3, texture
    // coordinate and colour land at offsets 0, 12 and 20 with a stride of 24, which is how
    // VertexPT is filled.
    static const Attribute kAttributes[] = {
        {kAttrPosition3, "aPosition", KIV_GXM_ATTRIBUTE_FORMAT_F32, 3, 12},
        {kAttrPosition2, "aPosition", KIV_GXM_ATTRIBUTE_FORMAT_F32, 2, 8},
        {kAttrNormal, "aNormal", KIV_GXM_ATTRIBUTE_FORMAT_F32, 3, 12},
        {kAttrTexCoord, "aTexCoord", KIV_GXM_ATTRIBUTE_FORMAT_F32, 2, 8},
        {kAttrColor, "aColor", KIV_GXM_ATTRIBUTE_FORMAT_U8N, 4, 4},
    };
    KivGxmVertexAttribute attributes[5];
    uint32_t count = 0;
    uint16_t offset = 0;
    for (const Attribute& a : kAttributes) {
        if (!(flags & a.flag)) continue;
        // An attribute the program lacks keeps its place in the vertex but is not fed.
        if (const KivGxmProgramParameter* p = kivGxmProgramFindParameterByName(vp, a.name)) {
            attributes[count++] = {0, offset, a.format, a.components,
                                   uint16_t(kivGxmProgramParameterGetResourceIndex(p))};
        }
        offset = uint16_t(offset + a.bytes);
    }
    // After the loop the offset is the size of the whole vertex, so it serves as the stride.
    const KivGxmVertexStream stream{offset, KIV_GXM_INDEX_SOURCE_INDEX_16BIT};
    kivGxmShaderPatcherCreateVertexProgram(s_ShaderPatcher, s->vertexId, attributes, count, &stream,
                                           1, &s->vertexProgram);
    // Matches the format SetupTexture gives every texture; the two have to change together.
    if (flags & kAttrTexCoord)
        kivGxmShaderPatcherSetFragmentTextureFormat(s_ShaderPatcher, 0,
                                                    KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ARGB);
    const KivGxmBlendInfo blend = AlphaBlend();
    // The vertex program is passed along so that the fragment program is made to fit its outputs.
    kivGxmShaderPatcherCreateFragmentProgram(
        s_ShaderPatcher, s->fragmentId, KIV_GXM_OUTPUT_REGISTER_FORMAT_UCHAR4,
        KIV_GXM_MULTISAMPLE_NONE, &blend, vp, &s->fragmentProgram);
}

// The finished programs go first, and only then the registered ids they were made from.
void TermShader(Shader* s) {
    kivGxmShaderPatcherReleaseFragmentProgram(s_ShaderPatcher, s->fragmentProgram);
    kivGxmShaderPatcherReleaseVertexProgram(s_ShaderPatcher, s->vertexProgram);
    kivGxmShaderPatcherUnregisterProgram(s_ShaderPatcher, s->fragmentId);
    kivGxmShaderPatcherUnregisterProgram(s_ShaderPatcher, s->vertexId);
}

// For each shader the ids are registered first, since both SetupShader and the uniform lookup work
// from them.
void InitShader() {
    const KivGxmShaderPatcherParams params{patcher_host_alloc, patcher_host_free};
    kivGxmShaderPatcherCreate(&params, &s_ShaderPatcher);
    for (int i = 0; i < 5; ++i) {
        Shader& s = shader[i];
        const ShaderSpec& spec = kShaders[i];
        kivGxmShaderPatcherRegisterProgram(s_ShaderPatcher, Program(spec.vertex), &s.vertexId);
        kivGxmShaderPatcherRegisterProgram(s_ShaderPatcher, Program(spec.fragment), &s.fragmentId);
        SetupShader(&s, spec.flags);
        for (int u = 0; u < kUniformMax && spec.uniforms[u].name; ++u)
            s.uniform[u] = FindUniform(spec.uniforms[u].fragment ? s.fragmentId : s.vertexId,
                                       spec.uniforms[u].name);
    }
}

void SetQuadIndices(Model& m) {
    if (!m.indices) return;
    for (uint16_t i = 0; i < 4; ++i) m.indices[i] = i;
}

void InitModels() {
    SetupModel(&clear, 8, 3, 4, 2, 3, 2);
    if (clear.vertices) {
        // One triangle with corners at -1 and 3 covers the whole -1 to 1 square, so clearing needs
        // no second triangle.
        static const float kTriangle[6] = {-1, -1, 3, -1, -1, 3};
        std::memcpy(clear.vertices, kTriangle, sizeof kTriangle);
    }
    if (clear.indices)
        for (uint16_t i = 0; i < 3; ++i) clear.indices[i] = i;
    for (Model& m : sprite) {
        SetupModel(&m, sizeof(VertexPT), 4, 4, 2, 4, 2);
        SetQuadIndices(m);
    }
    SetupModel(&fade, sizeof(VertexPC), 4, 4, 2, 4, 2);
    SetQuadIndices(fade);
    s_SpriteCount = 0;
}

// Sets the starting values of the shared blocks. Ball drawing later replaces the material's
// colours and alpha, and each sprite replaces the texture size.
void InitBlocks() {
    light = Light{{1, 1, 1, 1},
                  {0, 0, 1, 1},
                  {0.6f, 0.6f, 0.6f},
                  {0.9f, 0.9f, 0.9f},
                  {0.9f, 0.9f, 0.9f},
                  1.0f,
                  0.0f,
                  0.0f};
    material = Material{{0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, 1.0f, 5.0f};
    fog = Fog{50.0f, 500.0f, {0.4f, 0.0f, 0.0f}, 1.0f};
    tex2d = Tex2d{float(kScreenWidth), float(kScreenHeight), 0.0f, 0.0f};
    LoadIdentity(pMatrix);
    Perspective(pMatrix, 0.7853982f, float(kScreenWidth) / float(kScreenHeight), 1.0f, 1000.0f);
    // The view stays at identity, so world positions are also positions relative to the eye.
    LoadIdentity(vMatrix);
    LoadIdentity(wMatrix);
    SetMatrixStack(sMatrix, 8);
}

}  // namespace

// Allocates separate vertex and index blocks and leaves their contents to the caller. The model is
// emptied first, so whatever is not allocated stays null and DrawModel skips it. A model still in
// use has to go through TermModel before it is set up again, or its blocks are lost.
void SetupModel(Model* model, uint32_t vertexSize, uint32_t vertexCount, uint32_t vertexAlign,
                uint32_t indexSize, uint32_t indexCount, uint32_t indexAlign) {
    *model = Model{-1, -1, nullptr, nullptr};
    // Blocks are requested with kPage, 4096 bytes, so a stricter alignment is refused and the
    // pointer stays null.
    if (vertexAlign <= 4096)
        model->vertices =
            AllocMapped("cinder", &model->vertexBlock, KIV_KERNEL_MEMBLOCK_TYPE_USER_RW,
                        KivSize(vertexSize) * vertexCount, kPage, KIV_GXM_MEMORY_ATTRIB_READ);
    if (indexAlign <= 4096)
        model->indices = static_cast<uint16_t*>(
            AllocMapped("cinder", &model->indexBlock, KIV_KERNEL_MEMBLOCK_TYPE_USER_RW,
                        KivSize(indexSize) * indexCount, kPage, KIV_GXM_MEMORY_ATTRIB_READ));
}

// Clearing the model afterwards means a later DrawModel returns early instead of reading freed
// memory.
void TermModel(Model* model) {
    FreeMapped(model->indexBlock, model->indices);
    FreeMapped(model->vertexBlock, model->vertices);
    *model = Model{-1, -1, nullptr, nullptr};
}

void SetupTexture(Texture* texture, uint32_t width, uint32_t height, const uint32_t* pixels) {
    // Four bytes per pixel with no padding between rows, so a 256 by 192 image takes 196,608
    // bytes. Widening before the multiplication keeps it out of 32-bit arithmetic where KivSize is
    // wider.
    const KivSize bytes = KivSize(width) * height * 4;
    texture->data = AllocMapped("cinder", &texture->block, KIV_KERNEL_MEMBLOCK_TYPE_USER_CDRAM_RW,
                                bytes, kCdramUnit, KIV_GXM_MEMORY_ATTRIB_READ);
    if (!texture->data) return;
    std::memcpy(texture->data, pixels, bytes);
    KivGxmTexture& t = texture->texture;
    kivGxmTextureInitLinear(&t, texture->data, KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ARGB, width, height,
                            1);
    kivGxmTextureSetMinFilter(&t, KIV_GXM_TEXTURE_FILTER_LINEAR);
    kivGxmTextureSetMagFilter(&t, KIV_GXM_TEXTURE_FILTER_LINEAR);
    kivGxmTextureSetMipFilter(&t, KIV_GXM_TEXTURE_MIP_FILTER_ENABLED);
    // Repeating lets coordinates run past 1, which the scrolling water relies on: its offsets push
    // u and v up to about 2.
    kivGxmTextureSetUAddrMode(&t, KIV_GXM_TEXTURE_ADDR_REPEAT);
    kivGxmTextureSetVAddrMode(&t, KIV_GXM_TEXTURE_ADDR_REPEAT);
}

void TermTexture(Texture* texture) {
    FreeMapped(texture->block, texture->data);
    texture->block = -1;
    texture->data = nullptr;
}

// Binds both programs and reserves new uniform buffers for them. Values set for an earlier shader
// do not carry over, so the uniforms have to be set again after each call.
void UseShader(int index) {
    kivGxmSetVertexProgram(gContext, shader[index].vertexProgram);
    kivGxmSetFragmentProgram(gContext, shader[index].fragmentProgram);
    kivGxmReserveVertexDefaultUniformBuffer(gContext, &s_Uniforms[0]);
    kivGxmReserveFragmentDefaultUniformBuffer(gContext, &s_Uniforms[1]);
}

void SetUniform(int index, int slot, const float* data, uint32_t count) {
    const KivGxmProgramParameter* p = shader[index].uniform[slot];
    // A uniform the program does not contain has a null entry and is quietly skipped, so callers
    // can set the full list.
    if (!p) return;
    const bool fragment = kShaders[index].uniforms[slot].fragment;
    kivGxmSetUniformDataF(s_Uniforms[fragment ? 1 : 0], p, 0, count, data);
}

// Moves the light and the eye into the model's own space with the inverse of wMatrix, so lighting
// can work on untransformed vertices. The world matrix must be final and invertible, so a scale of
// zero would not do.
void SetLitUniforms() {
    float wvp[16], inverse[16], lpos[4], epos[4];
    // The factors go in the order world, view, projection.
    Mult3Matrix(wvp, wMatrix, vMatrix, pMatrix);
    InverseMatrix(inverse, wMatrix);
    MultMatrixVector(lpos, inverse, light.lpos);
    MultMatrixVector(epos, inverse, light.epos);
    const struct {
        int slot;
        const float* data;
        uint32_t count;
    } values[] = {{kLWvp, wvp, 16},         {kLLpos, lpos, 3},        {kLEpos, epos, 3},
                  {kLAc, light.ac, 3},      {kLLdc, light.ldc, 3},    {kLLsc, light.lsc, 3},
                  {kLLka, &light.lka, 1},   {kLLkb, &light.lkb, 1},   {kLLkc, &light.lkc, 1},
                  {kLMec, material.mec, 3}, {kLMac, material.mac, 3}, {kLMdc, material.mdc, 3},
                  {kLMsc, material.msc, 3}, {kLMk, &material.mk, 1},  {kLMaa, &material.maa, 1},
                  {kLFzs, &fog.fzs, 1},     {kLFze, &fog.fze, 1},     {kLFc, fog.fc, 3},
                  {kLFge, &fog.fge, 1}};
    for (const auto& v : values) SetUniform(kShaderModelVn, v.slot, v.data, v.count);
}

// The caller's switch takes the place of fog.fge, so one shader serves both fogged and unfogged
// models. wMatrix has to be final by the time of the call.
void SetTexturedUniforms(float fogSwitch) {
    float wvp[16];
    Mult3Matrix(wvp, wMatrix, vMatrix, pMatrix);
    SetUniform(kShaderModelVtc, kTWvp, wvp, 16);
    SetUniform(kShaderModelVtc, kTFzs, &fog.fzs, 1);
    SetUniform(kShaderModelVtc, kTFze, &fog.fze, 1);
    SetUniform(kShaderModelVtc, kTFc, fog.fc, 3);
    SetUniform(kShaderModelVtc, kTFge, &fogSwitch, 1);
}

// The count is a number of indices, not vertices: the icosahedron has 12 vertices but is drawn
// with 60.
void DrawModel(const Model& model, uint32_t primitive, uint32_t count) {
    if (!model.vertices || !model.indices) return;
    kivGxmSetVertexStream(gContext, 0, model.vertices);
    kivGxmDraw(gContext, primitive, KIV_GXM_INDEX_FORMAT_U16, model.indices, count);
}

// The scale stays in force for all later sprites until it is set again.
void SpriteScale(int sx, int sy) {
    s_ScaleX = sx;
    s_ScaleY = sy;
}

// Draws one textured rectangle with x and y as its top left corner. The caller binds the texture
// first; u, v, w and h are in texels, and texw and texh pass the full texture size to the shader.
// Sprites beyond kSpriteMax in a frame are dropped.
void DrawSprite(int x, int y, int w, int h, int texw, int texh, int u, int v, int alpha) {
    if (s_SpriteCount >= kSpriteMax) return;
    Model& m = sprite[s_SpriteCount++];
    if (!m.vertices) return;
    // White with the given alpha: 128 gives 0x80FFFFFF. Alpha has to be 0 to 255, since higher
    // bits would be shifted out.
    const uint32_t color = (uint32_t(alpha) << 24) + 0xFFFFFF;
    const float x0 = float(x), y0 = float(y);
    // The scale stretches the rectangle on screen only; the texel range below still uses the plain
    // w and h.
    const float x1 = float(x + w * s_ScaleX), y1 = float(y + h * s_ScaleY);
    const float u0 = float(u), v0 = float(v), u1 = float(u + w), v1 = float(v + h);
    auto* q = static_cast<VertexPT*>(m.vertices);
    q[0] = {x0, y1, 0, u0, v1, color};
    q[1] = {x1, y1, 0, u1, v1, color};
    q[2] = {x0, y0, 0, u0, v0, color};
    q[3] = {x1, y0, 0, u1, v0, color};
    UseShader(kShaderScreenVtc);
    tex2d.texw = float(texw);
    tex2d.texh = float(texh);
    SetUniform(kShaderScreenVtc, kULcdw, &tex2d.lcdw, 1);
    SetUniform(kShaderScreenVtc, kULcdh, &tex2d.lcdh, 1);
    SetUniform(kShaderScreenVtc, kUTexw, &tex2d.texw, 1);
    SetUniform(kShaderScreenVtc, kUTexh, &tex2d.texh, 1);
    DrawModel(m, KIV_GXM_PRIMITIVE_TRIANGLE_STRIP, 4);
}

// Kind 1 fades the colour away, any other nonzero kind fades it in, and 0 means no fade. Only the
// low 24 bits of the colour are used.
void FadeSetup(int kind, uint32_t color) {
    s_FadeKind = kind;
    s_FadeColor = color;
    s_FadeStep = 0;
}

// Nonzero while a fade is running; DrawState polls it right after FadeDraw to know when to move
// on.
int FadeState() {
    return s_FadeKind;
}

void FadeDraw() {
    if (s_FadeStep >= 255 || !s_FadeKind) {
        s_FadeKind = 0;
        return;
    }
    // For kind 1 alpha runs 255, 251 and so on down to 3; for kind 2 it runs 0, 4 and so on up to
    // 252.
    const uint32_t alpha = uint32_t(s_FadeKind == 1 ? 255 - s_FadeStep : s_FadeStep) & 0xFF;
    const uint32_t color = (s_FadeColor & 0xFFFFFF) | (alpha << 24);
    if (fade.vertices) {
        auto* q = static_cast<VertexPC*>(fade.vertices);
        q[0] = {0, float(kScreenHeight), 0, color};
        q[1] = {float(kScreenWidth), float(kScreenHeight), 0, color};
        q[2] = {0, 0, 0, color};
        q[3] = {float(kScreenWidth), 0, 0, color};
        UseShader(kShaderScreenVc);
        SetUniform(kShaderScreenVc, kULcdw, &tex2d.lcdw, 1);
        SetUniform(kShaderScreenVc, kULcdh, &tex2d.lcdh, 1);
        DrawModel(fade, KIV_GXM_PRIMITIVE_TRIANGLE_STRIP, 4);
    }
    // The step advances even when the quad has no vertices, so a failed allocation cannot hold the
    // game in a fade state.
    s_FadeStep += 4;
    // After 64 draws the step reaches 256 and the fade ends within this call, without waiting for
    // another frame.
    if (s_FadeStep > 254) {
        s_FadeKind = 0;
        s_FadeStep = 255;
    }
}

// The order follows the dependencies: the library before the context, and both before the targets,
// shaders and models. It has to finish before InitGame, which allocates mapped memory through the
// same helpers.
void InitFunc() {
    kivCtrlSetSamplingMode(KIV_CTRL_MODE_ANALOG);
    kivGxmInitialize(0x1000000);
    const KivGxmContextParams params{0x20000, 0x200000, 0x80000, 0x4000, 0x40};
    kivGxmCreateContext(&params, &gContext);
    kivGxmCreateRenderTarget(kScreenWidth, kScreenHeight, 0, &s_RenderTarget);
    InitDisplayChain(&s_DispBuf, "cinder");
    void* depth =
        AllocMapped("cinder", &s_DepthBlock, KIV_KERNEL_MEMBLOCK_TYPE_USER_RW,
                    KivSize(kScreenWidth) * kScreenHeight * 4, kPage, KIV_GXM_MEMORY_ATTRIB_RW);
    kivGxmDepthStencilSurfaceInit(&s_Depth, KIV_GXM_DEPTH_STENCIL_FORMAT_DF32,
                                  KIV_GXM_DEPTH_STENCIL_SURFACE_LINEAR, kScreenWidth, depth,
                                  nullptr);
    InitShader();
    InitModels();
    InitBlocks();
}

void TermFunc(void (*term)()) {
    // Waits for the GPU to finish, because it may still be reading the buffers released below.
    kivGxmFinish(gContext);
    // The caller's own models and textures are released here, while the context and library still
    // exist.
    if (term) term();
    TermModel(&fade);
    for (Model& m : sprite) TermModel(&m);
    TermModel(&clear);
    // Shaders have to go before the patcher that made them.
    for (Shader& s : shader) TermShader(&s);
    kivGxmShaderPatcherDestroy(s_ShaderPatcher);
    FreeMapped(s_DepthBlock, s_Depth.depthData);
    TermDisplayChain(&s_DispBuf);
    kivGxmDestroyRenderTarget(s_RenderTarget);
    kivGxmDestroyContext(gContext);
    kivGxmTerminate();
}

// Draws and presents one frame. The callback runs inside the open scene, so it may draw but must
// not begin a scene of its own.
void RenderFrame(void (*draw)()) {
    DisplayChain& d = s_DispBuf;
    // The sync object and the colour surface are taken with the same back index, so the scene
    // waits on the buffer it draws into.
    const KivGxmScene scene{0, s_RenderTarget, d.sync[d.back], {}};
    kivGxmBeginScene(gContext, &scene, &d.surface[d.back], &s_Depth);
    UseShader(kShaderClear);
    static const float kBlack[4] = {0, 0, 0, 1};
    SetUniform(kShaderClear, kUCol, kBlack, 4);
    DrawModel(clear, KIV_GXM_PRIMITIVE_TRIANGLES, 3);
    if (draw) draw();
    kivGxmEndScene(gContext, nullptr, nullptr);
    // The flip comes after the scene has ended, since until then commands may still be added to
    // this buffer.
    FlipDisplayChain(&d);
    // Hands the whole sprite pool back for the next frame; without this, sprites would stop
    // appearing once kSpriteMax had been drawn.
    s_SpriteCount = 0;
    // Counts frames from 0 to 65535 and wraps; the game takes its random seeds from it.
    vcount = (vcount + 1) % 65536;
}
