// Plane objects: layout, nine-slice strips and drawing through the shader.
#include "graphics/drawobj/plane_obj.h"

#include <cmath>
#include <new>

#include "graphics/arl/gxm/arl_instance.h"
#include "math/hux/quaternion.h"

namespace quv::graph {
namespace {

using quv::math::v3;
using quv::math::v4;

// Lays out a textured rectangle and submits it as one shared unit quad or as three strips forming
// a nine-slice grid. Setters record values and raise flags; Update or OnDraw turns them into a
// scale and a translation, and OnDraw then refreshes the strips and registers the draw. The
// deferred Draw builds the model matrix, fills a ShaderDrawArg and calls the shader. The quad is
// shared by the live planes through a reference count, while strips belong to one plane.
const PlaneObj::VertexData c_vertexData[4] = {
    {{-0.5f, 0.5f, 0}, {0, 0}, {0, 0, 1}},
    {{-0.5f, -0.5f, 0}, {0, 1}, {0, 0, 1}},
    {{0.5f, 0.5f, 0}, {1, 0}, {0, 0, 1}},
    {{0.5f, -0.5f, 0}, {1, 1}, {0, 0, 1}},
};

// Positions and texture coordinates are placeholders that the two strip updates overwrite; the
// normal facing +z is what stays.
const PlaneObj::VertexData c_vertexDivData[8] = {
    {{0, 0, 0}, {0, 0}, {0, 0, 1}}, {{0, 0, 0}, {0, 0}, {0, 0, 1}}, {{0, 0, 0}, {0, 0}, {0, 0, 1}},
    {{0, 0, 0}, {0, 0}, {0, 0, 1}}, {{0, 0, 0}, {0, 0}, {0, 0, 1}}, {{0, 0, 0}, {0, 0}, {0, 0, 1}},
    {{0, 0, 0}, {0, 0}, {0, 0, 1}}, {{0, 0, 0}, {0, 0}, {0, 0, 1}},
};

// This layout must match VertexData: three position, two texture and three normal floats, in that
// order.
quv::common::SharedPtr<arl::VertexArraySpec> PlaneLayout() {
    return arl::Gl().Get(arl::VertexArraySpec::POSITION_3F_TEXCOORD0_2F_NORMAL_3F,
                         arl::SOURCE_INDEX_USHORT);
}

float Axis(const v3& v, int axis) {
    return axis == 0 ? v.extract_x() : axis == 1 ? v.extract_y() : v.extract_z();
}

// The comparison is exact, so a tiny change counts as new and a NaN component never matches.
bool Same(const v3& a, const v3& b) {
    return a.extract_x() == b.extract_x() && a.extract_y() == b.extract_y() &&
           a.extract_z() == b.extract_z();
}

// Raises box sides to at least 1, which keeps the divisions in Fit away from zero and negative
// sizes.
float Max1(float v) {
    return v < 1.0f ? 1.0f : v;
}

// The largest (w, h) of aspect `aspect` inside `box` with one side touching, for a picture of
// (pw, ph).
void Fit(float pw, float ph, float aspect, float& x, float& y) {
    // The side with the larger picture-to-box ratio sets the scale. A 200x100 picture in a 100x100
    // box compares 2 with 1, so the width stays 100 and the height becomes 100 / 2 = 50. Without a
    // picture both ratios are 0 and the aspect is 1, so the width takes the box height.
    if (pw / x > ph / y) {
        y = x / aspect;
    } else {
        x = y * aspect;
    }
}

// Column upper and lower vertex of one strip: 4 columns, upper then lower.
PlaneObj::VertexData* Strip(const arl::VertexArray& va) {
    return static_cast<PlaneObj::VertexData*>(va.Address());
}

}  // namespace

const char* const PlaneObj::m_drawobj_type = "PlaneObj";
unsigned PlaneObj::s_refCount = 0;
arl::VertexArray* PlaneObj::s_pVertexArray = nullptr;

PlaneObj::PlaneObj(const DrawStyle& style) : DrawObj(style) {
    // Counts live planes so that the last destructor can free the shared quad; the quad itself is
    // not made until the first Draw that needs it.
    ++s_refCount;
}

PlaneObj::~PlaneObj() {
    DeleteDivVertices();
    if (--s_refCount == 0) {
        delete s_pVertexArray;
        // Reset to null so that a plane created later builds a new quad instead of using the freed
        // one.
        s_pVertexArray = nullptr;
    }
    for (int i = int(kSlots) - 1; i >= 0; --i) m_tex_surface[i] = nullptr;
}

void PlaneObj::SetPos(v3 pos) {
    if (Same(pos, m_pos)) return;
    m_pos = pos;
    // Position enters only the translation, so the strip vertices, which are relative to the
    // plane's centre, need no rebuild.
    m_req_update_layout = true;
    Touch();
}

void PlaneObj::SetSize(v3 size) {
    if (Same(size, m_size)) return;
    m_size = size;
    // Strip corners derive from the drawn size, so a size change needs both a new layout and new
    // strip positions.
    m_req_update_layout = m_req_update_pos = true;
    Touch();
}

int32_t PlaneObj::SetTexRegion(const v4& region) {
    if (region == m_tex_region) return 0;
    m_tex_region = region;
    m_req_update_layout = true;
    return 0;
}

void PlaneObj::SetAlign(AlignMode x, AlignMode y) {
    if (x == m_align_x && y == m_align_y) return;
    m_align_x = x;
    m_align_y = y;
    m_req_update_layout = true;
    Touch();
}

void PlaneObj::SetOffset(const v3& offset) {
    if (Same(offset, m_offset)) return;
    m_offset = offset;
    m_req_update_layout = true;
    Touch();
}

void PlaneObj::SetScaleMode(ScaleMode x, ScaleMode y) {
    if (x == m_scale_mode_x && y == m_scale_mode_y) return;
    m_scale_mode_x = x;
    m_scale_mode_y = y;
    m_req_update_layout = m_req_update_pos = true;
    Touch();
}

void PlaneObj::SetScaleValue(const v3& value) {
    if (Same(value, m_scale_value)) return;
    m_scale_value = value;
    m_req_update_layout = m_req_update_pos = true;
    Touch();
}

void PlaneObj::SetDivMode(DivMode mode) {
    if (mode == m_div_mode) return;
    m_div_mode = mode;
    // Strips are not created or freed here; OnDraw does that when it sees this flag.
    m_div_mode_changed = true;
}

void PlaneObj::SetDivBorderRatioH(float ratio) {
    if (ratio == m_div_border_ratio_h) return;
    m_div_border_ratio_h = ratio;
    // A ratio moves both texture coordinates and positions, so it takes the full strip refresh.
    // The border scale below alters positions alone and asks for less.
    m_div_mode_changed = true;
}

void PlaneObj::SetDivBorderRatioV(float ratio) {
    if (ratio == m_div_border_ratio_v) return;
    m_div_border_ratio_v = ratio;
    m_div_mode_changed = true;
}

void PlaneObj::SetDivBorderScale(float scale) {
    if (scale == m_div_border_scale) return;
    m_div_border_scale = scale;
    m_req_update_pos = true;
}

void PlaneObj::SetTexture(const SurfacePtr& surface, uint32_t index) {
    if (index >= kSlots) return;
    // Surfaces are compared by pointer, so setting the same surface again requests no layout, even
    // if its dimensions have changed.
    if (m_tex_surface[index].get() != surface.get()) {
        m_tex_surface[index] = surface;
        m_req_update_layout = m_req_update_pos = true;
    }
    // Forced repeat is applied on each call, even for an unchanged surface. It is written into the
    // surface itself, so other users of that surface see it too.
    if (Surface* s = m_tex_surface[index].get()) {
        if (m_tex_repeat_s) s->SetWrapS(REPEAT);
        if (m_tex_repeat_t) s->SetWrapT(REPEAT);
    }
}

void PlaneObj::GetTexture(SurfacePtr& out, uint32_t index) {
    // An index out of range leaves the caller's pointer untouched, while an empty slot sets it to
    // null.
    if (index < kSlots) out = m_tex_surface[index];
}

int32_t PlaneObj::SetMinFilter(TextureFilter f, uint32_t index) {
    // Slot yields null for an empty slot and for an index out of range, so both cases return -1.
    Surface* s = Slot(index);
    return s ? s->SetMinFilter(f) : -1;
}
int32_t PlaneObj::SetMagFilter(TextureFilter f, uint32_t index) {
    Surface* s = Slot(index);
    return s ? s->SetMagFilter(f) : -1;
}
int32_t PlaneObj::SetWrapS(TextureWrap w, uint32_t index) {
    Surface* s = Slot(index);
    return s ? s->SetWrapS(w) : -1;
}
int32_t PlaneObj::SetWrapT(TextureWrap w, uint32_t index) {
    Surface* s = Slot(index);
    return s ? s->SetWrapT(w) : -1;
}

// The member pointer names the parameter to read, letting one null check serve the four getters.
int32_t PlaneObj::SlotParam(uint32_t index, uint32_t Surface::TexParam::*field) const {
    const Surface* s = Slot(index);
    return s ? int32_t(s->m_texture_param.*field) : -1;
}
int32_t PlaneObj::GetMinFilter(uint32_t index) const {
    return SlotParam(index, &Surface::TexParam::min_filter);
}
int32_t PlaneObj::GetMagFilter(uint32_t index) const {
    return SlotParam(index, &Surface::TexParam::mag_filter);
}
int32_t PlaneObj::GetWrapS(uint32_t index) const {
    return SlotParam(index, &Surface::TexParam::wrap_s);
}
int32_t PlaneObj::GetWrapT(uint32_t index) const {
    return SlotParam(index, &Surface::TexParam::wrap_t);
}

void PlaneObj::Update() {
    if (!m_req_update_layout) return;
    // Only the layout is brought up to date; pending strip work keeps its flags and waits for
    // OnDraw.
    UpdateLayout();
    m_req_update_layout = false;
}

void PlaneObj::UpdateLayout() {
    const Surface* tex = m_tex_surface[0].get();
    const float tw = tex ? float(tex->m_width) : 0.0f, th = tex ? float(tex->m_height) : 0.0f;
    // With no texture, or one of zero height, the aspect falls back to 1 instead of dividing by
    // zero.
    const float a = th != 0.0f ? tw / th : 1.0f;
    // The region's third and fourth components act as width and height fractions: 0.5 of a
    // 256-pixel width gives 128.
    const float rw = m_tex_region.at(2) * tw, rh = m_tex_region.at(3) * th;
    const float b = rh != 0.0f ? rw / rh : 1.0f;
    const float sx = Max1(Axis(m_size, 0)), sy = Max1(Axis(m_size, 1));
    const float vx = Max1(Axis(m_scale_value, 0)), vy = Max1(Axis(m_scale_value, 1));
    // Four boxes start at the plane size or the scale value, and Fit shrinks them to the aspect of
    // the full picture or of the region. They are computed up front because the two axes may use
    // different modes.
    float as[2] = {sx, sy}, av[2] = {vx, vy}, ras[2] = {sx, sy}, rav[2] = {vx, vy};
    Fit(tw, th, a, as[0], as[1]);
    Fit(tw, th, a, av[0], av[1]);
    Fit(rw, rh, b, ras[0], ras[1]);
    Fit(rw, rh, b, rav[0], rav[1]);
    const float picture[2] = {tw, th}, region[2] = {rw, rh};
    float drawn[2];
    for (int axis = 0; axis < 2; ++axis) {
        const ScaleMode mode = axis == 0 ? m_scale_mode_x : m_scale_mode_y;
        const float size = Axis(m_size, axis), value = Axis(m_scale_value, axis);
        switch (mode) {
            case SCALE_SIZE:
                // The value is a factor here, so the default of 1 draws at the plane's own size;
                // SCALE_VALUE takes it as the size itself.
                drawn[axis] = value * size;
                break;
            case SCALE_SURFACE:
                drawn[axis] = value * picture[axis];
                break;
            case SCALE_VALUE:
                drawn[axis] = value;
                break;
            case SCALE_ASPECT_SIZE:
                drawn[axis] = as[axis];
                break;
            case SCALE_ASPECT_VALUE:
                drawn[axis] = av[axis];
                break;
            case SCALE_REGION:
                drawn[axis] = value * region[axis];
                break;
            case SCALE_REGION_ASPECT_SIZE:
                drawn[axis] = ras[axis];
                break;
            case SCALE_REGION_ASPECT_VALUE:
                drawn[axis] = rav[axis];
                break;
            // Values outside the listed modes, SCALE_MODE_MAX included, draw at the plane size and
            // ignore the scale value.
            default:
                drawn[axis] = size;
                break;
        }
    }
    m_gl_scale = v3(drawn[0], drawn[1], 1.0f);
    float shift[2];
    for (int axis = 0; axis < 2; ++axis) {
        const AlignMode align = axis == 0 ? m_align_x : m_align_y;
        const float h = Axis(m_size, axis) * 0.5f, q = drawn[axis] * 0.5f;
        // Moves the drawn centre so that edges meet. With size 100 and drawn 60, h is 50 and q is
        // 30: MINUS gives -20, putting both left edges at -50, and PLUS gives +20. Otherwise the
        // drawing stays centred.
        shift[axis] = align == ALIGN_MINUS ? q - h : align == ALIGN_PLUS ? std::fabs(h) - q : 0.0f;
    }
    m_gl_trans = m_pos + v3(shift[0], shift[1], 0.0f) + m_offset;
}

void PlaneObj::CreateDivVertices() {
    auto* arrays = new (std::nothrow) arl::VertexArray[3];
    // On failure m_div_va stays null, the strip updates return early and Draw falls back to the
    // single quad.
    if (!arrays) return;
    const auto spec = PlaneLayout();
    for (int i = 0; i < 3; ++i)
        arrays[i] = arl::VertexArray(arl::Gl().GetDefaultAllocator(), spec, c_vertexDivData, 8);
    m_div_va = arrays;
}

void PlaneObj::DeleteDivVertices() {
    delete[] m_div_va;
    m_div_va = nullptr;
}

void PlaneObj::UpdateDivVerticesTexcoord() {
    if (!m_div_va) return;
    // DIV_1_3 zeroes the horizontal border, collapsing the outer columns and leaving one column of
    // three rows; DIV_3_1 does the same to the rows. A ratio of 0.25 gives u = 0, 0.25, 0.75, 1.
    const float rh = m_div_mode == DIV_1_3 ? 0.0f : m_div_border_ratio_h;
    const float u[4] = {0.0f, rh, 1.0f - rh, 1.0f};
    const float rv = m_div_mode == DIV_3_1 ? 0.0f : m_div_border_ratio_v;
    const float v[3][2] = {{0.0f, rv}, {rv, 1.0f - rv}, {1.0f - rv, 1.0f}};
    for (int strip = 0; strip < 3; ++strip) {
        VertexData* d = Strip(m_div_va[strip]);
        if (!d) continue;
        for (int col = 0; col < 4; ++col) {
            for (int k = 0; k < 2; ++k) {
                // Vertices alternate upper and lower within a column, the zigzag order a triangle
                // strip needs.
                d[2 * col + k].texcoord[0] = u[col];
                d[2 * col + k].texcoord[1] = v[strip][k];
            }
        }
    }
}

void PlaneObj::UpdateDivVerticesPosition() {
    if (!m_div_va) return;
    const float c = Axis(m_gl_scale, 0) / 2, d = Axis(m_gl_scale, 1) / 2;
    float bh = 0.0f, bv = 0.0f;
    if (const Surface* tex = m_tex_surface[0].get()) {
        if (m_div_mode != DIV_1_3)
            bh = std::fmin(c, float(tex->m_width) * m_div_border_ratio_h * m_div_border_scale);
        if (m_div_mode != DIV_3_1)
            bv = std::fmin(d, float(tex->m_height) * m_div_border_ratio_v * m_div_border_scale);
    }
    const float x[4] = {-c, -c + bh, c - bh, c};
    const float y[3][2] = {{d, d - bv}, {d - bv, -d + bv}, {-d + bv, -d}};
    for (int strip = 0; strip < 3; ++strip) {
        VertexData* vd = Strip(m_div_va[strip]);
        if (!vd) continue;
        for (int col = 0; col < 4; ++col) {
            for (int k = 0; k < 2; ++k) {
                vd[2 * col + k].position[0] = x[col];
                vd[2 * col + k].position[1] = y[strip][k];
                vd[2 * col + k].position[2] = 0.0f;
            }
        }
    }
}

void PlaneObj::OnDraw(const quv::math::matrix& world, const v4& color, DrawInfo& info) {
    v4 call_color;
    if (!Drawable(color, call_color)) return;
    // The order of the three steps matters: strip positions read the scale computed by the layout,
    // and a division change requests new positions, so it must come before the position step.
    if (m_req_update_layout) {
        UpdateLayout();
        m_req_update_layout = false;
    }
    if (m_div_mode_changed) {
        if (m_div_mode != DIV_NONE) {
            if (!m_div_va) CreateDivVertices();
            m_req_update_pos = true;
            UpdateDivVerticesTexcoord();
        } else {
            DeleteDivVertices();
        }
        m_div_mode_changed = false;
    }
    if (m_req_update_pos) {
        UpdateDivVerticesPosition();
        m_req_update_pos = false;
    }
    Register(world, call_color, info);
}

void PlaneObj::Draw(const quv::math::matrix& world, const v4& color, Light* light) {
    BindDrawStyle();
    // A style with lighting 0 drops the light, which makes the basic shader take an unlit path.
    if (m_draw_style.lighting == 0) light = nullptr;
    if (!s_pVertexArray)
        s_pVertexArray = new (std::nothrow)
            arl::VertexArray(arl::Gl().GetDefaultAllocator(), PlaneLayout(), c_vertexData, 4);
    ShaderDrawArg arg;
    arg.pTextures = m_tex_surface;
    arg.textureCount = kSlots;
    arg.pTextureRegion = &m_tex_region;
    arg.pLight = light;
    arg.pMaterial = m_material.get();
    // Translation comes before rotation in the product, so the plane turns about its drawn centre
    // and the alignment shift is not rotated.
    quv::math::matrix model = world * quv::math::matrix::Translation(m_gl_trans);
    if (m_rot)
        model = model * quv::math::quaternion::FromEulerAnglesYXZ(m_rot->xyz()).toMatrix(0.0001f);
    // Strip vertices already hold drawn dimensions, so this branch applies no scale; scaling would
    // enlarge the borders as well.
    if (m_div_va) {
        arg.pVertexArrays = m_div_va;
        arg.vertexCount = 8;
        arg.arrayCount = 3;
    } else {
        arg.pVertexArrays = s_pVertexArray;
        arg.vertexCount = 4;
        // If the quad could not be allocated, the count is 0 to match the null array pointer.
        arg.arrayCount = s_pVertexArray ? 1 : 0;
        // The shared quad is one unit wide and high, so the drawn size becomes its scale; negative
        // sizes collapse to 0 instead of mirroring.
        const v3 s(std::fmax(0.0f, Axis(m_gl_scale, 0)), std::fmax(0.0f, Axis(m_gl_scale, 1)),
                   std::fmax(0.0f, Axis(m_gl_scale, 2)));
        model = model * quv::math::matrix::Scale(s);
    }
    arl::ArlInstance& gl = arl::Gl();
    // Colour and model matrix travel through the shared GPU layer, not through arg, so both must
    // be set before the shader draws.
    gl.m_cached.m_current_color = color;
    gl._model.Load(model);
    // Tested again because this call is deferred and the shader can be replaced after OnDraw
    // checked it.
    if (m_shader) m_shader->Draw(arg);
}

}  // namespace quv::graph
