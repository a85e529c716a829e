// The draw-object base and the shared draw state.
#include "graphics/drawobj/drawobj.h"

#include <algorithm>
#include <cstring>

#include "graphics/arl/gxm/arl_instance.h"
#include "graphics/gutils/hux/gutil.h"

namespace quv::graph {

// Holds what draw objects have in common: packed style, geometry, colour, delete callbacks and the
// deferred draw path. A derived OnDraw asks Drawable for the final colour and calls Register,
// which queues a callback in g_renderstage under a depth key. That callback, DrawCallback, later
// calls the virtual Draw, where BindDrawStyle can put the style into the GPU state. The position,
// size and rotation setters restart the dirty counter through Touch, unless the shared safety flag
// is on.
DrawStyle DrawStyle::FromWord(uint32_t word) {
    DrawStyle s;
    static_assert(sizeof s == sizeof word, "one packed word");
    std::memcpy(&s, &word, sizeof s);
    return s;
}

uint32_t DrawStyle::Word() const {
    uint32_t word;
    std::memcpy(&word, this, sizeof word);
    return word;
}

// The low four bits are blend and the next four depth: 0x11 means alpha blending with depth entry
// 1 (ALWAYS), while 0x41 picks depth entry 4 (LEQUAL).
const DrawStyle DEFAULT_DRAW_STYLE = DrawStyle::FromWord(0x11);
const DrawStyle DEFAULT_PLANEOBJ_DRAW_STYLE = DrawStyle::FromWord(0x41);
const DrawStyle DEFAULT_TEXTOBJ_DRAW_STYLE = DrawStyle::FromWord(0x11);

RenderStage* g_renderstage = nullptr;
quv::common::SharedPtr<DrawEnv> g_drawenv;

void InitDrawCalls() {
    g_drawenv = quv::common::SharedPtr<DrawEnv>(new DrawEnv);
}
void DeinitDrawCalls() {
    g_drawenv.reset();
}
// Returns the global pointer itself, so it is null before InitDrawCalls and after DeinitDrawCalls.
quv::common::SharedPtr<DrawEnv>& DrawCalls() {
    return g_drawenv;
}

// IsInherit compares this tag by address, so callers must pass the pointer from DrawObjType(), not
// a string with equal text.
const char* const DrawObj::m_drawobj_type = "DrawObj";
bool DrawObj::s_safety = false;
uint32_t DrawObj::s_dirty_count = 1;

DrawObj::DrawObj(const DrawStyle& style)
    : m_draw_style(style),
      m_pos(0, 0, 0),
      m_size(0, 0, 0),
      m_color(1, 1, 1, 1),
      m_dirty(1),
      m_prepare(0),
      m_visible(1),
      m_shader(quv::gutil::GetDefaultShader()) {}

DrawObj::~DrawObj() {
    // Derived destructors have already run here, so a callback may use the object only as a
    // DrawObj. It must not add or remove callbacks, which would invalidate this loop.
    for (const DeleteCBInfo& cb : m_list_delete_cb) cb.func(this, cb.data);
    delete m_rot;
}

void DrawObj::SetPos(quv::math::v3 pos) {
    m_pos = pos;
    Touch();
}

void DrawObj::SetSize(quv::math::v3 size) {
    m_size = size;
    Touch();
}

void DrawObj::SetRot(quv::math::v3 angles) {
    // The rotation is allocated on first use; a null m_rot means unrotated and lets drawing skip
    // the rotation matrix.
    if (!m_rot) m_rot = new quv::math::v4;
    *m_rot = angles.xyz0();
    Touch();
}

quv::math::v3 DrawObj::GetRot() const {
    return m_rot ? m_rot->xyz() : quv::math::v3(0, 0, 0);
}

void DrawObj::SetPrepare(bool prepare) {
    // Only the change from off to on restarts the dirty counter; repeating the same value does
    // not.
    if (prepare && !m_prepare) Touch();
    m_prepare = prepare;
}

void DrawObj::AddDeleteCB(DeleteCB func, void* data) {
    if (m_list_delete_cb.size() == m_list_delete_cb.capacity())
        m_list_delete_cb.reserve(m_list_delete_cb.size() + 10);
    m_list_delete_cb.push_back({func, data});
}

bool DrawObj::DelDeleteCB(DeleteCB, void* data) {
    for (auto it = m_list_delete_cb.begin(); it != m_list_delete_cb.end(); ++it) {
        // Matching is by data alone, and one call removes just the first match.
        if (it->data != data) continue;
        m_list_delete_cb.erase(it);
        return true;
    }
    return false;
}

bool DrawObj::HasDeleteCB(DeleteCB func, const void* data) const {
    return std::any_of(m_list_delete_cb.begin(), m_list_delete_cb.end(),
                       [&](const DeleteCBInfo& cb) { return cb.func == func && cb.data == data; });
}

void DrawObj::DrawCallback(DrawCallbackArg* arg) {
    arg->self->Draw(*arg->world_mat, arg->color, arg->light);
}

void DrawObj::BindDrawStyle() {
    arl::ArlInstance& gl = arl::Gl();
    arl::cached_states& c = gl.m_cached;
    // Style 0 turns blending off, 1 is ordinary alpha blending and 2 is additive; higher values
    // leave the cached blend state as it was.
    if (m_draw_style.blend == 0) {
        c.m_blend_enabled = false;
    } else if (m_draw_style.blend <= 2) {
        c.m_blend_enabled = true;
        KivGxmBlendInfo& b = c.m_blend_info.m_raw;
        b.colorFunc = KIV_GXM_BLEND_FUNC_ADD;
        b.alphaFunc = KIV_GXM_BLEND_FUNC_ADD;
        b.colorSrc = KIV_GXM_BLEND_FACTOR_SRC_ALPHA;
        b.colorDst = m_draw_style.blend == 1 ? KIV_GXM_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA
                                             : KIV_GXM_BLEND_FACTOR_ONE;
        b.alphaSrc = KIV_GXM_BLEND_FACTOR_ONE;
        b.alphaDst = KIV_GXM_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
    }
    // Indexed by the four-bit depth field, so 16 entries cover its whole range; 0 and the values
    // from 9 up fall back to ALWAYS.
    static const arl::DepthFuncEnum kDepth[16] = {
        arl::DEPTH_ALWAYS,  arl::DEPTH_ALWAYS, arl::DEPTH_NEVER,    arl::DEPTH_LESS,
        arl::DEPTH_LEQUAL,  arl::DEPTH_EQUAL,  arl::DEPTH_NOTEQUAL, arl::DEPTH_GEQUAL,
        arl::DEPTH_GREATER, arl::DEPTH_ALWAYS, arl::DEPTH_ALWAYS,   arl::DEPTH_ALWAYS,
        arl::DEPTH_ALWAYS,  arl::DEPTH_ALWAYS, arl::DEPTH_ALWAYS,   arl::DEPTH_ALWAYS};
    const arl::DepthFuncEnum depth = kDepth[m_draw_style.depth];
    c.m_front_depth_func = c.m_back_depth_func = depth;
    // The function is cached even while the depth test is off, but reaches the GPU context only
    // when the test is on.
    if (c.m_depth_test_enabled) {
        kivGxmSetFrontDepthFunc(gl.GetRawContext(), depth);
        kivGxmSetBackDepthFunc(gl.GetRawContext(), depth);
    }
    // The value 3 means keep the cull mode already in force.
    if (m_draw_style.face_cull != 3) {
        c.m_cull_mode = arl::CullModeEnum(m_draw_style.face_cull);
        kivGxmSetCullMode(gl.GetRawContext(), m_draw_style.face_cull);
    }
}

bool DrawObj::Drawable(const quv::math::v4& color, quv::math::v4& out) const {
    if (!m_visible || !m_shader) return false;
    out = color * m_color;
    // A fully transparent result is not drawn: parent alpha 0.5 with own alpha 0 gives 0 and
    // returns false.
    return out.at(3) > 0.0f;
}

void DrawObj::Register(const quv::math::matrix& world, const quv::math::v4& color, DrawInfo& info) {
    SortKey key;
    // Current depth 1, object 2 and sibling 3 give (0x1000 + 0x200 + 3) << 8 = 0x120300. The parts
    // are added, so an object depth above 15 carries into the current-depth bits.
    key._data2 = ((uint32_t(info.m_depth_curr) << 12) + (uint32_t(info.m_depth_obj) << 8) +
                  uint32_t(info.m_depth_sibling))
                 << 8;
    if (g_renderstage) {
        // The matrix is passed by address, so it must outlive the queued call; the colour is held
        // by value.
        g_renderstage->Add(key, &DrawObj::DrawCallback,
                           DrawCallbackArg{this, &world, color, info.m_light});
    }
    ++info.m_depth_obj;
}

}  // namespace quv::graph
