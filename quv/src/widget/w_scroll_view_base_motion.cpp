// The scroll view's own motion: snap points and the snap choice, the settle step with its
// bounce after a flick that runs out of range, and the inertia of a flick.
#include <cfloat>
#include <cmath>
#include <new>

#include "widget/core/environment.h"
#include "widget/w_scroll_view_base.h"
#include "widget/w_scroll_view_manager.h"
#include "widget/w_scroll_view_timer.h"

namespace quv::ui {

using math::v2;
using math::v4;

namespace {

// Start value of all three searches in GetSnapDelta; a point at this distance or beyond is never
// picked by them.
constexpr float kFarAway = 3.4028236e18f;
constexpr float kBounceRise = 0.6f;
constexpr float kBounceLift = 5.0f;

// Zero and NaN sums both return 0, so callers testing for a length above zero treat a NaN
// correction as none.
float Length(float x, float y) {
    const float sq = x * x + y * y;
    return sq > 0.0f ? std::sqrt(sq) : 0.0f;
}

}  // namespace

// --- snap points ---

int32_t ScrollViewBase::AddSnapPoint(const ScrollViewSnapPoint& point) {
    const int32_t id = ScrollViewManager::GetInstance().VendID();
    m_snap_list.emplace_back(point, id);
    // The new point can attract the view at once, unless a touch or a block holds the settle back.
    UpdateViewPort(v2(0, 0));
    return id;
}

void ScrollViewBase::DelSnapPoint(int32_t id) {
    auto it = FindSnapPoint(id);
    if (it != m_snap_list.end()) {
        m_snap_list.erase(it);
        // A preference for a deleted point must go with it; the settle below then picks among the
        // remaining points, or returns to the range if none is left.
        if (m_snap_preferred_id == id) m_snap_preferred_id = -1;
    }
    UpdateViewPort(v2(0, 0));
}

void ScrollViewBase::UpdateSnapPoint(int32_t id, const ScrollViewSnapPoint& point) {
    auto it = FindSnapPoint(id);
    if (it == m_snap_list.end()) return;
    it->m_pos = point.m_pos;
    UpdateViewPort(v2(0, 0));
}

ScrollViewSnapPoint ScrollViewBase::GetSnapPoint(int32_t id) const {
    auto it = FindSnapPoint(id);
    // An unknown id yields (0, 0), which a caller cannot tell from a real point at the origin.
    return it == m_snap_list.end() ? ScrollViewSnapPoint() : ScrollViewSnapPoint(it->m_pos);
}

int32_t ScrollViewBase::FindSnapID(const ScrollViewSnapPoint& point) const {
    // Coordinates must match exactly, and of several points at one position the earliest added is
    // returned.
    for (const Snap& s : m_snap_list)
        if (s.m_pos.extract_x() == point.m_pos.extract_x() &&
            s.m_pos.extract_y() == point.m_pos.extract_y())
            return s.m_id;
    return -1;
}

ScrollViewBase::snap_list_t::iterator ScrollViewBase::FindSnapPoint(int32_t id) {
    for (auto it = m_snap_list.begin(); it != m_snap_list.end(); ++it)
        if (it->m_id == id) return it;
    return m_snap_list.end();
}

ScrollViewBase::snap_list_t::const_iterator ScrollViewBase::FindSnapPoint(int32_t id) const {
    for (auto it = m_snap_list.begin(); it != m_snap_list.end(); ++it)
        if (it->m_id == id) return it;
    return m_snap_list.end();
}

void ScrollViewBase::SetSnapPower(float power) {
    // A power of zero turns off the near-point priority, since no distance is below zero.
    m_snap_power = power > 0.0f ? power : 0.0f;  // NaN too
}

void ScrollViewBase::DoSnap(int32_t id, Timer* timer) {
    auto it = FindSnapPoint(id);
    if (it == m_snap_list.end()) {
        // The timer belongs to this call even when the id is unknown, so it is released here.
        delete timer;
        return;
    }
    SetViewFocus(it->m_pos, timer);
    // Sent as the move is started, not when it arrives.
    SendEvent(CB_SCROLL_VIEW_BASE_SNAPPED, id);
}

void ScrollViewBase::SetPreferredSnapPoint(int32_t id, float time, int32_t func) {
    if (FindSnapPoint(id) == m_snap_list.end()) {
        m_snap_preferred_id = -1;
        return;
    }
    // Nothing moves yet: id, duration and curve are kept for the next UpdateViewPort. The
    // preference stays in force afterwards, until it is replaced or its point is deleted.
    m_snap_preferred_id = id;
    m_snap_preferred_time = time;
    m_snap_preferred_func = func;
}

// --- the snap choice ---

ScrollViewBase::SnapDelta ScrollViewBase::GetSnapDelta(const v4& pos, const v2& dir) {
    SnapDelta sd;
    // Without snap points the correction just leads back into range. Once there is a point, the
    // choice below ignores the range altogether.
    if (m_snap_list.empty()) {
        sd.m_pos = GetViewDelta(pos);
        return sd;
    }
    const float px = pos.extract_x(), py = pos.extract_y();
    if (m_snap_preferred_id != -1) {
        auto it = FindSnapPoint(m_snap_preferred_id);
        if (it != m_snap_list.end()) {
            // The delta is what the caller subtracts: position -80 and a point at 100 give 20, and
            // -80 - 20 = -100 centres the point. Distance plays no part for a preferred point.
            sd.m_pos = v2(px + it->m_pos.extract_x(), py + it->m_pos.extract_y());
            sd.m_snap_id = it->m_id;
            sd.m_is_preferred = true;
            return sd;
        }
    }
    const float cx = -px, cy = -py;
    for (const Snap& s : m_snap_list) {
        // Already resting on a point: the zero delta stops any move, while the id still lets the
        // caller report the detection.
        if (s.m_pos.extract_x() == cx && s.m_pos.extract_y() == cy) {
            sd.m_snap_id = s.m_id;
            return sd;
        }
    }
    // g points against the centre point's travel: a point with g . (cur - point) > 0 is ahead.
    float gx = 0.0f, gy = 0.0f;
    const float dx = dir.extract_x(), dy = dir.extract_y();
    if (dx != 0.0f || dy != 0.0f) {
        // Only the stronger axis counts, and a tie goes to y. For dir (3, 1), g is (-1, 0): from
        // centre 0, a point at 100 gives -1 * -100 > 0 and is ahead, one at -40 is not.
        if (std::fabs(dx) > std::fabs(dy))
            gx = dx >= 0.0f ? -1.0f : 1.0f;
        else
            gy = dy >= 0.0f ? -1.0f : 1.0f;
    }
    float best_a = kFarAway, best_b = kFarAway, best_c = kFarAway;
    bool found_a = false, found_b = false;
    const Snap* chosen = nullptr;
    for (const Snap& s : m_snap_list) {
        const float ox = cx - s.m_pos.extract_x(), oy = cy - s.m_pos.extract_y();
        const float dist = Length(ox, oy);
        // The nearest point within the snap power wins over everything, then the nearest one
        // ahead, then the nearest of all. With power 25, centre 0 and dir (1, 0), points at -30
        // and 80 yield 80, because -30 lies behind; a further point at 20 would beat both. The
        // found flags keep the result independent of list order, save for ties.
        if (dist < m_snap_power && dist < best_a) {
            chosen = &s, best_a = dist, found_a = true;
        } else if (!found_a) {
            const bool ahead = gx * ox > 0.0f || gy * oy > 0.0f;
            if (ahead && dist < best_b)
                chosen = &s, best_b = dist, found_b = true;
            else if (!found_b && dist < best_c)
                chosen = &s, best_c = dist;
        }
    }
    if (!chosen) chosen = &m_snap_list.front();  // every distance beyond reach
    sd.m_pos = v2(px + chosen->m_pos.extract_x(), py + chosen->m_pos.extract_y());
    sd.m_snap_id = chosen->m_id;
    return sd;
}

// --- the settle step ---

bool ScrollViewBase::TimerIs(int type) const {
    return m_timer && m_timer->m_type == type;
}

v4 ScrollViewBase::GetSnapTargetPos() {
    if (!m_view) return v4(0, 0, 0, 0);
    // Inertia is judged by where the view is now, so leaving the range shows at once. Any other
    // animation is judged by its target; a running settle then already counts as settled and is
    // not restarted on every layout pass.
    return m_view->GetPos(
        TimerIs(ScrollViewTimer::TIMER_TYPE_MOTION) ? GET_CURRENT : GET_ANIMTARGET, nullptr,
        v4(0, 0, 0, 0));
}

void ScrollViewBase::StartSettle(const v4& target, float msec, int32_t func) {
    ScrollViewTimer* t = nullptr;
    if (msec > 0.0f)
        t = new (std::nothrow) ScrollViewTimer(this, ScrollViewTimer::TIMER_TYPE_SNAP_AUTO, msec,
                                               func, Timer::REPEAT_NONE, -1);
    // Must be stored before SetViewPos, which forgets the tracked timer if it gets a different
    // one. With no duration, or a failed allocation, t is null and the view is placed without
    // animation.
    m_timer = t;
    SetViewPos(target, t);
}

void ScrollViewBase::UpdateViewPort(const v2& dir) {
    if (m_block_update_view_port_count != 0 || m_grabbed >= 0 || m_is_drag || m_is_mochi || !m_view)
        return;
    ScrollViewManager& m = ScrollViewManager::GetInstance();
    if (m.IsHit(this) && m.IsGrabbed()) return;
    // With no content extent the view returns to the origin, and the flag makes the first settle
    // onto real content a jump instead of a 200 ms slide.
    if (m_view_box_size.extract_x() == 0.0f && m_view_box_size.extract_y() == 0.0f) {
        SetViewPos(v4(0, 0, 0, 0), nullptr);
        m_null_view_box = true;
        return;
    }
    const v4 pos = GetSnapTargetPos();
    const SnapDelta sd = GetSnapDelta(pos, dir);
    // Held back while a settle is running, so the detection is not reported again on each of its
    // frames.
    if (sd.m_snap_id != -1 && !TimerIs(ScrollViewTimer::TIMER_TYPE_SNAP_AUTO))
        SendEvent(CB_SCROLL_VIEW_BASE_SNAP_POINT_DETECTED, sd.m_snap_id);
    if (Length(sd.m_pos.extract_x(), sd.m_pos.extract_y()) > 0.0f) {
        const bool in_layout = Layouter::IsEnter();
        // The move below must not run inside an open layout pass, so the pass is closed here and
        // reopened after the move.
        if (in_layout) Layouter::Finish();
        const v4 target(pos.extract_x() - sd.m_pos.extract_x(),
                        pos.extract_y() - sd.m_pos.extract_y(), 0, 0);
        if (sd.m_is_preferred) {
            StartSettle(target, m_snap_preferred_time, m_snap_preferred_func);
            SendEvent(CB_SCROLL_VIEW_BASE_PREFER_SNAPPED, sd.m_snap_id);
        } else {
            // Inertia that needs correcting bounces; everything else slides straight to the
            // target.
            if (TimerIs(ScrollViewTimer::TIMER_TYPE_MOTION))
                Bounce(target, dir);
            else
                StartSettle(target, m_null_view_box ? 0.0f : c_settleMsec, Timer::FUNC_QUAD_OUT);
            if (sd.m_snap_id != -1) SendEvent(CB_SCROLL_VIEW_BASE_SNAPPED, sd.m_snap_id);
        }
        if (in_layout) Layouter::Enter();
    }
    m_null_view_box = false;
}

// Compares the view's position now with that of one frame earlier to shape the bounce. It needs a
// view, and UpdateViewPort calls it while the motion timer is the running one.
void ScrollViewBase::Bounce(const v4& target, const v2& dir) {
    AnimQueue* q = m_view->FindAnim(ANIM_MOVE);
    const v4 p1 = ViewPos();
    // One tick backward gives the position of the frame before.
    if (q && m_timer) {
        m_timer->SetRepeat(Timer::REPEAT_RBACK, -1);
        q->DoTick(m_view->GetEventQueue(), m_view);
    }
    const v4 p2 = ViewPos();
    // The motion may have ended with that tick: then there is nothing to bounce from.
    if (!m_timer || !m_view->FindAnim(ANIM_MOVE)) {
        StartSettle(target, c_settleMsec, Timer::FUNC_QUAD_OUT);
        return;
    }
    const SnapDelta sd2 = GetSnapDelta(p2, dir);
    if (Length(sd2.m_pos.extract_x(), sd2.m_pos.extract_y()) > 0.0f) {
        // Already out a frame earlier: the inertia gives way to a plain settle.
        m_timer->SetRepeat(Timer::REPEAT_NONE, -1);
        // Plays the frame forward again, so the settle does not start from the stepped-back
        // position.
        if (AnimQueue* again = m_view->FindAnim(ANIM_MOVE))
            again->DoTick(m_view->GetEventQueue(), m_view);
        StartSettle(target, c_settleMsec, Timer::FUNC_QUAD_OUT);
        return;
    }
    const float l1 =
        Length(target.extract_x() - p1.extract_x(), target.extract_y() - p1.extract_y());
    const float l2 =
        Length(target.extract_x() - p2.extract_x(), target.extract_y() - p2.extract_y());
    float lift = -kBounceLift;
    // Target -100, earlier position -95: if the view is now at -110, the distances are 10 and 5,
    // so it bounces from -110 with positive lift. At -103 they are 3 and 5, so it stays at the
    // earlier -95 and the lift is negative.
    if (l1 >= l2) {
        lift = kBounceLift;
        m_view->SetPos(p1, nullptr, ANIM_MOVE);
    }
    const float params[2] = {kBounceRise, lift};
    auto* t = new (std::nothrow)
        ScrollViewTimer(this, ScrollViewTimer::TIMER_TYPE_SNAP_AUTO, c_bounceMsec,
                        Timer::FUNC_CUSTOM_PARABOLIC_OUT, Timer::REPEAT_NONE, 0, params);
    m_timer = t;
    SetViewPos(target, t);
}

// --- inertia ---

void ScrollViewBase::DoMotionScroll(uint32_t& dir) {
    // `dir` is both request and answer: the axis used here is removed from it, and axes whose
    // content fits the widget are ignored.
    uint32_t axes = dir & m_move_dir;
    if (axes == MoveDir_None || m_move_vector.empty() || !m_view) return;
    float ax = 0.0f, ay = 0.0f;
    for (const v4& m : m_move_vector) ax += m.extract_x(), ay += m.extract_y();
    // A plain mean over the whole history, so the zero moves pushed while a finger rests slow the
    // flick.
    ax /= static_cast<float>(m_move_vector.size());
    ay /= static_cast<float>(m_move_vector.size());
    // Constant deceleration: 2|a| frames to a standstill over a distance of a|a|.
    if (axes == MoveDir_XY) axes = std::fabs(ax) > std::fabs(ay) ? MoveDir_X : MoveDir_Y;
    const float a = axes == MoveDir_X ? ax : ay;
    const float s = a >= 0.0f ? c_motionDecel : -c_motionDecel;
    // An average of 10 units per frame gives 20 frames, 100 units and about 333 ms. For -10 the
    // deceleration changes sign too, so the frames stay positive and the distance is -100.
    const float frames = a / s;
    const float distance = 0.5f * a * frames;
    const v4 delta = axes == MoveDir_X ? v4(distance, 0, 0, 0) : v4(0, distance, 0, 0);
    if (frames == 0.0f || distance == 0.0f) return;
    // The axis counts as used even when one of the checks below keeps the inertia from starting.
    dir &= ~axes;
    // Only a timer of the move type gives way to inertia; a settle or an earlier flick runs on.
    if (m_timer && m_timer->m_type != ScrollViewTimer::TIMER_TYPE_MOVE) return;
    // An animation without a tracked timer, such as one a caller started through SetViewFocus, is
    // left alone.
    if (!m_timer && m_view->FindAnim(ANIM_MOVE)) return;
    // The quadratic ease-out starts at twice the mean speed, 2 * 100 / 20 = 10 units per frame in
    // the example, so the view carries on at the finger's pace without a jolt.
    auto* t = new (std::nothrow) ScrollViewTimer(this, ScrollViewTimer::TIMER_TYPE_MOTION,
                                                 frames * 1000.0f / c_framesPerSecond,
                                                 Timer::FUNC_QUAD_OUT, Timer::REPEAT_NONE, -1);
    m_timer = t;
    SetViewPos(ViewPos() + delta, t);
}

}  // namespace quv::ui
