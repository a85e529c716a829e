// The overlay's changes of the GPU layer's cached render state, each also sent to the context.
#pragma once

#include <kiv/gxm.h>

#include <cstdint>

#include "graphics/arl/gxm/arl_instance.h"

namespace quv::graph::debug_gui {

inline void SetPolygonMode(arl::ArlInstance& gl, arl::PolygonModeEnum mode) {
    gl.m_cached.m_front_polygon_mode = gl.m_cached.m_back_polygon_mode = mode;
    kivGxmSetFrontPolygonMode(gl.GetRawContext(), mode);
    kivGxmSetBackPolygonMode(gl.GetRawContext(), mode);
}

// Widths are whole pixels: the fraction is dropped.
inline void SetLineWidth(arl::ArlInstance& gl, float width) {
    const uint32_t w = width > 0.0f ? uint32_t(width) : 0u;
    gl.m_cached.m_front_point_line_width = gl.m_cached.m_back_point_line_width = w;
    kivGxmSetFrontPointLineWidth(gl.GetRawContext(), w);
    kivGxmSetBackPointLineWidth(gl.GetRawContext(), w);
}

// No blending, no depth test or writes, every fragment passing the depth compare.
inline void SetOverlayDepthAndBlend(arl::ArlInstance& gl) {
    KivGxmContext* ctx = gl.GetRawContext();
    gl.m_cached.m_blend_enabled = false;
    gl.m_cached.m_depth_test_enabled = false;
    gl.m_cached.m_front_depth_write_enabled = gl.m_cached.m_back_depth_write_enabled = false;
    kivGxmSetFrontDepthWriteEnable(ctx, KIV_GXM_DEPTH_WRITE_DISABLED);
    kivGxmSetBackDepthWriteEnable(ctx, KIV_GXM_DEPTH_WRITE_DISABLED);
    gl.m_cached.m_blend_info.m_raw.colorMask = KIV_GXM_COLOR_MASK_ALL;
    gl.m_cached.m_front_depth_func = gl.m_cached.m_back_depth_func = arl::DEPTH_ALWAYS;
    kivGxmSetFrontDepthFunc(ctx, KIV_GXM_DEPTH_FUNC_ALWAYS);
    kivGxmSetBackDepthFunc(ctx, KIV_GXM_DEPTH_FUNC_ALWAYS);
}

}  // namespace quv::graph::debug_gui
