// Render targets and the target stack.
#include "widget/screen.h"

#include "graphics/arl/gxm/arl_instance.h"

namespace quv::ui {

Screen::Screen(graph::SurfacePtr surf) : m_surface(std::move(surf)) {
    if (!m_surface) return;
    m_surface->InitRenderTarget();
    SetViewport(0, 0, m_surface->m_width, m_surface->m_height);
    SetScissor(0, 0, m_surface->m_width, m_surface->m_height);
}

std::vector<Screen*>& Screen::Targets() {
    static std::vector<Screen*> targets;
    return targets;
}

int32_t Screen::PushTarget(Screen* tgt) {
    if (!tgt) return -1;
    std::vector<Screen*>& stack = Targets();
    int32_t result = 1;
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
    if (!tgt) return -1;
    std::vector<Screen*>& stack = Targets();
    if (!stack.empty()) stack.pop_back();
    if (!stack.empty() && stack.back() == tgt) return 1;
    const int32_t r = tgt->m_surface ? tgt->m_surface->EndScene() : 0;
    if (r < 0 || stack.empty()) return r;
    return stack.back()->m_surface ? stack.back()->m_surface->BeginScene() : 0;
}

int32_t Screen::OnTarget() {
    const int32_t r = PushTarget(this);
    if (m_surface && graph::arl::HasInstance()) {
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
    is_cleared = true;
    return 0;
}

int32_t Screen::OnFinish() {
    is_cleared = false;
    return PopTarget(this);
}

}  // namespace quv::ui
