// The scroll view manager: hit net and mochi net, direction lock, chained moves, ends and
// inertia, and the process-wide snap point ids.
#include "widget/w_scroll_view_manager.h"

#include <algorithm>
#include <cmath>

#include "widget/core/environment.h"

namespace quv::ui {

using math::v2;
using math::v4;

namespace {

constexpr uint32_t kAnyEvent = 0x01;  // the lowest enable bit, beside the touch category

bool AnyLive(const ScrollViewManager::view_list_t& net) {
    return std::any_of(net.begin(), net.end(), [](ScrollViewBase* v) { return v != nullptr; });
}

}  // namespace

ScrollViewManager& ScrollViewManager::GetInstance() {
    static ScrollViewManager s_instance;
    return s_instance;
}

ScrollViewManager::Walk::~Walk() {
    // Only the outermost walk closes the gaps, since an inner one would shift entries under the
    // indexes still in use. Both nets are compacted because they share one walk depth.
    if (--m_manager.m_walk_depth == 0) {
        Compact(m_manager.m_hit_net);
        Compact(m_manager.m_mc_hit_net);
    }
}

void ScrollViewManager::Remove(view_list_t& net, ScrollViewBase* view, bool walking) {
    auto it = std::find(net.begin(), net.end(), view);
    if (it == net.end()) return;
    if (walking)
        *it = nullptr;
    else
        net.erase(it);
}

void ScrollViewManager::Clear(view_list_t& net, bool walking) {
    // Blanking keeps the size, so the index loop of a running walk stays valid; the swap below
    // also gives back the storage.
    if (walking) {
        std::fill(net.begin(), net.end(), nullptr);
        return;
    }
    view_list_t().swap(net);
}

void ScrollViewManager::Compact(view_list_t& net) {
    net.erase(std::remove(net.begin(), net.end(), nullptr), net.end());
    if (net.empty()) view_list_t().swap(net);
}

void ScrollViewManager::Append(view_list_t& net, ScrollViewBase* view) {
    if (std::find(net.begin(), net.end(), view) != net.end()) return;
    if (net.size() == net.capacity()) net.reserve(net.capacity() + 10);
    net.push_back(view);
}

bool ScrollViewManager::IsNested(ScrollViewBase* view, bool hit) {
    for (Widget* w = view->GetParent(); w; w = w->GetParent()) {
        if (!w->IsInherit(ScrollViewBase::TypeName())) continue;
        if (!w->IsEnableEvent(EV_TOUCH) && !w->IsEnableEvent(kAnyEvent)) continue;
        if (!hit) return true;
        HitInfo h;
        h.zero();
        if (view->m_env && view->m_env->GetHitStack(&h, w) == 0) return true;
    }
    return false;
}

void ScrollViewManager::Register(ScrollViewBase* view) {
    // A view without a touched scroll view above it starts a new chain: the old net and the
    // direction lock go. Outer views must register before inner ones, or this step would throw the
    // inner ones out.
    if (!IsNested(view, true)) {
        Clear(m_hit_net, Walking());
        m_movable_dir = ScrollViewBase::MoveDir_None;
    }
    Append(m_hit_net, view);
}

void ScrollViewManager::Unregister(ScrollViewBase* view) {
    Remove(m_hit_net, view, Walking());
}

void ScrollViewManager::MochiUnregister(ScrollViewBase* view) {
    Remove(m_mc_hit_net, view, Walking());
}

ScrollViewManager::view_list_t::iterator ScrollViewManager::Find(ScrollViewBase* view) {
    return view ? std::find(m_hit_net.begin(), m_hit_net.end(), view) : m_hit_net.end();
}

bool ScrollViewManager::IsHit(ScrollViewBase* view) {
    return Find(view) != m_hit_net.end();
}

bool ScrollViewManager::IsFirst(ScrollViewBase* view) const {
    for (ScrollViewBase* v : m_hit_net)
        if (v) return v == view;
    return false;
}

ScrollViewBase* ScrollViewManager::Innermost() const {
    for (auto it = m_hit_net.rbegin(); it != m_hit_net.rend(); ++it)
        if (*it) return *it;
    return nullptr;
}

bool ScrollViewManager::IsGrabbed() const {
    ScrollViewBase* inner = Innermost();
    return inner && inner->m_grabbed >= 0;
}

bool ScrollViewManager::IsGrabbable(ScrollViewBase* view) {
    if (!view || Innermost() != view) return false;
    if (view->m_env) {
        Widget* grabbed = view->m_env->GetGrabbedWidgetByTouch(view->m_hit_id);
        if (grabbed && grabbed->IsInherit(ScrollViewBase::TypeName())) return false;
    }
    return IsOutOfLockRange(view, true);
}

// True once the finger has travelled more than 28 along an axis that some view of the chain can
// move on. In a chain that moves on Y only, a travel of (40, 20) gives false and (10, 30) true.
// With hit_check the touch must also hit the view or another view of the chain.
bool ScrollViewManager::IsOutOfLockRange(ScrollViewBase* view, bool hit_check) {
    if (!view) return false;
    Environment* env = view->m_env;
    HitInfo own;
    own.zero();
    const bool view_hit = env && env->GetHitStack(&own, view) == 0;
    bool hit_known = view_hit;
    uint32_t u = ScrollViewBase::MoveDir_None;
    for (ScrollViewBase* v : m_hit_net) {
        if (!v) continue;
        if (!hit_known && env && env->GetHitStack(nullptr, v) == 0) hit_known = true;
        u |= v->m_move_dir;
        if (u == ScrollViewBase::MoveDir_XY && hit_known) break;
    }
    if (hit_check && !hit_known) return false;
    const v4 h = view_hit ? own.m_pos_local : view->GetHitInfoForMe().m_pos_local;
    const v4 d = (view->m_hit_first - h).kiv_quv_abs();
    return ((u & ScrollViewBase::MoveDir_X) && d.extract_x() > GRAB_POWER_DEFAULT) ||
           ((u & ScrollViewBase::MoveDir_Y) && d.extract_y() > GRAB_POWER_DEFAULT);
}

// Outer views come first in the net, so the loop gathers directions up to the view itself; the
// outermost view gets none.
uint32_t ScrollViewManager::GetParentsMovableDir(ScrollViewBase* view) const {
    uint32_t dir = ScrollViewBase::MoveDir_None;
    for (ScrollViewBase* v : m_hit_net) {
        if (v == view) break;
        if (v) dir |= v->m_move_dir;
    }
    return dir;
}

void ScrollViewManager::DoMove(bool is_drag) {
    // The lock is chosen once per chain and holds until Register resets it, so a curved finger
    // path does not switch axes.
    if (m_movable_dir == ScrollViewBase::MoveDir_None) {
        ScrollViewBase* v = Innermost();
        if (!v || !IsOutOfLockRange(v, !is_drag)) return;
        if (is_drag) {
            m_movable_dir = ScrollViewBase::MoveDir_XY;
        } else {
            const v4 d = (v->m_hit_first - v->GetHitInfoForMe().m_pos_local).kiv_quv_abs();
            const float dx = d.extract_x(), dy = d.extract_y();
            const float len = std::sqrt(dx * dx + dy * dy);
            // The angle runs from 0 for horizontal to about 1.57 for vertical. A travel of (40,
            // 10) gives 0.245 and locks X, (30, 30) gives 0.785 and frees both axes, (10, 40)
            // gives 1.326 and locks Y. The min keeps rounding from pushing the argument of acos
            // above 1.
            const float a = len > 0.0f ? std::acos(std::min(1.0f, dx / len)) : 0.0f;
            if (a <= LOCK_RANGE_MIN || a >= LOCK_RANGE_MAX)
                m_movable_dir = dx > dy ? ScrollViewBase::MoveDir_X : ScrollViewBase::MoveDir_Y;
            else
                m_movable_dir = ScrollViewBase::MoveDir_XY;
        }
    }
    // A copy, because each view clears the axes it took and the lock must last. The loop runs from
    // the innermost view outwards and goes on even when no axis is left, since DoMove also brings
    // a view's last position up to date.
    uint32_t dir = m_movable_dir;
    Walk walk(*this);
    for (size_t i = m_hit_net.size(); i-- > 0;)
        if (i < m_hit_net.size() && m_hit_net[i]) m_hit_net[i]->DoMove(dir);
}

uint32_t ScrollViewManager::DoMotionScroll() {
    uint32_t dir = m_movable_dir;
    Walk walk(*this);
    // Unlike DoMove, this stops as soon as dir is empty; the caller gets back the axes still left
    // in it.
    for (size_t i = m_hit_net.size(); dir != ScrollViewBase::MoveDir_None && i-- > 0;)
        if (i < m_hit_net.size() && m_hit_net[i]) m_hit_net[i]->DoMotionScroll(dir);
    return dir;
}

void ScrollViewManager::DoTrackEnd() {
    if (!AnyLive(m_hit_net) || m_is_track_ending) return;
    // A view's DoTrackEnd may drop its grab, which can lead back here through UpdateGrab; the flag
    // makes that inner call return.
    m_is_track_ending = true;
    {
        Walk walk(*this);
        for (size_t i = m_hit_net.size(); i-- > 0;)
            if (i < m_hit_net.size() && m_hit_net[i]) m_hit_net[i]->DoTrackEnd();
        // The views end their touch before coasting starts, and the net is cleared last, because
        // DoMotionScroll still walks it.
        DoMotionScroll();
        Clear(m_hit_net, true);
    }
    m_is_track_ending = false;
}

void ScrollViewManager::ResetLastPos() {
    Walk walk(*this);
    for (size_t i = 0; i < m_hit_net.size(); ++i)
        if (m_hit_net[i]) m_hit_net[i]->ResetLastPos();
}

void ScrollViewManager::MochiRegister(ScrollViewBase* view) {
    // The gesture chain needs no hit test: an ancestor taking touches is enough to keep the net.
    if (!IsNested(view, false)) Clear(m_mc_hit_net, Walking());
    Append(m_mc_hit_net, view);
}

void ScrollViewManager::DoMochiBegin() {
    for (ScrollViewBase* v : m_mc_hit_net)
        if (v) v->DoMochiBegin();
}

void ScrollViewManager::DoMochiMove(const v2& move) {
    v2 d = move;
    Walk walk(*this);
    for (size_t i = 0; i < m_mc_hit_net.size(); ++i) {
        // A view zeroes each axis on which it stayed within its range, so the walk ends when
        // nothing is left for the next view.
        if (d.extract_x() == 0.0f && d.extract_y() == 0.0f) break;
        if (m_mc_hit_net[i]) m_mc_hit_net[i]->DoMochiMove(d);
    }
}

void ScrollViewManager::DoMochiEnd() {
    if (!AnyLive(m_mc_hit_net) || m_mc_ending) return;
    m_mc_ending = true;
    {
        Walk walk(*this);
        for (size_t i = 0; i < m_mc_hit_net.size(); ++i)
            if (m_mc_hit_net[i]) m_mc_hit_net[i]->DoMochiEnd();
        Clear(m_mc_hit_net, true);
    }
    m_mc_ending = false;
}

}  // namespace quv::ui
