// The debug overlay's drawing state, text output and 2D set-up over the GPU layer.
#include "debug_gui/debug_font.h"

#include <kiv/gxm.h>

#include <new>
#include <vector>

#include "debug_gui/charts.h"
#include "debug_gui/debug_font_data.h"
#include "debug_gui/debug_gui_session.h"
#include "debug_gui/helpers.h"
#include "graphics/arl/gxm/arl_instance.h"
#include "graphics/gutils/hux/gutil.h"
#include "math/hux/matrix.h"
#include "std/stdc/kiv_quv_string.h"

namespace quv::graph::debug_gui {

namespace font = embedded_debug_font;

namespace {

quv::common::SharedPtr<debug_font_static> s_local;

void SetPolygonModes(arl::ArlInstance& gl, arl::PolygonModeEnum mode) {
    gl.m_cached.m_front_polygon_mode = mode;
    gl.m_cached.m_back_polygon_mode = mode;
    kivGxmSetFrontPolygonMode(gl.GetRawContext(), mode);
    kivGxmSetBackPolygonMode(gl.GetRawContext(), mode);
}

}  // namespace

void debug_font_static::poll_init(unsigned int capacity) {
    if (m_init) return;
    m_init = true;
    m_begin_depth = 0;
    std::vector<unsigned char> pixels;
    font::decompress(pixels);
    arl::ArlInstance& gl = arl::Gl();
    m_font_tex =
        quv::common::SharedPtr<arl::Texture2D>(new arl::Texture2D(gl._debug_vram_allocator));
    const arl::TextureDescr descr{{font::FONT_WIDTH, font::FONT_HEIGHT}, ImageMode_L8, 0};
    m_font_tex->allocBuffer2D(descr, {});
    m_font_tex->texImage2D(0, descr, pixels.data());
    m_font_tex->setWrapS(arl::CLAMP);
    m_font_tex->setWrapT(arl::CLAMP);
    m_font_tex->setMinFilter(arl::NEAREST, false);
    m_font_tex->setMagFilter(arl::NEAREST);
    auto layout = gl.Get(arl::VertexArraySpec::POSITION_4F, arl::SOURCE_INDEX_USHORT);
    m_direct_mode.init(gl._debug_vram_allocator, capacity, layout, "for debug_gui::Draw");
    m_shader_pair.PairInit(gl, layout);
}

void debug_font_static::shader_push() {
    poll_init(kDefaultDrawCapacity);
    if (m_begin_depth++ != 0) return;
    m_shader_pair.frag().params().Tex(arl::TextureRef(m_font_tex));
    auto& vert = m_shader_pair.vert().params();
    vert.MVP(arl::Gl().GetMVP());
    vert.Color(WHITE);
    m_shader_pair.vert().begin();
    m_shader_pair.frag().begin();
}

void debug_font_static::shader_pop() {
    // A pop without a push leaves the depth at 0 and the programs as they are.
    if (m_begin_depth == 0) return;
    if (--m_begin_depth > 0) return;
    m_shader_pair.frag().end();
    m_shader_pair.vert().end();
}

void debug_font_static::set_texture(arl::TextureRef ref) {
    m_shader_pair.frag().params().Tex(ref._tex ? ref : arl::TextureRef(m_font_tex));
}

void debug_font_static::draw(arl::Primitive prim, unsigned int count, const math::v4* vertices) {
    if (count == 0) return;
    m_direct_mode.draw(prim, count, vertices);
}

debug_font_static* get_local() {
    if (!s_local) {
        InstallShutdown();
        s_local = quv::common::SharedPtr<debug_font_static>(new debug_font_static);
    }
    return s_local.get();
}

void PollInit(unsigned int capacity) {
    get_local()->poll_init(capacity);
}
math::v2 CharSize() {
    return math::v2(font::CHAR_WIDTH, font::CHAR_HEIGHT);
}
void PushShader() {
    get_local()->shader_push();
}
void PopShader() {
    get_local()->shader_pop();
}
void SetTexture(arl::TextureRef ref) {
    get_local()->set_texture(std::move(ref));
}

void Draw(arl::Primitive prim, unsigned int count, const math::v4* vertices) {
    arl::ArlInstance& gl = arl::Gl();
    if (prim == arl::LINES) SetPolygonModes(gl, arl::POLYGON_MODE_LINE);
    get_local()->m_shader_pair.vert().params().Color(gl.m_cached.m_current_color);
    get_local()->draw(prim, count, vertices);
    if (prim == arl::LINES) SetPolygonModes(gl, arl::POLYGON_MODE_FILL);
}

math::v2 DrawText(const char* text, unsigned int count, math::v2 pos) {
    if (!text || count == 0) return pos;
    // The glyph coordinates come with the one-time set-up, which must precede the vertices.
    get_local()->poll_init(kDefaultDrawCapacity);
    std::vector<math::v4> vertices;
    try {
        vertices.reserve(size_t(count) * 4);
    } catch (const std::bad_alloc&) {
        return pos;
    }
    const math::v2 half(font::CHAR_WIDTH / 2.0f, -font::CHAR_HEIGHT / 2.0f);
    math::v2 c = pos + half;
    const float left = c.extract_x();
    for (unsigned i = 0; i < count; ++i) {
        const int b = static_cast<signed char>(text[i]);
        if (b == '\n') {
            c = math::v2(left, c.extract_y() - font::CHAR_HEIGHT);
            continue;
        }
        const int g = (b - 32 >= 0 && b - 32 < font::NUM_CHARS) ? b - 32 : 0;
        const font::Char& ch = font::char_data[g];
        const float x = c.extract_x(), y = c.extract_y();
        const float hw = font::CHAR_WIDTH / 2.0f, hh = font::CHAR_HEIGHT / 2.0f;
        vertices.emplace_back(math::v2(x - hw, y + hh), ch._uv3);
        vertices.emplace_back(math::v2(x - hw, y - hh), ch._uv0);
        vertices.emplace_back(math::v2(x + hw, y + hh), ch._uv2);
        vertices.emplace_back(math::v2(x + hw, y - hh), ch._uv1);
        c.set_x(x + font::CHAR_WIDTH);
    }
    PushShader();
    if (!vertices.empty()) Draw(arl::TRIANGLE_STRIP, unsigned(vertices.size()), vertices.data());
    PopShader();
    return c - half;
}

math::v2 DrawText(const char* text, math::v2 pos) {
    return DrawText(text, kiv_quv_strlen(text), pos);
}

void PushSetup() {
    arl::ArlInstance& gl = arl::Gl();
    const ViewportObj& vp = gl.get_viewport();
    gl.m_cached.m_blend_enabled = true;
    gl.m_cached.m_blend_info.m_raw = {KIV_GXM_COLOR_MASK_ALL,
                                      KIV_GXM_BLEND_FUNC_ADD,
                                      KIV_GXM_BLEND_FUNC_ADD,
                                      KIV_GXM_BLEND_FACTOR_SRC_ALPHA,
                                      KIV_GXM_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA,
                                      KIV_GXM_BLEND_FACTOR_ZERO,
                                      KIV_GXM_BLEND_FACTOR_ZERO};
    KivGxmContext* ctx = gl.GetRawContext();
    gl.m_cached.m_depth_test_enabled = false;
    gl.m_cached.m_front_depth_func = gl.m_cached.m_back_depth_func = arl::DEPTH_ALWAYS;
    kivGxmSetFrontDepthFunc(ctx, KIV_GXM_DEPTH_FUNC_ALWAYS);
    kivGxmSetBackDepthFunc(ctx, KIV_GXM_DEPTH_FUNC_ALWAYS);
    gl.m_cached.m_front_depth_write_enabled = gl.m_cached.m_back_depth_write_enabled = false;
    kivGxmSetFrontDepthWriteEnable(ctx, KIV_GXM_DEPTH_WRITE_DISABLED);
    kivGxmSetBackDepthWriteEnable(ctx, KIV_GXM_DEPTH_WRITE_DISABLED);
    gl.m_cached.m_cull_mode = arl::CULL_NONE;
    kivGxmSetCullMode(ctx, KIV_GXM_CULL_NONE);
    gl.m_cached.m_current_color = WHITE;
    gl.ProjectionMatrix().Push();
    gl.ProjectionMatrix().Load(math::matrix::Ortho(0, float(vp.m_w), 0, float(vp.m_h), -1, 1));
    gl.ViewMatrix().Push();
    gl.ViewMatrix().LoadIdentity();
    gl.ModelMatrix().Push();
    gl.ModelMatrix().LoadIdentity();
}

void PopSetup() {
    arl::ArlInstance& gl = arl::Gl();
    gl.ProjectionMatrix().Pop();
    gl.ViewMatrix().Pop();
    gl.ModelMatrix().Pop();
    gl.m_cached.m_current_color = WHITE;
}

void Shutdown() {
    s_local = quv::common::SharedPtr<debug_font_static>();
    DestroyDrawHelpers();
    ReleaseChartsGlobals();
    DestroyDebugGui();
}

void InstallShutdown() {
    gutil::SetDebugGuiShutdownFunc(&Shutdown);
}

}  // namespace quv::graph::debug_gui
