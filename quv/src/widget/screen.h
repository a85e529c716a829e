// A render target of the UI: a surface with viewport, scissor and clear policy, and the
// process-wide stack of targets whose pushes and pops bracket the surfaces' GPU scenes.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/surface/surface.h"
#include "math/vector.h"

namespace quv::ui {

class Screen {
public:
    enum : int32_t {
        CLEAR_NONE = 0,
        CLEAR_INVALIDONLY = 1,
        CLEAR_WIDGETALL = 2,
        CLEAR_BGCOLOR = 0x10,
        CLEAR_BGDEPTH = 0x20,
        CLEAR_BGSTENCIL = 0x40,
        CLEAR_BGALL = 0xF0,
        CLEAR_ALLSCREEN = 0xFF,
    };

    Screen() = default;
    // Viewport and scissor cover the surface when there is one.
    explicit Screen(graph::SurfacePtr surf);
    virtual ~Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Push/pop of the target stack: 1 when the screen already was (or again is) the top.
    static int32_t PushTarget(Screen* tgt);
    static int32_t PopTarget(Screen* tgt);
    static size_t TargetDepth() { return Targets().size(); }

    int32_t OnTarget();
    // Clears once per frame by the policy's colour and depth bits.
    int32_t OnClear();
    int32_t OnFinish();

    const graph::SurfacePtr& GetSurface() const { return m_surface; }
    void SetViewport(int32_t x, int32_t y, int32_t w, int32_t h) {
        vp_x = x, vp_y = y, vp_w = w, vp_h = h;
    }
    void SetScissor(int32_t x, int32_t y, int32_t w, int32_t h) {
        sp_x = x, sp_y = y, sp_w = w, sp_h = h;
    }
    bool IsAutoDelete() const { return is_auto_delete; }
    void AutoDelete(bool on) { is_auto_delete = on; }

    math::v4 clear_color = math::v4(0, 0, 0, 0);
    bool is_cleared = false;
    bool is_auto_delete = true;
    int32_t vp_x = 0, vp_y = 0, vp_w = 0, vp_h = 0;
    int32_t sp_x = 0, sp_y = 0, sp_w = 0, sp_h = 0;
    int32_t clear_policy = CLEAR_BGALL;

private:
    static std::vector<Screen*>& Targets();
    graph::SurfacePtr m_surface;
};

}  // namespace quv::ui
