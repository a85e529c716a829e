// A render target of the UI: a surface with viewport, scissor and clear policy; the root screen
// that wraps the display surface; and the process-wide stack of targets whose pushes and pops
// bracket the surfaces' GPU scenes.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/gutils/hux/frame_buffer_mode.h"
#include "graphics/gutils/hux/gutil.h"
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

    // Shares the root screen's surface, viewport and scissor when there is a root screen.
    Screen();
    // Viewport and scissor cover the surface when there is one.
    explicit Screen(graph::SurfacePtr surf);
    virtual ~Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // The root screen over a new display surface of the window's size; a `w` or `h` below 1
    // means the surface's own. The touch screen's viewport follows.
    static int32_t Init(gutil::WinHandle whandle, int w, int h, uint32_t fb_mode);
    static int32_t Term();
    // Presents the root screen: the window's swap when it has a width, then the surface's.
    static int32_t OnSwap();
    static Screen* GetRootScreen() { return s_root_screen; }
    static void SetRootScreen(Screen* screen) { s_root_screen = screen; }

    // Push/pop of the target stack: 1 when the screen already was (or again is) the top; a
    // pop of an empty stack is -1 and touches nothing.
    static int32_t PushTarget(Screen* tgt);
    static int32_t PopTarget(Screen* tgt);
    static size_t TargetDepth() { return Targets().size(); }

    int32_t OnTarget();
    // Clears once per frame by the policy's colour and depth bits.
    int32_t OnClear();
    int32_t OnFinish();
    int32_t OnStartFrame();
    int32_t OnEndFrame();
    int32_t Swap();

    const graph::SurfacePtr& GetSurface() const { return m_surface; }
    graph::SurfacePtr SetSurface(graph::SurfacePtr surf);
    void SetCleared(bool cleared) { is_cleared = cleared; }
    void GetViewport(int32_t& x, int32_t& y, int32_t& w, int32_t& h) const {
        x = vp_x, y = vp_y, w = vp_w, h = vp_h;
    }
    void SetViewport(int32_t x, int32_t y, int32_t w, int32_t h) {
        vp_x = x, vp_y = y, vp_w = w, vp_h = h;
    }
    void GetScissor(int32_t& x, int32_t& y, int32_t& w, int32_t& h) const {
        x = sp_x, y = sp_y, w = sp_w, h = sp_h;
    }
    void SetScissor(int32_t x, int32_t y, int32_t w, int32_t h) {
        sp_x = x, sp_y = y, sp_w = w, sp_h = h;
    }
    int32_t GetDeviceScreenWidth() const { return m_surface ? m_surface->m_width : 0; }
    int32_t GetDeviceScreenHeight() const { return m_surface ? m_surface->m_height : 0; }
    bool IsAutoDelete() const { return is_auto_delete; }
    void AutoDelete(bool on) { is_auto_delete = on; }
    void SetDisplayHandle(const gutil::WinHandle& whandle) { m_whandle = whandle; }
    const gutil::WinHandle& GetDisplayHandle() const { return m_whandle; }

    math::v4 clear_color = math::v4(0, 0, 0, 0);
    bool is_cleared = false;
    bool is_auto_delete = true;
    int32_t vp_x = 0, vp_y = 0, vp_w = 0, vp_h = 0;
    int32_t sp_x = 0, sp_y = 0, sp_w = 0, sp_h = 0;
    int32_t clear_policy = CLEAR_BGALL;

private:
    static std::vector<Screen*>& Targets();
    static Screen* s_root_screen;
    graph::SurfacePtr m_surface;
    gutil::WinHandle m_whandle;
};

}  // namespace quv::ui
