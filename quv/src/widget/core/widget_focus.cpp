// Focus: taking and releasing it, the dispatch path, and the scored search for the next
// candidate.
#include <cmath>

#include "widget/core/environment.h"
#include "widget/core/widget.h"

namespace quv::ui {

// Gives a widget the input focus, or finds a better holder for it first. SetFocus in any mode but
// FOCUS_DIRECT runs focus_search_routing, which tries the children, then the widget itself, then
// its siblings, then climbs to the parent. At each level focus_search_sibling scores the children
// of one widget and descends into the winner. The holder is then registered with the environment
// first and as its parent's dispatch target second, so a refusal by the environment leaves the
// parent untouched.
int32_t Widget::SetFocus(uint32_t mode, int32_t id) {
    if (IsDestroy()) return -1;
    if (mode == FOCUS_DIRECT && !IsFocusEnabled()) return -2;
    if (!m_env) return -3;
    if (mode != FOCUS_DIRECT) {
        Focuser::Hint hint{EV_KEYCODE_TAB, nullptr};
        if (Widget* candidate = focus_search_routing(m_env->GetFocusInfo(0), &hint, true))
            return candidate->SetFocus(FOCUS_DIRECT, id);
    }
    if (m_env->RegisterFocusedWidget(this, 0) != 0) return -1;
    if (m_parent && m_parent->RegisterDispatchTarget(this, true) != 0) return -1;
    return 0;
}

int32_t Widget::ReleaseFocus() {
    return m_env ? m_env->ReleaseFocusedWidget(this) : -1;
}

Widget* Widget::SearchFocusCandidate(Focuser::Hint* hint) {
    return focus_search_routing(m_env ? m_env->GetFocusInfo(0) : nullptr, hint, true);
}

Widget* Widget::focus_search_routing(const FocusInfo* focus_info, Focuser::Hint* hint,
                                     bool self_children) {
    if (!m_parent) return nullptr;
    if (self_children) {
        if (!m_focus_search_wo_children)
            if (Widget* hit = focus_search_sibling(focus_info, hint, nullptr)) return hit;
        // A focusable widget ends the search with null, which SetFocus takes as leave to register
        // the widget itself.
        if (!m_focus_search_wo_self && IsFocusEnabled()) return nullptr;
    }
    if (!m_focus_search_wo_sibling)
        if (Widget* hit = m_parent->focus_search_sibling(focus_info, hint, this)) return hit;
    // The climb passes false because the parent's children have just been scored; only the
    // parent's own siblings are still open. It stops at the scene.
    if (m_scene != this && !m_focus_search_wo_parent)
        return m_parent->focus_search_routing(focus_info, hint, false);
    return nullptr;
}

Widget* Widget::focus_search_sibling(const FocusInfo* focus_info, Focuser::Hint* hint,
                                     Widget* focus_sibling_root) {
    w_list_i root_i = m_children.end();
    if (focus_sibling_root) {
        root_i = Find(focus_sibling_root);
        if (root_i == m_children.end()) return nullptr;
    }
    const FocusInfo* first_record = m_env ? m_env->GetFocusInfo(0) : nullptr;
    Widget* best = nullptr;
    // Starting at 0 with a strict comparison means a child needs a positive score to win, and the
    // earlier child wins a tie.
    int32_t best_score = 0;
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        Widget* c = *it;
        if (c->IsDestroy() || c == focus_sibling_root) continue;
        if (!c->IsFocusEnabled() && c->m_focusenable_children == 0) continue;
        int32_t score = 0;
        if (!c->m_focus_search_wo_self) {
            w_list_i begin_i = m_children.begin(), end_i = m_children.end(), self_i = it,
                     sibling_i = root_i;
            score = c->FocuserCalcScore(first_record, hint, focus_sibling_root, &begin_i, &end_i,
                                        &self_i, &sibling_i);
        }
        // The bonuses can outweigh a rejection: a child scored -255 stays out with focusable
        // children alone (-155), but wins with a type match (245).
        if (!c->m_focus_search_wo_children && c->m_focusenable_children > 0) score += 100;
        if (hint && hint->type_name && c->IsInherit(hint->type_name)) score += 500;
        if (score > best_score) {
            best_score = score;
            best = c;
        }
    }
    if (!best) return nullptr;
    if (best->m_focusenable_children > 0)
        if (Widget* inner = best->focus_search_sibling(focus_info, hint, nullptr)) return inner;
    return best;
}

int32_t Widget::FocuserCalcScore(const FocusInfo* focus_info, Focuser::Hint* hint,
                                 Widget* focus_sibling_root, w_list_i* begin_i, w_list_i* end_i,
                                 w_list_i* self_i, w_list_i* focus_sibling_i) {
    // Without a focuser the base score is 0, so such a child can win only through the bonuses its
    // caller adds.
    if (!m_focuser) return 0;
    return m_focuser->OnCalcScore(focus_info, hint, focus_sibling_root, *begin_i, *end_i, *self_i,
                                  *focus_sibling_i);
}

int32_t focuser_space_analysys(Focuser*, Widget* self, void*, const FocusInfo* focus_info,
                               Focuser::Hint* hint, Widget* focus_sibling_root, w_list_i*,
                               w_list_i*, w_list_i*, w_list_i*) {
    Widget* ref =
        focus_info && focus_info->focused_widget ? focus_info->focused_widget : focus_sibling_root;
    // With nothing to measure from, the parent's current dispatch target gets 510, the same as a
    // distance of zero, and the others get 1, which still counts as a candidate.
    if (!ref) return self->m_parent && self->m_parent->m_dispatch_target == self ? 510 : 1;
    // The negated comparison also turns away a NaN sum. A widget still in STATE_PREPARE is let
    // through whatever its sum.
    if (!(self->m_show_a_sum >= 0.02f) && self->m_state != Widget::STATE_PREPARE) return 0;
    math::v4 a = self->GetWorldMatrix().w();
    math::v4 b = ref->GetWorldMatrix().w();
    float dx = a.extract_x() - b.extract_x();
    float dy = a.extract_y() - b.extract_y();
    // Clamping keeps both terms of the score from going negative. It comes before the axis tests,
    // so two distances beyond 1000 compare as equal and pass them.
    float ax = std::min(std::fabs(dx), 1000.0f), ay = std::min(std::fabs(dy), 1000.0f);
    switch (hint ? hint->key_dir : 0) {
        case EV_KEYCODE_UP:
            // Larger y is up. A widget on the wrong side gets -255, one more sideways than along
            // the key gets 0, and an exact diagonal passes.
            if (dy < 0) return -255;
            if (ax > ay) return 0;
            break;
        case EV_KEYCODE_DOWN:
            if (dy > 0) return -255;
            if (ax > ay) return 0;
            break;
        case EV_KEYCODE_LEFT:
            if (dx > 0) return -255;
            if (ax < ay) return 0;
            break;
        case EV_KEYCODE_RIGHT:
            if (dx < 0) return -255;
            if (ax < ay) return 0;
            break;
        default:
            break;
    }
    // The two terms are added before the division: 300 and 100 away then score exactly 408,
    // where two separately rounded quotients would lose the last unit.
    return static_cast<int32_t>(((1000.0f - ax) + (1000.0f - ay)) / 1000.0f * 255.0f);
}

}  // namespace quv::ui
