// Layouter, animator and focuser bases.
#include "widget/core/layouter.h"

#include "graphics/drawobj/drawobj.h"

namespace quv::ui {

// Runs a bound widget's layout and animation callbacks and asks its focus callback for a score.
// Each OnUpdate raises a static flag, calls the virtual core and lowers the flag, so IsEnter is
// true while a callback runs. A core without a widget returns -1 and leaves its dirty flags set,
// but OnUpdate drops that result.
int32_t Layouter::s_enter_layout = 0;

int32_t Layouter::OnUpdate() {
    Enter();
    OnUpdate_core();
    Finish();
    return 0;
}

int32_t Layouter::OnUpdate_core() {
    if (!m_widget) return -1;
    if (m_cb_layout) m_cb_layout(this, m_widget, nullptr, nullptr, nullptr);
    // Cleared after the callback, so a SetDirty made on this layouter inside it does not last.
    m_dirty = 0;
    m_first = 0;
    m_reso_dirty_begin = false;
    m_reso_dirty_end = false;
    return 0;
}

int32_t Animator::s_enter_animator = 0;

void Animator::Enter() {
    s_enter_animator = 1;
    graph::DrawObj::EnterSafety();
}

void Animator::Finish() {
    // Undone in the reverse order of Enter, so the flag covers the whole safe state.
    graph::DrawObj::FinishSafety();
    s_enter_animator = 0;
}

int32_t Animator::OnUpdate() {
    Enter();
    OnUpdate_core();
    Finish();
    return 0;
}

int32_t Animator::OnUpdate_core() {
    if (!m_widget) return -1;
    if (m_cb_anim) m_cb_anim(this, m_widget, nullptr, nullptr, nullptr);
    m_dirty = 0;
    m_first = 0;
    return 0;
}

int32_t Focuser::OnCalcScore(const FocusInfo* focus_info, Hint* hint, Widget* focus_sibling,
                             w_list_i begin_i, w_list_i end_i, w_list_i self_i,
                             w_list_i focus_sibling_i) {
    if (!m_widget || !m_cb_focus) return 0;
    return m_cb_focus(this, m_widget, nullptr, focus_info, hint, focus_sibling, &begin_i, &end_i,
                      &self_i, &focus_sibling_i);
}

}  // namespace quv::ui
