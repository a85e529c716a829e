// The debug overlay's drawing state and free drawing functions: the font texture, the shader
// pair, the immediate vertex array, text output and the 2D set-up.
#pragma once

#include "cg/debug_gui/debug_gui_fp.h"
#include "cg/debug_gui/debug_gui_vp.h"
#include "common/shared_ptr.h"
#include "debug_gui/vertex_array_imm.h"
#include "graphics/arl/gxm/shader_object.h"
#include "graphics/arl/gxm/texture_object.h"
#include "math/vector.h"

namespace quv::graph::debug_gui {

using DebugGuiShaderPairType =
    arl::TypedShaderPair<quv::quv_cg_debug_gui_debug_gui_vp_with_userbase<arl::EmptyBaseClass>,
                         quv::quv_cg_debug_gui_debug_gui_fp_with_userbase<arl::EmptyBaseClass>>;

// Vertices a frame when nothing asked for another capacity before the first push.
inline constexpr unsigned kDefaultDrawCapacity = 10000;

struct debug_font_static {
    // One-time set-up: font texture, vertex array of `capacity` vertices a frame, shader pair.
    void poll_init(unsigned int capacity);
    // Nestable; only the outermost push binds the programs and the outermost pop unbinds them.
    void shader_push();
    void shader_pop();
    // An empty reference selects the font texture again.
    void set_texture(arl::TextureRef ref);
    void draw(arl::Primitive prim, unsigned int count, const math::v4* vertices);

    bool m_init = false;
    VertexArrayImm<math::v4> m_direct_mode;
    int m_begin_depth = 0;
    DebugGuiShaderPairType m_shader_pair;
    quv::common::SharedPtr<arl::Texture2D> m_font_tex;
};

debug_font_static* get_local();

void PollInit(unsigned int capacity);
math::v2 CharSize();
void PushShader();
void PopShader();
void SetTexture(arl::TextureRef ref);
// (x, y, u, v) vertices in the GPU layer's current colour, between PushShader and PopShader.
void Draw(arl::Primitive prim, unsigned int count, const math::v4* vertices);
// Text with the top-left corner of its first cell at pos; the top-left corner of the cell after
// the last character. A line feed starts the next line; other bytes outside 32-126 are spaces.
math::v2 DrawText(const char* text, unsigned int count, math::v2 pos);
math::v2 DrawText(const char* text, math::v2 pos);
void PushSetup();
void PopSetup();
// Releases the drawing state and the overlay's GPU objects, as graphics shut down.
void Shutdown();
// Has the graphics shut-down run Shutdown before the GPU layer goes; each piece of overlay
// state calls it when it is made.
void InstallShutdown();

}  // namespace quv::graph::debug_gui
