// The draw helpers: static ground-plane arrays, the helpers program with nestable pushes,
// immediate primitives and the cached sphere grids.
#include "debug_gui/helpers.h"

#include <kiv/gxm.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "debug_gui/debug_font.h"
#include "debug_gui/gl_state.h"
#include "graphics/arl/gxm/arl_instance.h"

namespace quv::graph {

using math::matrix;
using math::v2;
using math::v3;
using math::v4;

namespace {

constexpr int MAYA_GRID_N = 12;
// 12 lines on each side of the axis in both directions, two ends each: 2 * 12 * 2 * 2 = 96. It
// must follow MAYA_GRID_N, as DrawMayaGroundPlane draws this many vertices.
constexpr unsigned MAYA_GRID_NUM_VERT = 96;
constexpr float kTwoPi = 6.2831855f;
constexpr unsigned kDefaultVertices = 20480;

DrawHelpers* s_vars = nullptr;

const v4 kNoTex(0.0f);

DrawHelpers::Vertex V(v4 p) {
    return DrawHelpers::Vertex(p, kNoTex);
}

void Line(arl::ArlInstance& gl) {
    debug_gui::SetPolygonMode(gl, arl::POLYGON_MODE_LINE);
}
void Fill(arl::ArlInstance& gl) {
    debug_gui::SetPolygonMode(gl, arl::POLYGON_MODE_FILL);
}

void SetDepthTest(arl::ArlInstance& gl, bool on) {
    gl.m_cached.m_depth_test_enabled = on;
}
void SetDepthMask(arl::ArlInstance& gl, bool on) {
    gl.m_cached.m_front_depth_write_enabled = gl.m_cached.m_back_depth_write_enabled = on;
    const uint32_t mode = on ? KIV_GXM_DEPTH_WRITE_ENABLED : KIV_GXM_DEPTH_WRITE_DISABLED;
    kivGxmSetFrontDepthWriteEnable(gl.GetRawContext(), mode);
    kivGxmSetBackDepthWriteEnable(gl.GetRawContext(), mode);
}
void SetDepthLequal(arl::ArlInstance& gl) {
    gl.m_cached.m_front_depth_func = gl.m_cached.m_back_depth_func = arl::DEPTH_LEQUAL;
    kivGxmSetFrontDepthFunc(gl.GetRawContext(), KIV_GXM_DEPTH_FUNC_LESS_EQUAL);
    kivGxmSetBackDepthFunc(gl.GetRawContext(), KIV_GXM_DEPTH_FUNC_LESS_EQUAL);
}

// The point of a circle of `radius` in the x-y plane at step j of n (n >= 2).
v4 CirclePoint(const matrix& m, float radius, unsigned j, unsigned n) {
    // Dividing by n - 1 makes the last point fall on the first: with n = 5 the steps are 0, 90,
    // 180, 270 and 360 degrees. Step n lies one step past the full turn.
    const float a = float(j) * kTwoPi / float(n - 1);
    return m * v4(radius * std::cos(a), radius * std::sin(a), 0.0f, 1.0f);
}

// The 12 edges of the box between two corners, as 24 line vertices.
void BoxEdges(v4 mi, v4 ma, DrawHelpers::Vertex* out) {
    auto p = [&](int x, int y, int z) {
        return V(v4(x ? ma.extract_x() : mi.extract_x(), y ? ma.extract_y() : mi.extract_y(),
                    z ? ma.extract_z() : mi.extract_z(), z ? ma.extract_w() : mi.extract_w()));
    };
    // Each row holds two corners, a 0 picking the value from mi and a 1 the one from ma: four
    // edges at the low z, four at the high z, then the four between them. w goes with z.
    const int e[12][6] = {{0, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 1, 0}, {1, 1, 0, 0, 1, 0},
                          {0, 1, 0, 0, 0, 0}, {0, 0, 1, 1, 0, 1}, {1, 0, 1, 1, 1, 1},
                          {1, 1, 1, 0, 1, 1}, {0, 1, 1, 0, 0, 1}, {0, 0, 0, 0, 0, 1},
                          {1, 0, 0, 1, 0, 1}, {1, 1, 0, 1, 1, 1}, {0, 1, 0, 0, 1, 1}};
    for (int i = 0; i < 12; ++i) {
        out[2 * i] = p(e[i][0], e[i][1], e[i][2]);
        out[2 * i + 1] = p(e[i][3], e[i][4], e[i][5]);
    }
}

class UnitSphere : public Grid<DrawHelpers::Vertex>::Fun_uv {
public:
    // v runs from the pole at +z to the one at -z, u around the axis: (0, 0) gives (0, 0, 1) and
    // (0.25, 0.5) gives (0, 1, 0). u = 0 and u = 1 are the same point, which closes the sphere.
    DrawHelpers::Vertex eval(v2 uv) override {
        const float pv = 3.1415927f * uv.extract_y(), pu = kTwoPi * uv.extract_x();
        return V(v4(std::sin(pv) * std::cos(pu), std::sin(pv) * std::sin(pu), std::cos(pv), 1));
    }
};

}  // namespace

DrawHelpers::DrawHelpers(quv::common::SharedPtr<arl::VramAllocator> allocator,
                         unsigned num_vertices)
    : m_allocator(std::move(allocator)) {
    arl::ArlInstance& gl = arl::Gl();
    init_maya_grid_va();
    m_shader_pair = quv::common::SharedPtr<ShaderPairType>(new ShaderPairType);
    m_shader_pair->PairInit(gl, gl.Get(SPECS, arl::SOURCE_INDEX_USHORT));
    // White is the resting texture: shapes without a texture keep their plain colour, whatever
    // their texture coordinates. ShaderPop puts it back.
    m_shader_pair->frag().params().Tex(arl::TextureRef(gl.m_white));
    m_imm.init(m_allocator, num_vertices, gl.Get(SPECS, arl::SOURCE_INDEX_USHORT),
               "helpers direct mode");
}

DrawHelpers::~DrawHelpers() = default;

void DrawHelpers::init_maya_grid_va() {
    auto spec = arl::Gl().Get(SPECS, arl::SOURCE_INDEX_USHORT);
    const float n = float(MAYA_GRID_N);
    const Vertex axis[4] = {V(v4(0, n, 0, 1)), V(v4(0, -n, 0, 1)), V(v4(n, 0, 0, 1)),
                            V(v4(-n, 0, 0, 1))};
    std::vector<Vertex> grid;
    grid.reserve(MAYA_GRID_NUM_VERT);
    for (int i = -MAYA_GRID_N; i <= MAYA_GRID_N; ++i) {
        // The middle line is left to m_axis_va, which has its own colour and thickness.
        if (i == 0) continue;
        grid.push_back(V(v4(float(i), n, 0, 1)));
        grid.push_back(V(v4(float(i), -n, 0, 1)));
    }
    for (int k = -MAYA_GRID_N; k <= MAYA_GRID_N; ++k) {
        if (k == 0) continue;
        grid.push_back(V(v4(n, float(k), 0, 1)));
        grid.push_back(V(v4(-n, float(k), 0, 1)));
    }
    m_axis_va = arl::VertexArray(m_allocator, spec, axis, 4);
    m_grid_va = arl::VertexArray(m_allocator, spec, grid.data(), unsigned(grid.size()));
}

void DrawHelpers::SetTexture(arl::TextureRef tex) {
    m_shader_pair->frag().params().Tex(std::move(tex));
}

// The outermost ShaderPush overwrites this colour with the cached current one, so the call has to
// come after that push.
void DrawHelpers::SetColor(v4 color) {
    m_shader_pair->vert().params().Color(color);
}

// The outermost push alone reads the matrices and the current colour. Matrix changes made between
// a push and its pop do not reach the program by themselves, so set them first.
void DrawHelpers::ShaderPush() {
    if (m_shader_push_count++ != 0) return;
    arl::ArlInstance& gl = arl::Gl();
    // Outside a scene the GPU drops draws: a shape drawn there gets a scene of its own.
    m_push_opened_scene = !gl.m_begin_scene_active;
    if (m_push_opened_scene) gl.BeginScene();
    m_shader_pair->vert().params().MVP(gl.GetMVP());
    m_shader_pair->vert().params().Color(gl.m_cached.m_current_color);
    m_shader_pair->vert().begin();
    m_shader_pair->frag().begin();
}

void DrawHelpers::ShaderPop() {
    // A count of 2 drops to 1 and stays open, 1 drops to 0 and goes on to close the program, 0
    // drops to -1 and is caught below.
    if (m_shader_push_count-- > 1) return;
    // An unbalanced pop leaves the count at 0 instead of below it.
    if (m_shader_push_count < 0) {
        m_shader_push_count = 0;
        return;
    }
    m_shader_pair->frag().end();
    m_shader_pair->vert().end();
    m_shader_pair->frag().params().Tex(arl::TextureRef(arl::Gl().m_white));
    if (m_push_opened_scene) arl::Gl().EndScene(nullptr);
    m_push_opened_scene = false;
}

// Outside any push this opens and closes the program for one draw; wrap several draws in one
// ShaderPush to share it.
void DrawHelpers::Draw(arl::Primitive prim, size_t n, const Vertex* data) {
    ShaderPush();
    m_imm.draw(prim, n, data);
    ShaderPop();
}

void DrawHelpers::Draw(arl::Primitive prim, const std::vector<Vertex>& v) {
    if (!v.empty()) Draw(prim, v.size(), v.data());
}

void DrawHelpers::draw_lines(const Vertex* v, size_t n) {
    arl::ArlInstance& gl = arl::Gl();
    Line(gl);
    Draw(arl::LINES, n, v);
    Fill(gl);
}

// Issues the draw with whatever program is bound, so the caller must hold a ShaderPush. The
// enabled attributes and streams are cleared afterwards so that they do not carry over into the
// next draw.
void DrawHelpers::draw_static(arl::VertexArray& va, unsigned count) {
    if (va.empty()) return;
    arl::ArlInstance& gl = arl::Gl();
    gl.m_enabled_vertex_attributes |= va.m_spec->m_enabled;
    gl.m_enabled_streams |= 1u;
    kivGxmSetVertexStream(gl.GetRawContext(), 0, va.Address());
    arl::VertexArray::DrawArrays(gl, arl::LINES, 0, count);
    gl.m_enabled_vertex_attributes = 0;
    gl.m_enabled_streams = 0;
}

void DrawHelpers::DrawMayaGroundPlane(bool up_is_y, v4 grid_color, v4 axis_color,
                                      float axis_thickness) {
    arl::ArlInstance& gl = arl::Gl();
    const bool scene_was_active = gl.m_begin_scene_active;
    if (!scene_was_active) gl.BeginScene();
    KivGxmContext* ctx = gl.GetRawContext();
    // Culling, blending and the W settings stay as set here after the call; polygon mode goes back
    // to fill, line width to 1 and the model matrix to the caller's.
    gl.m_cached.m_cull_mode = arl::CULL_NONE;
    kivGxmSetCullMode(ctx, KIV_GXM_CULL_NONE);
    Line(gl);
    gl.m_cached.m_wclamp_enabled = gl.m_cached.m_wbuffer_enabled = true;
    kivGxmSetWClampEnable(ctx, 1);
    kivGxmSetWBufferEnable(ctx, 1);
    gl.m_cached.m_blend_enabled = false;
    gl.ModelMatrix().Push();
    // The arrays lie in the x-y plane; a quarter turn about x lays them in the x-z plane. This
    // must come before ShaderPush, which reads the matrix.
    if (up_is_y) gl.ModelMatrix().Load(gl.ModelMatrix().Top() * matrix::RotationX(1.5707964f));
    gl.m_cached.m_current_color = WHITE;
    ShaderPush();
    SetColor(grid_color);
    debug_gui::SetLineWidth(gl, 1.0f);
    draw_static(m_grid_va, MAYA_GRID_NUM_VERT);
    SetColor(axis_color);
    debug_gui::SetLineWidth(gl, axis_thickness);
    draw_static(m_axis_va, 4);
    ShaderPop();
    debug_gui::SetLineWidth(gl, 1.0f);
    gl.ModelMatrix().Pop();
    Fill(gl);
    if (!scene_was_active) gl.EndScene(nullptr);
}

void DrawHelpers::DrawSegment(v4 start, v4 end) {
    const Vertex v[2] = {V(start), V(end)};
    draw_lines(v, 2);
}

void DrawHelpers::DrawSegment(v2 a, v2 b) {
    DrawSegment(v4(a, v2(0.0f, 1.0f)), v4(b, v2(0.0f, 1.0f)));
}

template <>
void DrawHelpers::DrawLineStrip<v2>(const v2* points, unsigned count) {
    if (!points || count < 2) return;
    std::vector<Vertex> v;
    // Each segment repeats the point it shares with the one before: 4 points give 3 segments and 6
    // vertices.
    v.reserve(2 * size_t(count - 1));
    for (unsigned i = 0; i + 1 < count; ++i) {
        v.emplace_back(points[i], kNoTex);
        v.emplace_back(points[i + 1], kNoTex);
    }
    draw_lines(v.data(), v.size());
}

// Builds an outline along the local x axis and turns it around that axis into one triangle strip.
// Depth test, less-or-equal compare and depth writes stay on afterwards. The scale in params sizes
// the radii and the head, not the length.
void DrawHelpers::DrawArrow(v4 start, v4 end, const ArrowParams& params) {
    arl::ArlInstance& gl = arl::Gl();
    SetDepthTest(gl, true);
    SetDepthLequal(gl);
    SetDepthMask(gl, true);
    const float s = params.m_scale;
    const float r = params.m_radius * s, hr = params.m_head_radius * s, hl = params.m_head_len * s;
    const v4 d = end - start;
    const float sq = d.dot(d).f();
    const float len = sq > 0.0f ? std::sqrt(sq) : 0.0f;
    // A start and end that coincide give no direction; the x axis stands in and nothing is divided
    // by zero.
    const v4 x = len >= 0.00001f ? d / len : v4(1, 0, 0, 0);
    const v4 y = x.anyPerp();
    const v4 z = x.cross(y);
    const matrix mat(x, y, z, start);
    // Tail centre, shaft at both ends, rim of the head and tip. With length 1 and a head of 0.2
    // they lie at x = 0, 0, 0.8, 0.8 and 1.
    const v4 section[5] = {v4(0, 0, 0, 1), v4(0, r, 0, 1), v4(len - hl, r, 0, 1),
                           v4(len - hl, hr, 0, 1), v4(len, 0, 0, 1)};
    matrix rotx[8];
    // Steps 0 and 7 are the same angle, so eight matrices make a seven-sided arrow.
    for (int i = 0; i < 8; ++i) rotx[i] = mat * matrix::RotationX(float(i) / 7.0f * kTwoPi);
    std::vector<Vertex> strip;
    strip.reserve(80);
    for (int i = 0; i < 8; ++i) {
        const int p = i == 0 ? 7 : i - 1;
        // Ten vertices a band, 80 in all. The first and last outline points lie on the axis, where
        // the rotation does not move them, so the triangles between the tip of one band and the
        // tail of the next have no area.
        for (int k = 0; k < 5; ++k) {
            strip.push_back(V(rotx[p] * section[k]));
            strip.push_back(V(rotx[i] * section[k]));
        }
    }
    Draw(arl::TRIANGLE_STRIP, strip);
    // A shaft of radius 0 has no surface, so a line takes its place.
    if (params.m_radius == 0.0f) DrawSegment(start, end);
}

void DrawHelpers::DrawCoordinateSystem(float scale, bool nice) {
    arl::ArlInstance& gl = arl::Gl();
    const bool scene_was_active = gl.m_begin_scene_active;
    if (!scene_was_active) gl.BeginScene();
    if (scale != 1.0f) {
        gl.ModelMatrix().Push();
        gl.ModelMatrix().Scale(v3(scale, scale, scale));
    }
    gl.m_cached.m_blend_enabled = false;
    SetDepthMask(gl, false);
    const v4 colors[3] = {RED, GREEN, BLUE};
    const v4 ends[3] = {v4(1, 0, 0, 1), v4(0, 1, 0, 1), v4(0, 0, 1, 1)};
    if (!nice) {
        ShaderPush();
        Line(gl);
        for (int a = 0; a < 3; ++a) {
            SetColor(colors[a]);
            m_imm.begin(arl::LINES);
            m_imm.vertex(V(v4(0, 0, 0, 1)));
            m_imm.vertex(V(ends[a]));
            m_imm.end();
        }
        Fill(gl);
        ShaderPop();
    } else {
        const ArrowParams params(1.0f);
        for (int a = 0; a < 3; ++a) {
            // Through the cached colour and not SetColor, because each arrow's own ShaderPush
            // copies it into the program.
            gl.m_cached.m_current_color = colors[a];
            DrawArrow(v4(0, 0, 0, 1), ends[a], params);
        }
    }
    if (scale != 1.0f) gl.ModelMatrix().Pop();
    SetDepthMask(gl, true);
    if (!scene_was_active) gl.EndScene(nullptr);
}

void DrawHelpers::DrawCoordinateSystem(const matrix& mat, float scale, bool nice) {
    arl::ArlInstance& gl = arl::Gl();
    gl.ModelMatrix().Push();
    // mat applies to points before the matrix already on top, so it places the axes within the
    // current model space.
    gl.ModelMatrix().Load(gl.ModelMatrix().Top() * mat);
    DrawCoordinateSystem(scale, nice);
    gl.ModelMatrix().Pop();
}

void DrawHelpers::DrawBounds(const math::Bounds2& b, bool fill) {
    const v2 zw(0.0f, 1.0f);
    const Vertex p00 = V(v4(b.p00(), zw)), p10 = V(v4(b.p10(), zw)), p01 = V(v4(b.p01(), zw)),
                 p11 = V(v4(b.p11(), zw));
    ShaderPush();
    if (fill) {
        m_imm.begin(arl::TRIANGLE_STRIP);
        for (const Vertex& v : {p01, p00, p11, p10}) m_imm.vertex(v);
        m_imm.end();
    } else {
        const Vertex v[8] = {p00, p10, p10, p11, p11, p01, p01, p00};
        arl::ArlInstance& gl = arl::Gl();
        Line(gl);
        m_imm.draw(arl::LINES, 8, v);
        Fill(gl);
    }
    ShaderPop();
}

void DrawHelpers::DrawBounds(const math::Bounds3& b) {
    Vertex v[24];
    BoxEdges(b.m_min, b.m_max, v);
    ShaderPush();
    draw_lines(v, 24);
    ShaderPop();
}

void DrawHelpers::DrawBox(v4 a_min, v4 a_max) {
    Vertex v[24];
    // Corners may come in any order; the smaller and larger values are sorted out for each
    // component.
    BoxEdges(a_min.min(a_max), a_min.max(a_max), v);
    draw_lines(v, 24);
}

void DrawHelpers::DrawCircle(const matrix& m, float radius, unsigned tesselate, float width) {
    // Under two points there is no angle step (0 / 0): nothing is drawn or changed.
    const unsigned n = std::min(tesselate, kMaxTesselate);
    if (radius == 0.0f || n < 2) return;
    Vertex v[2 * kMaxTesselate];
    // prev starts on the first point, so the first segment has no length: n = 5 shows four sides.
    v4 prev = m * v4(radius, 0, 0, 1);
    for (unsigned j = 0; j < n; ++j) {
        const v4 next = CirclePoint(m, radius, j, n);
        v[2 * j] = V(prev);
        v[2 * j + 1] = V(next);
        prev = next;
    }
    arl::ArlInstance& gl = arl::Gl();
    debug_gui::SetLineWidth(gl, width);
    Line(gl);
    ShaderPush();
    m_imm.draw(arl::LINES, 2 * n, v);
    ShaderPop();
    Fill(gl);
    debug_gui::SetLineWidth(gl, 1.0f);
}

void DrawHelpers::DrawCircle(v2 c, float radius, unsigned tesselate, float width) {
    DrawCircle(matrix::Translation(v3(c.extract_x(), c.extract_y(), 0.0f)), radius, tesselate,
               width);
}

void DrawHelpers::DrawDisk(const matrix& m, float radius, unsigned tesselate) {
    const unsigned n = std::min(tesselate, kMaxTesselate);
    if (radius == 0.0f || n < 2) return;
    // The centre and the rim; the last rim point equals the first and closes the fan, so n = 5
    // gives 6 vertices and 4 triangles.
    Vertex v[kMaxTesselate + 1];
    v[0] = V(m * v4(0, 0, 0, 1));
    for (unsigned j = 0; j < n; ++j) v[j + 1] = V(CirclePoint(m, radius, j, n));
    Draw(arl::TRIANGLE_FAN, n + 1, v);
}

void DrawHelpers::DrawDisk(v2 c, float radius, unsigned tesselate) {
    DrawDisk(matrix::Translation(v3(c.extract_x(), c.extract_y(), 0.0f)), radius, tesselate);
}

void DrawHelpers::DrawClippedCircle(const matrix& m, float radius, unsigned tesselate,
                                    v4 clip_plane_base, v4 clip_plane_normal) {
    const unsigned n = std::min(tesselate, kMaxTesselate);
    if (radius == 0.0f || n < 2) return;
    Vertex v[2 * kMaxTesselate];
    size_t count = 0;
    for (unsigned j = 0; j < n; ++j) {
        // Point n lies a step past the full turn, so the last segment repeats the first, and count
        // never passes 2 * n.
        v4 a = CirclePoint(m, radius, j, n), b = CirclePoint(m, radius, j + 1, n);
        // Segments crossing the plane are dropped whole.
        if (ClipSegment(a, b, clip_plane_base, clip_plane_normal) != 0) continue;
        v[count++] = V(a);
        v[count++] = V(b);
    }
    arl::ArlInstance& gl = arl::Gl();
    Line(gl);
    if (count) {
        ShaderPush();
        m_imm.draw(arl::LINES, count, v);
        ShaderPop();
    }
    Fill(gl);
}

void DrawHelpers::DrawViewTangentCircle(v3 center, float radius, int tesselate, float width) {
    arl::ArlInstance& gl = arl::Gl();
    const v4 eye = gl.ViewMatrix().Inverse().w();
    const v4 c = center.xyz1();
    const v4 z = c - eye;
    const float d = std::sqrt(z.dot(z).f());
    // An eye at the centre or inside the sphere sees no outline.
    if (!(d > std::fabs(radius))) return;
    // The outline lies nearer to the eye than the centre. Radius 3 seen from distance 5 gives x =
    // 9 / 5 = 1.8 towards the eye and a circle of radius sqrt(9 - 3.24) = 2.4.
    const float x = radius * radius / d;
    const float y = std::sqrt(radius * radius - x * x);
    const v4 tc = c - z / d * x;
    const matrix frame = matrix::LookAt(tc, eye, tc.xyz0().anyPerp(), 0.9999f);
    // A negative count becomes 0 instead of a huge unsigned number, and DrawCircle then draws
    // nothing.
    DrawCircle(frame, y, tesselate < 0 ? 0u : unsigned(tesselate), width);
}

void DrawHelpers::DrawTriangle(v4 p0, v4 p1, v4 p2) {
    const Vertex v[3] = {V(p0), V(p1), V(p2)};
    Draw(arl::TRIANGLES, 3, v);
}

void DrawHelpers::DrawSphere(v3 center, float radius, unsigned tesselate) {
    // Below 2 there is no (u, v) step and no triangle.
    if (tesselate < 2) return;
    arl::ArlInstance& gl = arl::Gl();
    Grid<Vertex>* grid = nullptr;
    for (Grid<Vertex>& g : m_sphere_grid) {
        if (g.numIndices() != 0) continue;
        // Twice as many rows as columns: 8 gives 8 x 16 vertices. The unit sphere is kept;
        // position and radius come from the model matrix.
        g = Grid<Vertex>(math::v2i{int(tesselate), int(2 * tesselate)},
                         gl.Get(SPECS, arl::SOURCE_INDEX_USHORT), m_allocator);
        UnitSphere f;
        g.eval(&f);
        grid = &g;
        break;
    }
    // With the slots full, the grid nearest in width is drawn, the first one on a tie, so the
    // sphere may be finer or coarser than asked: with widths 8 and 20 kept, 12 gets the 8.
    if (!grid) {
        long best = -1;
        for (Grid<Vertex>& g : m_sphere_grid) {
            const long diff = std::labs(long(g.width()) - long(tesselate));
            if (best < 0 || diff < best) {
                best = diff;
                grid = &g;
            }
        }
    }
    gl.ModelMatrix().Push();
    gl.ModelMatrix().Translate(center);
    gl.ModelMatrix().Scale(v3(radius, radius, radius));
    // After the matrix changes, since the outermost push is where the MVP is read.
    ShaderPush();
    grid->draw(gl, 0);
    ShaderPop();
    gl.ModelMatrix().Pop();
}

// Made on first use and again after DestroyDrawHelpers, which leaves references handed out earlier
// dangling.
DrawHelpers& GetDrawHelpers() {
    if (!s_vars) {
        debug_gui::InstallShutdown();
        s_vars = new DrawHelpers(arl::Gl()._debug_vram_allocator, kDefaultVertices);
    }
    return *s_vars;
}

void DestroyDrawHelpers() {
    delete s_vars;
    s_vars = nullptr;
}

bool HasDrawHelpers() {
    return s_vars != nullptr;
}

}  // namespace quv::graph
