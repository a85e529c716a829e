// Immediate drawing: the default programs, the matrices, the draw core and every rectangle,
// strip, fan, line and circle form.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Fp/FwMem.h"
#include "Graphics/GraphicsImpl.h"
#include "Graphics/GraphicsPlatform.h"
#include "Os/Utils.h"

// Turns each draw into vertices and indices in the back buffer's pools and sends them to the GPU
// with one small default program. LoadDefaultShader and InitMatrices prepare the programs and
// matrices that later draws read. The rectangle, strip, fan, line and circle forms reserve
// vertices, fill them in and hand them to DrawInternal, which alone issues the draw. It sets the
// program, matrices and uniforms afresh each time, so a state change shows from the next draw on.
// When a pool gives no memory, the draw is dropped without an error.
void get_default_vp_data(const unsigned char*& data, unsigned& size);
void get_default_fp_data(const unsigned char*& data, unsigned& size);

namespace {

// Shorthand for the table of platform functions, through which the GPU calls in these methods go.
const GraphicsPlatform& P() {
    return GraphicsPlatform::Get();
}

// Must equal Platform::ms_screenWidth and ms_screenHeight: the facade scales logged points by
// those and DrawPointArray scales drawn points by these.
constexpr float kScreenWidth = 480.0f;
constexpr float kScreenHeight = 272.0f;
// Pi divided by 180, so 180 degrees gives about 3.1415926.
constexpr float kDegreesToRadians = 0.017453292f;

// Matrices here act on row vectors, which is why a translation goes in row 3 and not in the last
// column.
FwMatrix44 Identity() {
    FwMatrix44 m;
    m.row[0] = FwVector4(1, 0, 0, 0);
    m.row[1] = FwVector4(0, 1, 0, 0);
    m.row[2] = FwVector4(0, 0, 1, 0);
    m.row[3] = FwVector4(0, 0, 0, 1);
    return m;
}

// The ordinary product a · b: row i of the result is row i of a taken through b.
FwMatrix44 MulTransformMatrix(const FwMatrix44& a, const FwMatrix44& b) {
    FwMatrix44 m;
    // In a product a · b a point goes through a first and b second; the callers choose their
    // argument order by this.
    for (int i = 0; i < 4; ++i) m.row[i] = MulVectorMatrix(a.row[i], b);
    return m;
}

// Runs one of the two getters and views its bytes as a program header. Nothing is copied, so the
// bytes must stay in place while the program is registered.
const KivGxmProgram* ProgramData(void (*data)(const unsigned char*&, unsigned&)) {
    const unsigned char* bytes = nullptr;
    unsigned size = 0;
    data(bytes, size);
    return reinterpret_cast<const KivGxmProgram*>(bytes);
}

// A uniform of the program, or null when the name is missing or is no uniform.
const KivGxmProgramParameter* Uniform(const KivGxmProgram* program, const char* name) {
    const KivGxmProgramParameter* p = P().kivGxmProgramFindParameterByName(program, name);
    // The category check keeps a vertex input or other parameter that happens to share the name
    // from being used as a uniform.
    return p && P().kivGxmProgramParameterGetCategory(p) == KIV_GXM_PARAMETER_CATEGORY_UNIFORM
               ? p
               : nullptr;
}

uint32_t Primitive(GraphicsImpl::DrawType type) {
    // Indexed by the value of DrawType, so the entries must stay in the order of that enum, and a
    // new draw type needs a new entry.
    static const uint32_t kPrimitives[5] = {
        KIV_GXM_PRIMITIVE_POINTS, KIV_GXM_PRIMITIVE_LINES, KIV_GXM_PRIMITIVE_TRIANGLE_STRIP,
        KIV_GXM_PRIMITIVE_TRIANGLE_FAN, KIV_GXM_PRIMITIVE_TRIANGLES};
    return kPrimitives[type];
}

uint32_t PolygonMode(GraphicsImpl::DrawMode mode, GraphicsImpl::DrawType type) {
    // Points and lines settle the polygon mode by themselves; only triangle types look at the draw
    // mode. A wireframe rectangle, sent as kLines, therefore gets line mode and not triangle-line
    // mode.
    if (type == GraphicsImpl::kPoints) return KIV_GXM_POLYGON_MODE_POINT;
    if (type == GraphicsImpl::kLines) return KIV_GXM_POLYGON_MODE_LINE;
    return mode == GraphicsImpl::kWireframe ? KIV_GXM_POLYGON_MODE_TRIANGLE_LINE
                                            : KIV_GXM_POLYGON_MODE_TRIANGLE_FILL;
}

Graphics::Vertex MakeVertex(float x, float y, float z, float u, float v, unsigned int colour) {
    // Callers give the position first, but the vertex starts with its texture coordinate; the
    // arguments are put in memory order here.
    return Graphics::Vertex{u, v, colour, x, y, z};
}

}  // namespace

// ---- the default programs ----

bool GraphicsImpl::LoadDefaultShader() {
    // Sets the texture format for unit 0 before the fragment programs are created further down.
    P().kivGxmShaderPatcherSetFragmentTextureFormat(m_shaderPatcher, 0,
                                                    KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ABGR);
    // A zero status alone is not accepted; the returned id must be set too. A failure returns at
    // once and leaves what was made so far in the members, where UnloadDefaultShader can find and
    // release it.
    if (P().kivGxmShaderPatcherRegisterProgram(m_shaderPatcher, ProgramData(get_default_vp_data),
                                               &m_vertexProgramId) != 0 ||
        !m_vertexProgramId)
        return false;
    if (P().kivGxmShaderPatcherRegisterProgram(m_shaderPatcher, ProgramData(get_default_fp_data),
                                               &m_fragmentProgramId) != 0 ||
        !m_fragmentProgramId)
        return false;
    const KivGxmProgram* vertex = P().kivGxmShaderPatcherGetProgramFromId(m_vertexProgramId);
    const KivGxmProgram* fragment = P().kivGxmShaderPatcherGetProgramFromId(m_fragmentProgramId);
    if (!vertex || !fragment) return false;
    // Looked up once here and kept, so DrawInternal need not search by name on each draw. A
    // missing uniform leaves null and does not fail the load, unlike a missing vertex input.
    m_wvpParam = Uniform(vertex, "wvp");
    m_textureMatParam = Uniform(vertex, "textureMat");
    m_textureMappingParam = Uniform(fragment, "bTextureMappingEnabled");
    m_textureFuncParam = Uniform(fragment, "textureFunc");
    m_textureEnvColourParam = Uniform(fragment, "textureEnvColour");

    struct Input {
        const char* name;
        uint16_t offset;
        uint8_t format;
        uint8_t components;
    };
    // The offsets follow Graphics::Vertex: two floats fill bytes 0 to 7, the colour 8 to 11, and
    // the position 12 to 23. A wrong offset would still load but feed the shader the wrong bytes.
    const Input inputs[3] = {{"st", 0, KIV_GXM_ATTRIBUTE_FORMAT_F32, 2},
                             {"colour", 8, KIV_GXM_ATTRIBUTE_FORMAT_U8N, 4},
                             {"position", 12, KIV_GXM_ATTRIBUTE_FORMAT_F32, 3}};
    KivGxmVertexAttribute attributes[3];
    for (int i = 0; i < 3; ++i) {
        const KivGxmProgramParameter* p =
            P().kivGxmProgramFindParameterByName(vertex, inputs[i].name);
        if (!p) return false;  // a program without the input cannot be fed
        // The register comes from the program itself, so the inputs may be declared in another
        // order in the shader. The leading 0 names the single vertex stream.
        attributes[i] =
            KivGxmVertexAttribute{0, inputs[i].offset, inputs[i].format, inputs[i].components,
                                  uint16_t(P().kivGxmProgramParameterGetResourceIndex(p))};
    }
    // The stride is the whole 24-byte vertex, as the three inputs are interleaved in one stream.
    const KivGxmVertexStream stream = {sizeof(Graphics::Vertex), KIV_GXM_INDEX_SOURCE_INDEX_16BIT};
    if (P().kivGxmShaderPatcherCreateVertexProgram(m_shaderPatcher, m_vertexProgramId, attributes,
                                                   3, &stream, 1, &m_vertexProgram) != 0 ||
        !m_vertexProgram)
        return false;
    // Program 0 is made without blend information and is used while alpha blending is off.
    // Blending is part of the program on this platform, hence two programs from one shader.
    if (P().kivGxmShaderPatcherCreateFragmentProgram(
            m_shaderPatcher, m_fragmentProgramId, KIV_GXM_OUTPUT_REGISTER_FORMAT_UCHAR4,
            KIV_GXM_MULTISAMPLE_NONE, nullptr, vertex, &m_fragmentPrograms[0]) != 0 ||
        !m_fragmentPrograms[0])
        return false;
    // Program 1 mixes by source alpha: at alpha 0.25 a pixel becomes a quarter of the new colour
    // and three quarters of the old. The alpha channel uses the same factors, so 0.5 drawn over
    // 1.0 leaves 0.5 · 0.5 + 1.0 · 0.5 = 0.75.
    KivGxmBlendInfo blend{};
    blend.colorMask = KIV_GXM_COLOR_MASK_ALL;
    blend.colorFunc = KIV_GXM_BLEND_FUNC_ADD;
    blend.alphaFunc = KIV_GXM_BLEND_FUNC_ADD;
    blend.colorSrc = KIV_GXM_BLEND_FACTOR_SRC_ALPHA;
    blend.colorDst = KIV_GXM_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
    blend.alphaSrc = KIV_GXM_BLEND_FACTOR_SRC_ALPHA;
    blend.alphaDst = KIV_GXM_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
    return P().kivGxmShaderPatcherCreateFragmentProgram(
               m_shaderPatcher, m_fragmentProgramId, KIV_GXM_OUTPUT_REGISTER_FORMAT_UCHAR4,
               KIV_GXM_MULTISAMPLE_NONE, &blend, vertex, &m_fragmentPrograms[1]) == 0 &&
           m_fragmentPrograms[1];
}

// Each handle is tested and then cleared, so this also works after a load that stopped halfway,
// and a second call does nothing. The created programs are released before the ids they were built
// from are unregistered.
void GraphicsImpl::UnloadDefaultShader() {
    for (KivGxmFragmentProgram*& program : m_fragmentPrograms) {
        if (program) P().kivGxmShaderPatcherReleaseFragmentProgram(m_shaderPatcher, program);
        program = nullptr;
    }
    if (m_vertexProgram)
        P().kivGxmShaderPatcherReleaseVertexProgram(m_shaderPatcher, m_vertexProgram);
    m_vertexProgram = nullptr;
    if (m_fragmentProgramId)
        P().kivGxmShaderPatcherUnregisterProgram(m_shaderPatcher, m_fragmentProgramId);
    if (m_vertexProgramId)
        P().kivGxmShaderPatcherUnregisterProgram(m_shaderPatcher, m_vertexProgramId);
    m_fragmentProgramId = m_vertexProgramId = 0;
}

void GraphicsImpl::SetDefaultShader() {
    P().kivGxmSetVertexProgram(m_context, m_vertexProgram);
    // The index must match the order of creation: 0 without blending, 1 with it.
    P().kivGxmSetFragmentProgram(m_context, m_fragmentPrograms[m_alphaBlend ? 1 : 0]);
}

// ---- matrices ----

void GraphicsImpl::InitMatrices() {
    // One canvas unit is one pixel: x runs from 0 to 480 and y from 0 at the bottom to 272 at the
    // top. Draws with y from the top are turned over in DrawInternal and not here.
    SetWindow(0, kScreenWidth, 0, kScreenHeight);
    SetViewport(0, 480, 0, 272);
    m_textureMatrix = Identity();
}

// Replaces the projection outright. Depths from -1 to 1 fit in the range.
void GraphicsImpl::SetWindow(float left, float right, float bottom, float top) {
    m_projection = Identity();
    Fw::Ortho(m_projection, left, right, bottom, top, -1, 1);
}

void GraphicsImpl::SetViewport(unsigned int x0, unsigned int x1, unsigned int y0, unsigned int y1) {
    P().kivGxmSetViewport(m_context, float(x0), float(x1) - float(x0), float(y0),
                          float(y1) - float(y0), 0, 0);
}

void GraphicsImpl::PushMatrix() {
    // The new top starts as a copy of the old one; BeginMatrices then overwrites it with the
    // identity.
    m_modelStack.Push(m_modelStack.GetTop());
}

void GraphicsImpl::PopMatrix() {
    // Null because the removed matrix is not wanted.
    m_modelStack.Pop(nullptr);
}

void GraphicsImpl::LoadIdentity() {
    if (FwMatrix44* top = m_modelStack.GetTop()) *top = Identity();
}

// Starts from the identity and not from the enclosing position, so a nested StartPosition does not
// inherit the outer offset; that one comes back when EndMatrices pops. Each call needs its
// EndMatrices, or the stack keeps growing.
void GraphicsImpl::BeginMatrices() {
    PushMatrix();
    LoadIdentity();
}

void GraphicsImpl::EndMatrices() {
    PopMatrix();
}

void GraphicsImpl::StartPosition() {
    BeginMatrices();
}

void GraphicsImpl::SetPosition(float x, float y, float angleDegrees) {
    FwMatrix44* top = m_modelStack.GetTop();
    // With no matrix on the stack there is nothing to move, and the call is ignored.
    if (!top) return;
    FwMatrix44 translation = Identity();
    translation.row[3] = FwVector4(x, y, 0, 1);
    const float c = std::cos(angleDegrees * kDegreesToRadians);
    const float s = std::sin(angleDegrees * kDegreesToRadians);
    FwMatrix44 rotation = Identity();
    // Row 0 is where the x axis goes: at 90 degrees c is 0 and s is 1, so the point (1, 0) turns
    // to (0, 1).
    rotation.row[0] = FwVector4(c, s, 0, 0);
    rotation.row[1] = FwVector4(-s, c, 0, 0);
    *top = MulTransformMatrix(rotation, MulTransformMatrix(translation, *top));
}

void GraphicsImpl::SetTextureTranslation(float u, float v) {
    // Built from the identity every time, so offsets do not add up, and there is no stack for this
    // matrix.
    m_textureMatrix = Identity();
    m_textureMatrix.row[3] = FwVector4(u, v, 0, 1);
}

// ---- the draw core ----

Graphics::Vertex* GraphicsImpl::ReserveVertices(unsigned int count) {
    // The memory belongs to the current back buffer's pool, so callers neither free it nor keep it
    // for a later frame.
    return GetBackBuffer().vertexPool.Alloc(count);
}

// Vertices must come from ReserveVertices, not from the caller: they are changed in place by the
// flip, and the GPU reads them from that address after this method has returned.
void GraphicsImpl::DrawInternal(DrawMode mode, DrawType type, Graphics::Vertex* vertices,
                                unsigned int count, bool flip) {
    if (!vertices || count == 0) return;
    // Turns y from the top into y from the bottom: 10 becomes 262. It must happen once for each
    // vertex, so no vertex may be passed in twice with flip set.
    if (flip)
        for (unsigned i = 0; i < count; ++i) vertices[i].y = kScreenHeight - vertices[i].y;
    unsigned short* indices = GetBackBuffer().indexPool.Alloc(count);
    if (!indices) return;
    // The vertices are used in their stored order, so the indices simply count up: 0, 1, 2, 3 for
    // a rectangle. They are 16 bits wide, so one draw can address vertices 0 to 65535.
    for (unsigned i = 0; i < count; ++i) indices[i] = static_cast<unsigned short>(i);
    SetDefaultShader();

    void* vertexUniforms = nullptr;
    P().kivGxmReserveVertexDefaultUniformBuffer(m_context, &vertexUniforms);
    // Outside StartPosition the stack may have no matrix, and vertices are then taken as canvas
    // coordinates.
    const FwMatrix44* model = m_modelStack.GetTop();
    // Model first, projection second: a vertex is moved and turned in canvas units and only then
    // mapped to the screen.
    const FwMatrix44 wvp = MulTransformMatrix(model ? *model : Identity(), m_projection);
    P().kivGxmSetUniformDataF(vertexUniforms, m_wvpParam, 0, 16, &wvp.row[0].x);
    P().kivGxmSetUniformDataF(vertexUniforms, m_textureMatParam, 0, 16, &m_textureMatrix.row[0].x);

    void* fragmentUniforms = nullptr;
    P().kivGxmReserveFragmentDefaultUniformBuffer(m_context, &fragmentUniforms);
    // Only kTextured samples the texture; filled and wireframe draws ignore whatever is bound.
    const float mapping = mode == kTextured ? 1.0f : 0.0f;
    P().kivGxmSetUniformDataF(fragmentUniforms, m_textureMappingParam, 0, 1, &mapping);
    const float function = float(m_textureFunc);
    P().kivGxmSetUniformDataF(fragmentUniforms, m_textureFuncParam, 0, 1, &function);
    float environment[4];
    // The outputs are stored from the last element back to the first, which reverses the order in
    // which the function returns the channels.
    Utils::Colour::ConvertFromAbgr(m_textureEnvColour, environment[3], environment[2],
                                   environment[1], environment[0]);
    P().kivGxmSetUniformDataF(fragmentUniforms, m_textureEnvColourParam, 0, 4, environment);

    P().kivGxmSetVertexStream(m_context, 0, vertices);
    P().kivGxmSetFrontPolygonMode(m_context, PolygonMode(mode, type));
    P().kivGxmDraw(m_context, Primitive(type), KIV_GXM_INDEX_FORMAT_U16, indices, count);
}

// ---- rectangles ----

void GraphicsImpl::DrawFilledRectangle(FwPoint const& p0, FwPoint const& p1, unsigned int colour,
                                       bool flip) {
    Graphics::Vertex* v = ReserveVertices(4);
    if (!v) return;
    // The order is a Z, so the strip's triangles 0-1-2 and 1-2-3 cover the rectangle. From (10,
    // 20) and (110, 70) come (10, 20), (110, 20), (10, 70) and (110, 70). Depth follows x: the
    // vertices at p0's x take p0's z, the others p1's.
    v[0] = MakeVertex(p0.X(), p0.Y(), p0.Z(), 0, 0, colour);
    v[1] = MakeVertex(p1.X(), p0.Y(), p1.Z(), 0, 0, colour);
    v[2] = MakeVertex(p0.X(), p1.Y(), p0.Z(), 0, 0, colour);
    v[3] = MakeVertex(p1.X(), p1.Y(), p1.Z(), 0, 0, colour);
    DrawInternal(kFilled, kTriangleStrip, v, 4, flip);
}

void GraphicsImpl::DrawTexturedRectangle(FwPoint const& p0, FwPoint const& p1, FwVector2 const& t0,
                                         FwVector2 const& t1, unsigned int colour, bool flip) {
    Graphics::Vertex* v = ReserveVertices(4);
    if (!v) return;
    // The texture coordinates are paired like the positions: u goes with x and v with y, so t0
    // lands on p0 and t1 on p1. Swapping t0.x and t1.x mirrors the picture.
    v[0] = MakeVertex(p0.X(), p0.Y(), p0.Z(), t0.x, t0.y, colour);
    v[1] = MakeVertex(p1.X(), p0.Y(), p1.Z(), t1.x, t0.y, colour);
    v[2] = MakeVertex(p0.X(), p1.Y(), p0.Z(), t0.x, t1.y, colour);
    v[3] = MakeVertex(p1.X(), p1.Y(), p1.Z(), t1.x, t1.y, colour);
    DrawInternal(kTextured, kTriangleStrip, v, 4, flip);
}

void GraphicsImpl::DrawWireframeRectangle(FwPoint const& p0, FwPoint const& p1, unsigned int colour,
                                          bool flip) {
    // Four edges with two ends each; a line list shares no vertices between segments, so each
    // corner is written twice.
    Graphics::Vertex* v = ReserveVertices(8);
    if (!v) return;
    const Graphics::Vertex a = MakeVertex(p0.X(), p0.Y(), p0.Z(), 0, 0, colour);
    const Graphics::Vertex b = MakeVertex(p1.X(), p0.Y(), p0.Z(), 0, 0, colour);
    const Graphics::Vertex c = MakeVertex(p1.X(), p1.Y(), p1.Z(), 0, 0, colour);
    const Graphics::Vertex d = MakeVertex(p0.X(), p1.Y(), p1.Z(), 0, 0, colour);
    // Goes round the outline and ends at a, which closes it.
    const Graphics::Vertex segments[8] = {a, b, b, c, c, d, d, a};
    std::memcpy(v, segments, sizeof segments);
    DrawInternal(kWireframe, kLines, v, 8, flip);
}

// A rectangle from opposite corners a and b as a four-vertex strip.
static void BuildRectangle(Graphics::Vertex const& a, Graphics::Vertex const& b,
                           Graphics::Vertex* out) {
    // Vertex 1 is a with b's x and u, and vertex 2 is b with a's x and u. Colour and depth thus go
    // by row: vertices 0 and 1 have those of a, 2 and 3 those of b, unlike the FwPoint forms,
    // where depth goes with x.
    out[0] = a;
    out[1] = a;
    out[1].u = b.u;
    out[1].x = b.x;
    out[2] = b;
    out[2].u = a.u;
    out[2].x = a.x;
    out[3] = b;
}

void GraphicsImpl::DrawTexturedRectangle(Graphics::Vertex* vertices, bool flip) {
    if (!vertices) return;
    Graphics::Vertex* v = ReserveVertices(4);
    if (!v) return;
    BuildRectangle(vertices[0], vertices[1], v);
    // White replaces the corners' colours in the reserved copy; the caller's vertices are left as
    // they were.
    for (int i = 0; i < 4; ++i) v[i].colour = 0xFFFFFFFF;
    DrawInternal(kTextured, kTriangleStrip, v, 4, flip);
}

void GraphicsImpl::DrawTexturedRectangleVertices(Graphics::Vertex* vertices, unsigned int count,
                                                 bool flip) {
    // Rounds down, so an odd last vertex is ignored: five vertices give two rectangles.
    const unsigned rectangles = count / 2;
    // Four vertices a rectangle, counted wide: a huge count must not wrap to a small one.
    if (!vertices || rectangles == 0 || uint64_t(rectangles) * 4 > 0xFFFFFFFFu) return;
    // One reservation for the whole batch, so either there is room for every rectangle or none is
    // drawn.
    Graphics::Vertex* v = ReserveVertices(rectangles * 4);
    if (!v) return;
    for (unsigned k = 0; k < rectangles; ++k) {
        BuildRectangle(vertices[2 * k], vertices[2 * k + 1], v + 4 * k);
        // Drawn one at a time because a single strip would join neighbouring rectangles with extra
        // triangles. Each draw gets its own four vertices, so each is flipped once, and its
        // indices start again from 0.
        DrawInternal(kTextured, kTriangleStrip, v + 4 * k, 4, flip);
    }
}

// ---- point and vertex arrays ----

void GraphicsImpl::DrawPointArray(DrawMode mode, DrawType type, FwPoint const* points,
                                  FwVector2 const* uvs, unsigned int count, unsigned int colour,
                                  bool flip, bool screenRelative) {
    // Only missing points end the draw; missing uvs are allowed and give (0, 0) below.
    if (!points) return;
    Graphics::Vertex* v = ReserveVertices(count);
    if (!v) return;
    // Scaling comes before the flip in DrawInternal, which works in canvas units: a relative y of
    // 0.25 becomes 68 and, flipped, 204.
    const float sx = screenRelative ? kScreenWidth : 1.0f;
    const float sy = screenRelative ? kScreenHeight : 1.0f;
    for (unsigned i = 0; i < count; ++i)
        v[i] = MakeVertex(points[i].X() * sx, points[i].Y() * sy, points[i].Z(),
                          uvs ? uvs[i].x : 0.0f, uvs ? uvs[i].y : 0.0f, colour);
    DrawInternal(mode, type, v, count, flip);
}

void GraphicsImpl::DrawVertexArray(DrawMode mode, DrawType type, Graphics::Vertex const* vertices,
                                   unsigned int count, bool flip) {
    if (!vertices) return;
    Graphics::Vertex* v = ReserveVertices(count);
    if (!v) return;
    // Copied so that the flip changes the pool's vertices and not the caller's array. The product
    // is widened to size_t before it is multiplied.
    std::memcpy(v, vertices, size_t(count) * sizeof(Graphics::Vertex));
    DrawInternal(mode, type, v, count, flip);
}

// ---- lines and circles ----

void GraphicsImpl::DrawLine(FwPoint const& p0, FwPoint const& p1, unsigned int colour) {
    Graphics::Vertex* v = ReserveVertices(2);
    if (!v) return;
    v[0] = MakeVertex(p0.X(), p0.Y(), p0.Z(), 0, 0, colour);
    v[1] = MakeVertex(p1.X(), p1.Y(), p1.Z(), 0, 0, colour);
    // flip is false: lines are given with y from the bottom.
    DrawInternal(kWireframe, kLines, v, 2, false);
}

void GraphicsImpl::DrawLine(float length, unsigned int colour) {
    DrawLine(FwPoint(0, 0, 0), FwPoint(length, 0, 0), colour);
}

void GraphicsImpl::DrawCircle(float radius, unsigned int segments, unsigned int colour) {
    // No segment has no step; past 2^31 segments the vertex count 2S would wrap.
    if (segments == 0 || segments > 0x7FFFFFFFu) return;
    // A line list takes two vertices for each segment.
    const unsigned n = 2 * segments;
    Graphics::Vertex* v = ReserveVertices(n);
    if (!v) return;
    const float step = 360.0f / float(n);
    auto point = [&](unsigned k) {
        const float angle = float(k) * step * kDegreesToRadians;
        return MakeVertex(radius * std::cos(angle), radius * std::sin(angle), 0, 0, 0, colour);
    };
    v[0] = point(0);
    for (unsigned k = 1; k < n; k += 2) {
        v[k] = point(k);
        if (k + 1 < n) v[k + 1] = v[k];
    }
    // The points lie round the model origin, so SetPosition chooses the centre.
    DrawInternal(kWireframe, kLines, v, n, false);
}

// ---- vertex arrays for callers ----

Graphics::Vertex* Graphics::AllocVertices(unsigned int count) {
    // n × 24 bytes in 32 bits: a count past that would wrap to a short block.
    if (count > 0xFFFFFFFFu / sizeof(Vertex)) return nullptr;
    // The bound above is 178956970 vertices, or 4294967280 bytes, which still fits the unsigned
    // size passed here. The result can be null when the callback has no memory, so callers must
    // test it.
    return static_cast<Vertex*>(
        FwMem::CallAllocCallback(unsigned(count * sizeof(Vertex)), 4, nullptr, 0));
}

void Graphics::FreeVertices(Vertex* vertices) {
    // Accepts null, so the result of a failed AllocVertices can be passed without a test.
    if (vertices) FwMem::CallFreeCallback(vertices);
}
