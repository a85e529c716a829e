// Debugging geometry drawn in the GPU layer's current space: segments, strips, arrows,
// tripods, the ground grid, bounds, boxes, circles, disks, triangles and spheres.
#pragma once

#include <cstddef>
#include <vector>

#include "cg/debug_gui/helpers_fp.h"
#include "cg/debug_gui/helpers_vp.h"
#include "common/shared_ptr.h"
#include "debug_gui/grid.h"
#include "debug_gui/vertex_array_imm.h"
#include "graphics/arl/gxm/shader_object.h"
#include "graphics/arl/gxm/texture_object.h"
#include "math/bounds2.h"
#include "math/bounds3.h"
#include "math/hux/matrix.h"

namespace quv::graph {

// Declares one drawing object that holds a shader pair, an immediate vertex array and a few static
// vertex arrays, with the shape calls offered on top of them. The shape calls are not the only way
// in: OrthoView::draw_lines takes the shader pair and the immediate array through the accessors,
// sets colour and MVP itself and feeds its own vertices between begin and end. Batches sent
// through that array share its room for the frame, whoever sends them. A reference from
// GetDrawHelpers must not be kept across DestroyDrawHelpers.
struct ArrowParams {
    // The caller picks only the scale; the other three sizes start from fixed defaults and can be
    // changed afterwards. Being explicit, it keeps a bare float from passing as ArrowParams in a
    // DrawArrow call.
    explicit ArrowParams(float scale)
        : m_scale(scale), m_radius(0.008f), m_head_radius(0.022f), m_head_len(0.09f) {}
    float m_scale;
    float m_radius;
    float m_head_radius;
    float m_head_len;
};

class DrawHelpers {
public:
    // VertexArrayImm copies these as raw bytes, sizeof(Vertex) apiece, so the member order and
    // types must keep matching SPECS: four position floats, then four texture coordinate floats.
    struct Vertex {
        Vertex() {}
        // A 2D point lands on the plane z = 0 with w = 1, so matrix translations apply to it: (3,
        // 4) becomes (3, 4, 0, 1).
        Vertex(math::v2 p, math::v4 t) : _pos(p.extract_x(), p.extract_y(), 0.0f, 1.0f), _tex(t) {}
        Vertex(math::v3 p, math::v4 t) : _pos(p.xyz1()), _tex(t) {}
        // Here w is taken as given, so a caller passing a point has to set it to 1 itself.
        Vertex(math::v4 p, math::v4 t) : _pos(p), _tex(t) {}
        math::v4 _pos;
        math::v4 _tex;
    };
    using ShaderPairType =
        arl::TypedShaderPair<quv::quv_cg_debug_gui_helpers_vp_with_userbase<arl::EmptyBaseClass>,
                             quv::quv_cg_debug_gui_helpers_fp_with_userbase<arl::EmptyBaseClass>>;
    using VertexArrayImmType = VertexArrayImm<Vertex>;

    static constexpr unsigned NUM_CACHED = 4;
    static constexpr arl::VertexArraySpec::Predefined SPECS =
        arl::VertexArraySpec::POSITION_4F_TEXCOORD0_4F;
    // Points of a circle or disk at most.
    static constexpr unsigned kMaxTesselate = 64;

    DrawHelpers(quv::common::SharedPtr<arl::VramAllocator> allocator, unsigned num_vertices);
    ~DrawHelpers();
    DrawHelpers(const DrawHelpers&) = delete;
    DrawHelpers& operator=(const DrawHelpers&) = delete;

    // Returned by value, so the caller's copy keeps the pair alive for as long as it is drawing
    // with it.
    quv::common::SharedPtr<ShaderPairType> GetShaderPair() const { return m_shader_pair; }
    quv::common::SharedPtr<arl::VramAllocator> GetAllocator() const { return m_allocator; }
    VertexArrayImmType& GetVertexArrayImm() { return m_imm; }
    int ShaderPushCount() const { return m_shader_push_count; }
    // The slot is not range checked and must be below NUM_CACHED, that is 0 to 3.
    const Grid<Vertex>& SphereGrid(unsigned slot) const { return m_sphere_grid[slot]; }

    void SetTexture(arl::TextureRef tex);
    void SetColor(math::v4 color);
    void ShaderPush();
    void ShaderPop();

    void Draw(arl::Primitive prim, size_t n, const Vertex* data);
    void Draw(arl::Primitive prim, const std::vector<Vertex>& v);

    void DrawMayaGroundPlane(bool up_is_y, math::v4 grid_color, math::v4 axis_color,
                             float axis_thickness);
    void DrawSegment(math::v4 start, math::v4 end);
    void DrawSegment(math::v2 a, math::v2 b);
    template <typename P>
    void DrawLineStrip(const P* points, unsigned count);
    void DrawArrow(math::v4 start, math::v4 end, const ArrowParams& params);
    void DrawCoordinateSystem(float scale, bool nice);
    void DrawCoordinateSystem(const math::matrix& mat, float scale, bool nice);
    void DrawBounds(const math::Bounds2& bounds, bool fill);
    void DrawBounds(const math::Bounds3& bounds);
    void DrawBox(math::v4 a_min, math::v4 a_max);
    void DrawCircle(const math::matrix& disk_transform, float radius, unsigned tesselate,
                    float width);
    void DrawCircle(math::v2 center, float radius, unsigned tesselate, float width);
    void DrawDisk(const math::matrix& disk_transform, float radius, unsigned tesselate);
    void DrawDisk(math::v2 center, float radius, unsigned tesselate);
    void DrawClippedCircle(const math::matrix& disk_transform, float radius, unsigned tesselate,
                           math::v4 clip_plane_base, math::v4 clip_plane_normal);
    void DrawViewTangentCircle(math::v3 center, float radius, int tesselate, float width);
    void DrawTriangle(math::v4 p0, math::v4 p1, math::v4 p2);
    void DrawSphere(math::v3 center, float radius, unsigned tesselate);

private:
    void init_maya_grid_va();
    void draw_static(arl::VertexArray& va, unsigned count);
    void draw_lines(const Vertex* v, size_t n);

    quv::common::SharedPtr<arl::VramAllocator> m_allocator;
    VertexArrayImmType m_imm;
    quv::common::SharedPtr<ShaderPairType> m_shader_pair;
    int32_t m_shader_push_count = 0;
    // The outermost push began the scene (none was active) and its pop ends it.
    bool m_push_opened_scene = false;
    arl::VertexArray m_axis_va;
    arl::VertexArray m_grid_va;
    Grid<Vertex> m_sphere_grid[NUM_CACHED];
};

// Declared in the header so that including files use this specialization for v2 instead of
// instantiating the general template, which must not happen before the specialization is declared.
template <>
void DrawHelpers::DrawLineStrip<math::v2>(const math::v2* points, unsigned count);

// The program's one set of helpers, made on first use once the GPU layer is up.
DrawHelpers& GetDrawHelpers();
// Releases it; the next GetDrawHelpers makes a new one.
void DestroyDrawHelpers();
// Whether the helpers exist (for tests and shutdown).
bool HasDrawHelpers();

}  // namespace quv::graph
