// Render targets, the root screen and the target stack.
#include "widget/screen.h"

#include "graphics/arl/gxm/arl_instance.h"
#include "graphics/surface/display_surface.h"
#include "misc/inputdevice/touchscreen/touchscreen.h"

namespace quv::ui {

// Wraps surfaces as render targets and keeps their GPU scenes in step with a stack of screens.
// Init builds the root screen over a display surface and empties the stack; a screen made without
// arguments then borrows the root's surface. In a frame OnTarget pushes the screen and begins its
// scene, OnClear clears, and OnFinish pops the screen and resumes the one beneath, so the calls
// must pair up, innermost first. The root pointer and the stack are shared by all screens and have
// no lock.
Screen* Screen::s_root_screen = nullptr;

Screen::Screen() {
    // Without a root the screen keeps no surface, and OnStartFrame and OnEndFrame return -1 until
    // SetSurface supplies one.
    if (!s_root_screen) return;
    s_root_screen->GetViewport(vp_x, vp_y, vp_w, vp_h);
    s_root_screen->GetScissor(sp_x, sp_y, sp_w, sp_h);
    m_surface = s_root_screen->m_surface;
    if (m_surface) m_surface->InitRenderTarget();
}

Screen::Screen(graph::SurfacePtr surf) : m_surface(std::move(surf)) {
    if (!m_surface) return;
    m_surface->InitRenderTarget();
    SetViewport(0, 0, m_surface->m_width, m_surface->m_height);
    SetScissor(0, 0, m_surface->m_width, m_surface->m_height);
}

// The old surface goes back to the caller. Viewport and scissor keep their values, so a surface of
// another size needs them set again.
graph::SurfacePtr Screen::SetSurface(graph::SurfacePtr surf) {
    graph::SurfacePtr old = std::move(m_surface);
    m_surface = std::move(surf);
    if (m_surface) m_surface->InitRenderTarget();
    return old;
}

int32_t Screen::OnStartFrame() {
    return m_surface ? m_surface->StartFrame() : -1;
}

int32_t Screen::OnEndFrame() {
    return m_surface ? m_surface->EndFrame() : -1;
}

int32_t Screen::Swap() {
    if (m_surface) m_surface->Swap();
    return 0;
}

int32_t Screen::Init(gutil::WinHandle whandle, int w, int h, uint32_t fb_mode) {
    graph::SurfacePtr display(new graph::DisplaySurface(
        whandle.width, whandle.height, ::ImageMode_RGBA8888, ::ImageOrder_Linear, 2,
        ::ImageMode_depth32, ::ImageOrder_Linear, static_cast<gutil::FrameBufferMode>(fb_mode)));
    auto* root = new Screen(display);
    root->AutoDelete(false);
    root->SetDisplayHandle(whandle);
    // Pointers obtained earlier from GetRootScreen are dangling after this.
    delete s_root_screen;
    s_root_screen = root;
    if (graph::arl::HasInstance()) graph::arl::Gl().SetSceneData(display);
    // With w = 0 and a surface 960 wide, vw is 960; with w = 480 it is 480.
    const int32_t vw = w < 1 ? display->m_width : w;
    const int32_t vh = h < 1 ? display->m_height : h;
    root->SetViewport(0, 0, vw, vh);
    root->SetScissor(0, 0, vw, vh);
    inputdevice::touchscreen::SetScreenViewport(0, 0, static_cast<uint32_t>(vw),
                                                static_cast<uint32_t>(vh));
    // Swapping with an empty vector drops the entries and their storage, so no pointer to the
    // deleted root stays on the stack.
    std::vector<Screen*>().swap(Targets());
    return 0;
}

int32_t Screen::Term() {
    std::vector<Screen*>().swap(Targets());
    delete s_root_screen;
    s_root_screen = nullptr;
    return 0;
}

int32_t Screen::OnSwap() {
    if (!s_root_screen) return -1;
    if (s_root_screen->m_whandle.width > 0) gutil::Swap(s_root_screen->m_whandle);
    return s_root_screen->Swap();
}

std::vector<Screen*>& Screen::Targets() {
    static std::vector<Screen*> targets;
    return targets;
}

int32_t Screen::PushTarget(Screen* tgt) {
    if (!tgt) return -1;
    std::vector<Screen*>& stack = Targets();
    int32_t result = 1;
    // Pushing the top screen again only deepens the stack. For pushes A, A, B: A's scene begins,
    // nothing happens, then A's ends and B's begins.
    if (stack.empty() || stack.back() != tgt) {
        if (!stack.empty() && stack.back()->m_surface) {
            const int32_t r = stack.back()->m_surface->EndScene();
            if (r < 0) return r;
        }
        result = tgt->m_surface ? tgt->m_surface->BeginScene() : 0;
        if (result < 0) return result;
    }
    stack.push_back(tgt);
    return result;
}

int32_t Screen::PopTarget(Screen* tgt) {
    std::vector<Screen*>& stack = Targets();
    // A pop after a push that failed finds nothing of its own to end.
    if (!tgt || stack.empty()) return -1;
    stack.pop_back();
    // The same screen was pushed twice in a row, so its scene goes on until the outer pop.
    if (!stack.empty() && stack.back() == tgt) return 1;
    const int32_t r = tgt->m_surface ? tgt->m_surface->EndScene() : 0;
    if (r < 0 || stack.empty()) return r;
    return stack.back()->m_surface ? stack.back()->m_surface->BeginScene() : 0;
}

int32_t Screen::OnTarget() {
    const int32_t r = PushTarget(this);
    if (m_surface && graph::arl::HasInstance()) {
        // Covers the whole surface, whatever SetViewport and SetScissor stored.
        graph::arl::Gl().Viewport(0, 0, m_surface->m_width, m_surface->m_height);
        graph::arl::Gl().Scissor(0, 0, m_surface->m_width, m_surface->m_height);
    }
    return r;
}

int32_t Screen::OnClear() {
    if (!is_cleared && (clear_policy & CLEAR_BGALL) && graph::arl::HasInstance()) {
        graph::arl::ArlInstance& gl = graph::arl::Gl();
        gl.ClearColor(clear_color);
        unsigned mask = 0;
        if (clear_policy & CLEAR_BGCOLOR) mask |= graph::arl::glwrap_internal::ClearBase::kColor;
        if (clear_policy & CLEAR_BGDEPTH) mask |= graph::arl::glwrap_internal::ClearBase::kDepth;
        gl.Clear(mask);
    }
    // Set even when the clear was skipped, so later calls do nothing until OnFinish or SetCleared
    // resets it.
    is_cleared = true;
    return 0;
}

int32_t Screen::OnFinish() {
    is_cleared = false;
    return PopTarget(this);
}

}  // namespace quv::ui
