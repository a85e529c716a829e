/*
 * Keeps the saucers and stars as plain arrays, moves them once a frame and draws them as blended
 * meshes over a black clear. init_graphics must run first, as it creates the context, programs,
 * meshes and matrix stack that drawing uses; shutdown_graphics releases them. In each frame
 * update_graphics turns a changed s_Select into saucer states, update_ufo turns the states into
 * positions and colours, and render_graphics draws them, adds the dialog and flips. inc_select and
 * dec_select only change the selection and its timer, so the next update starts the animation.
 */
#include "scene.h"

#include <kiv/gxm.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "gpu/display_chain.h"
#include "gpu/programs.h"
#include "kweb_mail_dialog/font.h"
#include "kweb_mail_dialog/mail_dialog.h"
#include "kweb_mail_dialog/meshes.h"
#include "matrix/matrix.h"

void get_demos_clear_vp_data(const unsigned char*& data, unsigned& size);
void get_demos_clear_fp_data(const unsigned char*& data, unsigned& size);
void get_kweb_mail_dialog_fixedlight_vp_data(const unsigned char*& data, unsigned& size);
void get_kweb_mail_dialog_fixedlight_fp_data(const unsigned char*& data, unsigned& size);

// Stored row by row from the top: row i, column j is element 5 * i + j, so element 7 is row 1,
// column 2.
Ufo s_Ufo[kUfoCount];
Star s_Star[kStarCount];
// Glyph number, 0 to 26. It indexes font_data, so every change wraps or clamps it.
int32_t s_Select;
int32_t s_Frame;
// The value of s_Frame from which the 180-frame wait is counted; a button press or a loaded
// snapshot restarts the wait.
int32_t s_PrevFrame;
// Index of the colour being faded to; the fade starts from the entry before it, or from entry 5
// when this is 0.
int32_t s_Color;

namespace {

constexpr const char* kName = "kweb_mail_dialog";
constexpr float kColorCycle[6][3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                     {0, 1, 1}, {0, 0, 1}, {1, 0, 1}};
constexpr float kPi = 3.14159265f;

// Owns two mapped blocks. A null pointer marks a failed allocation, and DrawMesh then skips the
// mesh.
struct Mesh {
    KivUID vertexBlock;
    KivUID indexBlock;
    void* vertices;
    uint16_t* indices;
    uint32_t count;
};

KivGxmContext* gContext;
KivGxmRenderTarget* s_RenderTarget;
KivGxmShaderPatcher* s_ShaderPatcher;
DisplayChain s_DispBuf;
KivUID s_DepthBlock;
KivGxmDepthStencilSurface s_Depth;
KivGxmShaderPatcherId s_ClearVertexId, s_ClearFragmentId, s_SceneVertexId, s_SceneFragmentId;
KivGxmVertexProgram *s_ClearVertex, *s_SceneVertex;
KivGxmFragmentProgram *s_ClearFragment, *s_SceneFragment;
// Null when the program lacks the uniform; each use checks for that before writing.
const KivGxmProgramParameter *s_ClearColour, *s_Wvp, *s_Lpos, *s_Epos, *s_Tint;
Mesh s_Clear, s_UfoMesh, s_StarMesh;
float s_Projection[16], s_View[16], s_World[16];
float s_Stack[4][16];
// The selection that the saucer states already follow; a difference from s_Select starts a new
// animation.
int32_t prev_select;

// Scales by 1 / 2^31. With a RAND_MAX of 2^31 - 1 the result runs from 0 to 1, and 1 itself can
// occur through float rounding.
float Uniform() {
    return float(std::rand()) * (1.0f / 2147483648.0f);
}

// Register index of a vertex input; a missing name falls back to register 0.
uint16_t Register(KivGxmShaderPatcherId id, const char* name) {
    const KivGxmProgramParameter* p =
        kivGxmProgramFindParameterByName(kivGxmShaderPatcherGetProgramFromId(id), name);
    return p ? uint16_t(kivGxmProgramParameterGetResourceIndex(p)) : 0;
}

// A mesh in its own blocks: `vertexBytes` of vertices, `count` indices 0, 1, 2, ...
void SetupMesh(Mesh* m, KivSize vertexBytes, uint32_t count) {
    m->count = count;
    m->vertices = AllocMapped(kName, &m->vertexBlock, KIV_KERNEL_MEMBLOCK_TYPE_USER_RW, vertexBytes,
                              4096, KIV_GXM_MEMORY_ATTRIB_READ);
    // 0x1000 bytes hold 2048 indices of 16 bits, and the largest mesh needs 432. A bigger mesh
    // needs a bigger block here.
    m->indices =
        static_cast<uint16_t*>(AllocMapped(kName, &m->indexBlock, KIV_KERNEL_MEMBLOCK_TYPE_USER_RW,
                                           0x1000, 4096, KIV_GXM_MEMORY_ATTRIB_READ));
    if (m->indices)
        for (uint32_t i = 0; i < count; ++i) m->indices[i] = uint16_t(i);
}

void TermMesh(Mesh* m) {
    FreeMapped(m->indexBlock, m->indices);
    FreeMapped(m->vertexBlock, m->vertices);
}

void DrawMesh(const Mesh& m) {
    if (!m.vertices || !m.indices) return;
    kivGxmSetVertexStream(gContext, 0, m.vertices);
    kivGxmDraw(gContext, KIV_GXM_PRIMITIVE_TRIANGLES, KIV_GXM_INDEX_FORMAT_U16, m.indices, m.count);
}

// Order matters: programs are registered first, because the uniform lookups and the created vertex
// and fragment programs all work from the ids.
void InitPrograms() {
    const KivGxmShaderPatcherParams params{patcher_host_alloc, patcher_host_free};
    kivGxmShaderPatcherCreate(&params, &s_ShaderPatcher);
    kivGxmShaderPatcherRegisterProgram(s_ShaderPatcher, Program(get_demos_clear_vp_data),
                                       &s_ClearVertexId);
    kivGxmShaderPatcherRegisterProgram(s_ShaderPatcher, Program(get_demos_clear_fp_data),
                                       &s_ClearFragmentId);
    kivGxmShaderPatcherRegisterProgram(
        s_ShaderPatcher, Program(get_kweb_mail_dialog_fixedlight_vp_data), &s_SceneVertexId);
    kivGxmShaderPatcherRegisterProgram(
        s_ShaderPatcher, Program(get_kweb_mail_dialog_fixedlight_fp_data), &s_SceneFragmentId);
    s_Wvp = FindUniform(s_SceneVertexId, "wvp");
    s_Lpos = FindUniform(s_SceneVertexId, "lpos");
    s_Epos = FindUniform(s_SceneVertexId, "epos");
    s_Tint = FindUniform(s_SceneVertexId, "color");
    s_ClearColour = FindUniform(s_ClearFragmentId, "col");

    const KivGxmVertexAttribute clearAttribute{0, 0, KIV_GXM_ATTRIBUTE_FORMAT_F32, 2,
                                               Register(s_ClearVertexId, "aPosition")};
    // The stride of 8 bytes is two floats, the x and y of a clear vertex.
    const KivGxmVertexStream clearStream{8, KIV_GXM_INDEX_SOURCE_INDEX_16BIT};
    kivGxmShaderPatcherCreateVertexProgram(s_ShaderPatcher, s_ClearVertexId, &clearAttribute, 1,
                                           &clearStream, 1, &s_ClearVertex);
    kivGxmShaderPatcherCreateFragmentProgram(
        s_ShaderPatcher, s_ClearFragmentId, KIV_GXM_OUTPUT_REGISTER_FORMAT_UCHAR4,
        KIV_GXM_MULTISAMPLE_NONE, nullptr, kivGxmShaderPatcherGetProgramFromId(s_ClearVertexId),
        &s_ClearFragment);

    const KivGxmVertexAttribute sceneAttributes[2] = {
        {0, 0, KIV_GXM_ATTRIBUTE_FORMAT_F32, 3, Register(s_SceneVertexId, "aPosition")},
        {0, 12, KIV_GXM_ATTRIBUTE_FORMAT_F32, 3, Register(s_SceneVertexId, "aNormal")}};
    const KivGxmVertexStream sceneStream{sizeof(MeshVertex), KIV_GXM_INDEX_SOURCE_INDEX_16BIT};
    kivGxmShaderPatcherCreateVertexProgram(s_ShaderPatcher, s_SceneVertexId, sceneAttributes, 2,
                                           &sceneStream, 1, &s_SceneVertex);
    // Only the scene program blends; the clear program gets no blend info and so overwrites the
    // old frame.
    const KivGxmBlendInfo blend = AlphaBlend();
    kivGxmShaderPatcherCreateFragmentProgram(
        s_ShaderPatcher, s_SceneFragmentId, KIV_GXM_OUTPUT_REGISTER_FORMAT_UCHAR4,
        KIV_GXM_MULTISAMPLE_NONE, &blend, kivGxmShaderPatcherGetProgramFromId(s_SceneVertexId),
        &s_SceneFragment);
}

void InitMeshes() {
    SetupMesh(&s_Clear, 0x1000, 3);
    if (s_Clear.vertices) {
        // One triangle covers the whole square from -1 to 1: its long edge, x + y = 2, passes
        // exactly through the corner (1, 1).
        static const float kTriangle[6] = {-1, -1, 3, -1, -1, 3};
        std::memcpy(s_Clear.vertices, kTriangle, sizeof kTriangle);
    }
    // 432 vertices of 24 bytes take 10368 bytes, which fit in 0x3000 (12288).
    SetupMesh(&s_UfoMesh, 0x3000, kUfoVertexCount);
    if (s_UfoMesh.vertices) MakeUfoMesh(static_cast<MeshVertex*>(s_UfoMesh.vertices));
    SetupMesh(&s_StarMesh, 0x1000, kStarVertexCount);
    if (s_StarMesh.vertices) MakeStarMesh(static_cast<MeshVertex*>(s_StarMesh.vertices));
}

// Puts a star back at the far end with a new place, a scale of 0.1 to 0.3 and a speed of 0.1 to
// 0.85. The speed stays below 1, which reset_select uses to recognise a star it has not yet sped
// up.
void init_stars(int i) {
    Star& s = s_Star[i];
    const float scale = 0.1f + Uniform() * 0.2f;
    s.sx = s.sy = s.sz = scale;
    s.x = Uniform() * 60 - 30;
    s.y = Uniform() * 60 - 30;
    s.z = -50;
    s.r = s.g = s.b = s.a = 1;
    s.speed = 0.1f + Uniform() * 0.75f;
}

// Starts the change to glyph c, which must be 0 to 26. Lit dots that are not in place arrive from
// the start, unlit dots that are in place or arriving leave, and the others keep their state.
void set_ufo_animation(int c) {
    for (int i = 0; i < kUfoRows; ++i)
        for (int j = 0; j < kUfoColumns; ++j) {
            Ufo& u = s_Ufo[kUfoColumns * i + j];
            // Bits 2 to 6 hold the five columns: a row byte of 0x38 has bits 3, 4 and 5 set and
            // lights columns 1 to 3.
            if (font_data[c][i] >> (j + 2) & 1) {
                if (u.state != kUfoInPlace) {
                    u.progress = 0;
                    u.state = kUfoArriving;
                }
            } else if (u.state == kUfoInPlace || u.state == kUfoArriving) {
                u.progress = 0;
                u.state = kUfoLeaving;
            }
        }
}

void SetColor(Ufo& u, const float* rgb, float alpha) {
    u.r = rgb[0];
    u.g = rgb[1];
    u.b = rgb[2];
    u.a = alpha;
}

// Derives every saucer's position, turn and colour from the frame number and its state; only
// progress, state and s_Color carry over as animation state.
void update_ufo(int32_t f) {
    const float t = float(f % 256) / 255.0f;
    const float* from = kColorCycle[s_Color == 0 ? 5 : s_Color - 1];
    const float* to = kColorCycle[s_Color];
    const float colour[3] = {from[0] * (1 - t) + to[0] * t, from[1] * (1 - t) + to[1] * t,
                             from[2] * (1 - t) + to[2] * t};
    // t is exactly 1 when f % 256 is 255, so the target moves on once per 256 frames. The next
    // frame has t = 0 and starts from the colour just reached, without a jump.
    if (t >= 1.0f) s_Color = (s_Color + 1) % 6;
    const float a0 = float(f % 360) * kPi / 180.0f;
    for (int i = 0; i < kUfoRows; ++i)
        for (int j = 0; j < kUfoColumns; ++j) {
            Ufo& u = s_Ufo[kUfoColumns * i + j];
            u.y = -float(i - 3) * 2;
            // A whole-number multiple of the angle, from 2 to 12. When f % 360 wraps, each saucer
            // has made whole turns, so the motion stays smooth.
            u.ry = float(i + j + 2) * a0;
            u.rx = u.rz = 0;
            switch (u.state) {
                case kUfoAbsent: {
                    static const float kNone[3] = {0, 0, 0};
                    u.sx = u.sy = u.sz = 0.8f;
                    SetColor(u, kNone, 0);
                    u.z = -50;
                    break;
                }
                case kUfoArriving:
                case kUfoLeaving: {
                    // Leaving plays the arrival backwards: e runs from 0 to 1 or from 1 to 0, and
                    // it drives both alpha and the path from z = -50 to z = 1.
                    const float e = u.state == kUfoArriving ? u.progress : 1 - u.progress;
                    SetColor(u, colour, e);
                    u.z = e * 51 - 50;
                    // Steps of 0.05 make a move last about 20 frames.
                    u.progress += 0.05f;
                    if (u.progress > 1.0f)
                        u.state = u.state == kUfoArriving ? kUfoInPlace : kUfoAbsent;
                    break;
                }
                case kUfoInPlace:
                    u.sx = u.sy = u.sz = 0.8f;
                    SetColor(u, colour, 1);
                    u.z = 1.0f;
                    break;
            }
            u.x = float(j - 2) * 2 + 0.3f * std::sin(u.ry);
            // Every state above sets z afresh, so this sway does not add up over the frames.
            u.z += 0.3f * std::cos(u.ry);
        }
}

// The scene uniforms of one object whose world matrix is s_World.
void SetObjectUniforms(const float* colour) {
    static const float kLight[4] = {1, 1, 1, 1}, kEye[4] = {0, 0, 1, 1};
    float wvp[16], inverse[16], lpos[4], epos[4];
    // Gives projection x view x world, so a vertex passes through the world matrix first.
    Mult3Matrix(wvp, s_World, s_View, s_Projection);
    // The inverse world matrix brings the light and eye points into the mesh's own coordinates,
    // where its positions and normals are.
    InverseMatrix(inverse, s_World);
    MultMatrixVector(lpos, inverse, kLight);
    MultMatrixVector(epos, inverse, kEye);
    void* uniforms = nullptr;
    kivGxmReserveVertexDefaultUniformBuffer(gContext, &uniforms);
    if (s_Wvp) kivGxmSetUniformDataF(uniforms, s_Wvp, 0, 16, wvp);
    if (s_Lpos) kivGxmSetUniformDataF(uniforms, s_Lpos, 0, 3, lpos);
    if (s_Epos) kivGxmSetUniformDataF(uniforms, s_Epos, 0, 3, epos);
    if (s_Tint) kivGxmSetUniformDataF(uniforms, s_Tint, 0, 4, colour);
}

void DrawStars() {
    for (const Star& s : s_Star) {
        PushMatrix(s_World);
        const float position[3] = {s.x, s.y, s.z}, scale[3] = {s.sx, s.sy, s.sz};
        Translate(s_World, position);
        Scale(s_World, scale);
        // Passes r, g, b and a as four consecutive floats, so these fields must stay adjacent and
        // in this order in Star, and likewise in Ufo.
        SetObjectUniforms(&s.r);
        DrawMesh(s_StarMesh);
        PopMatrix(s_World);
    }
}

void DrawUfos() {
    for (const Ufo& u : s_Ufo) {
        if (u.state == kUfoAbsent) continue;
        PushMatrix(s_World);
        const float position[3] = {u.x, u.y, u.z}, scale[3] = {u.sx, u.sy, u.sz};
        // Each call multiplies on the right, so a vertex meets them in reverse: scaled first, then
        // turned about x, y and z, and moved last.
        Translate(s_World, position);
        RotateZ(s_World, u.rz);
        RotateY(s_World, u.ry);
        RotateX(s_World, u.rx);
        Scale(s_World, scale);
        SetObjectUniforms(&u.r);
        DrawMesh(s_UfoMesh);
        PopMatrix(s_World);
    }
}

}  // namespace

int init_graphics() {
    kivGxmInitialize(0x1000000);
    const KivGxmContextParams params{0x20000, 0x200000, 0x80000, 0x4000, 0x40};
    kivGxmCreateContext(&params, &gContext);
    kivGxmCreateRenderTarget(kDisplayWidth, kDisplayHeight, 0, &s_RenderTarget);
    InitDisplayChain(&s_DispBuf, kName);
    // 960 x 544 depth values of 4 bytes take 2088960 bytes, just inside the 0x200000 (2097152)
    // asked for.
    void* depth = AllocMapped(kName, &s_DepthBlock, KIV_KERNEL_MEMBLOCK_TYPE_USER_CDRAM_RW,
                              0x200000, KIV_KERNEL_MEMBLOCK_CDRAM_UNIT, KIV_GXM_MEMORY_ATTRIB_RW);
    kivGxmDepthStencilSurfaceInit(&s_Depth, KIV_GXM_DEPTH_STENCIL_FORMAT_DF32,
                                  KIV_GXM_DEPTH_STENCIL_SURFACE_LINEAR, kDisplayWidth, depth,
                                  nullptr);
    InitPrograms();
    InitMeshes();
    LoadIdentity(s_Projection);
    // The angle is 45 degrees in radians and the aspect is 960 / 544. The far plane at 100 leaves
    // room for new stars, which start 71 units from the origin of the view.
    Perspective(s_Projection, 0.7853982f, 1.7647059f, 1.0f, 100.0f);
    LoadIdentity(s_View);
    // Needed before the first draw: with no capacity, push and pop do nothing, and the transforms
    // of successive objects would pile up in s_World.
    SetMatrixStack(s_Stack, 4);
    s_Select = s_Frame = s_PrevFrame = 0;
    // Zeroed saucers are in state kUfoAbsent, and the blank glyph 0 leaves them so.
    std::memset(s_Ufo, 0, sizeof s_Ufo);
    std::memset(s_Star, 0, sizeof s_Star);
    set_ufo_animation(0);
    for (int i = 0; i < kStarCount; ++i) init_stars(i);
    return 0;
}

int shutdown_graphics() {
    // Comes before the releases, since earlier frames may still be reading the meshes and buffers.
    kivGxmFinish(gContext);
    TermMesh(&s_UfoMesh);
    TermMesh(&s_StarMesh);
    TermMesh(&s_Clear);
    kivGxmShaderPatcherReleaseFragmentProgram(s_ShaderPatcher, s_SceneFragment);
    kivGxmShaderPatcherReleaseVertexProgram(s_ShaderPatcher, s_SceneVertex);
    kivGxmShaderPatcherReleaseFragmentProgram(s_ShaderPatcher, s_ClearFragment);
    kivGxmShaderPatcherReleaseVertexProgram(s_ShaderPatcher, s_ClearVertex);
    // The depth surface holds the only lasting copy of this pointer.
    FreeMapped(s_DepthBlock, s_Depth.depthData);
    TermDisplayChain(&s_DispBuf);
    // Ids are unregistered after the programs made from them are released and before the patcher
    // itself goes.
    for (KivGxmShaderPatcherId id :
         {s_ClearVertexId, s_ClearFragmentId, s_SceneVertexId, s_SceneFragmentId})
        kivGxmShaderPatcherUnregisterProgram(s_ShaderPatcher, id);
    kivGxmShaderPatcherDestroy(s_ShaderPatcher);
    kivGxmDestroyRenderTarget(s_RenderTarget);
    kivGxmDestroyContext(gContext);
    kivGxmTerminate();
    return 0;
}

void update_graphics() {
    for (int i = 0; i < kStarCount; ++i) {
        Star& s = s_Star[i];
        // Alpha reaches 0 after about 200 frames, by which time a star of speed 0.25 has covered
        // its 50 units.
        s.a -= 0.005f;
        s.z += s.speed;
        if (s.z >= 0) init_stars(i);
    }
    if (s_Select != prev_select) set_ufo_animation(s_Select);
    update_ufo(s_Frame);
    // Stored before the automatic advance below, so the next call still sees the new selection as
    // a change. Stored after it, the advance would never start an animation.
    prev_select = s_Select;
    if (s_Frame >= s_PrevFrame + kAdvanceFrames) {
        s_Select = s_Select == kSelectMax ? 0 : s_Select + 1;
        s_PrevFrame = s_Frame;
    }
    s_Frame += 1;
}

void render_graphics() {
    DisplayChain& d = s_DispBuf;
    const KivGxmScene scene{0, s_RenderTarget, d.sync[d.back], {}};
    kivGxmBeginScene(gContext, &scene, &d.surface[d.back], &s_Depth);
    kivGxmSetVertexProgram(gContext, s_ClearVertex);
    kivGxmSetFragmentProgram(gContext, s_ClearFragment);
    void* clearUniforms = nullptr;
    kivGxmReserveFragmentDefaultUniformBuffer(gContext, &clearUniforms);
    static const float kBlack[4] = {0, 0, 0, 1};
    if (s_ClearColour) kivGxmSetUniformDataF(clearUniforms, s_ClearColour, 0, 4, kBlack);
    DrawMesh(s_Clear);
    kivGxmSetVertexProgram(gContext, s_SceneVertex);
    kivGxmSetFragmentProgram(gContext, s_SceneFragment);
    // Rebuilt each frame, because the translation below would otherwise accumulate.
    LoadIdentity(s_World);
    static const float kBack[3] = {0, 0, -21};
    Translate(s_World, kBack);
    // Stars come first, so that fading saucers blend over them.
    DrawStars();
    DrawUfos();
    kivGxmEndScene(gContext, nullptr, nullptr);
    // Drawn after the scene has ended and before the flip, into the same back buffer, so the
    // dialog lies on top.
    render_kweb_mail_dialog(d.data[d.back], s_Depth.depthData, d.sync[d.back]);
    // Must come last: it moves d.back on to the next buffer.
    FlipDisplayChain(&d);
}

void inc_select() {
    // Wraps from 26 to the blank glyph 0.
    s_Select = s_Select == kSelectMax ? 0 : s_Select + 1;
    s_PrevFrame = s_Frame;
}

void dec_select() {
    s_Select = s_Select == 0 ? kSelectMax : s_Select - 1;
    s_PrevFrame = s_Frame;
}

// Returns to the blank glyph and speeds the stars up by 4 to 6. The main loop may call it in many
// successive frames; the test for speed below 1 keeps a star from being sped up twice before it
// restarts.
void reset_select() {
    s_Select = s_Frame = s_PrevFrame = 0;
    for (Star& s : s_Star)
        if (s.speed < 1) s.speed += 4 + Uniform() * 2;
}

// 12 bytes of head, 35 saucers of 60 bytes and 48 stars of 44 bytes: 12 + 2100 + 2112 = 4224.
uint32_t get_modeldatasize() {
    return 3 * 4 + sizeof s_Ufo + sizeof s_Star;
}

// The buffer must hold get_modeldatasize() bytes. The structs are copied as they lie in memory, so
// a changed field in Ufo or Star changes the snapshot format.
void get_modeldata(void* buffer) {
    auto* out = static_cast<uint8_t*>(buffer);
    const int32_t head[3] = {s_Select, s_Frame, s_Color};
    std::memcpy(out, head, sizeof head);
    std::memcpy(out + sizeof head, s_Ufo, sizeof s_Ufo);
    std::memcpy(out + sizeof head + sizeof s_Ufo, s_Star, sizeof s_Star);
}

void set_modeldata(const void* buffer) {
    const auto* in = static_cast<const uint8_t*>(buffer);
    int32_t head[3];
    std::memcpy(head, in, sizeof head);
    // Values out of range would index past the font and the colour cycle: they are clamped.
    s_Select = std::clamp(head[0], 0, kSelectMax);
    s_Frame = head[1];
    s_Color = std::clamp(head[2], 0, 5);
    std::memcpy(s_Ufo, in + sizeof head, sizeof s_Ufo);
    std::memcpy(s_Star, in + sizeof head + sizeof s_Ufo, sizeof s_Star);
    // update_ufo has no case for other states and would leave z to drift with the sway.
    for (Ufo& u : s_Ufo) u.state = std::clamp(u.state, int32_t(kUfoAbsent), int32_t(kUfoInPlace));
    // The snapshot does not hold the timer, so the full wait starts again.
    s_PrevFrame = s_Frame;
}
