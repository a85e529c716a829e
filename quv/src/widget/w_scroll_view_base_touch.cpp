// How a scroll view follows a finger on the front screen and a push-and-drag on the rear pad:
// the event routing, the tracking steps, one move of one view and the end of following.
#include "misc/inputdevice/gesture_listener.h"
#include "widget/core/environment.h"
#include "widget/core/environment_records.h"
#include "widget/core/touch_region_listener.h"
#include "widget/w_mochi_cursor.h"
#include "widget/w_scroll_view_base.h"
#include "widget/w_scroll_view_manager.h"

namespace quv::ui {

using math::v2;
using math::v4;

namespace {

// The low four bits of the detail word name the finger's slot, and Port below takes bits 20 to 23.
// A detail of 0x100003 gives slot 3 on port 1.
uint32_t Slot(const Event* e) {
    return e->GetDetail() & 0xF;
}

uint32_t Port(const Event* e) {
    return (e->GetDetail() >> 20) & 0xF;
}

float FloatOf(int32_t bits) {
    float f;
    static_assert(sizeof f == sizeof bits);
    __builtin_memcpy(&f, &bits, sizeof f);
    return f;
}

// Port 0 is the front screen and port 1 the rear pad; a null environment or a higher port gives
// null, which callers must test.
inputdevice::InputGestureListener* GestureInput(Environment* env, uint32_t port) {
    if (!env || port > 1) return nullptr;
    auto& l = port == 0 ? env->m_touch_front_listener : env->m_touch_back_listener;
    return static_cast<inputdevice::InputGestureListener*>(l.get());
}

}  // namespace

// --- routing ---

int32_t ScrollViewBase::HandleTouchFwEvent(Event* e) {
    const uint32_t code = e->GetType(), port = Port(e);
    if (port == 0 && code == EV_TOUCH_PRESS)
        TrackBegin(e);
    else if (port == 0 && (code == EV_TOUCH_RELEASE || code == EV_TOUCH_ABORT))
        TrackEnd(e);
    else if (port == 1 && code == EV_TOUCH_PRESS)
        MochiPrepare(e);
    return Widget::HandleTouchFwEvent(e);
}

int32_t ScrollViewBase::HandleTouchEvent(Event* e) {
    if (Port(e) == 0) {
        bool consumed = false;
        switch (e->GetType()) {
            case EV_TOUCH_PRESS:
                consumed = TrackPress(e);
                break;
            case EV_TOUCH_RELEASE:
                consumed = TrackRelease(e);
                break;
            case EV_TOUCH_MOVE:
                consumed = TrackMove(e);
                break;
            case EV_TOUCH_GRAB_LEAK:
                consumed = TrackGrab(e);
                break;
            default:
                break;
        }
        if (consumed) e->Consume();
    }
    return Widget::HandleTouchEvent(e);
}

int32_t ScrollViewBase::HandleGestureSingleEvent(Event* e) {
    if (Port(e) == 1) {
        bool consumed = false;
        switch (e->GetType()) {
            case EV_GESTURE_MOCHI_BEGIN:
                consumed = MochiBegin(e);
                break;
            case EV_GESTURE_MOCHI_MOVE:
                consumed = MochiMove(e);
                break;
            case EV_GESTURE_MOCHI_END:
                consumed = MochiEnd(e);
                break;
            default:
                break;
        }
        if (consumed) e->Consume();
    }
    return Widget::HandleGestureSingleEvent(e);
}

int32_t ScrollViewBase::HandleGestureMultiEvent(Event* e) {
    if (Port(e) == 0 &&
        (e->GetType() == EV_GESTURE_DRAG_LEAK || e->GetType() == EV_GESTURE_PINCH_LEAK) &&
        TrackDrag(e))
        e->Consume();
    return Widget::HandleGestureMultiEvent(e);
}

// --- the front screen ---

void ScrollViewBase::TrackBegin(Event*) {
    // One finger at a time: while m_hit_id is set, another press is ignored, so the first finger
    // keeps the view.
    if (m_hit_id != -1 || !m_env || !m_view) return;
    HitInfo h;
    h.zero();
    if (m_env->GetHitStack(&h, this) != 0) {
        m_hit_id = -1;
        return;
    }
    ScrollViewManager::GetInstance().Register(this);
    // The running move must stop before ViewPos is read, or the recorded start would belong to
    // content still in motion.
    m_view->KillAnim(ANIM_MOVE);
    m_hit_first = m_hit_last = h.m_pos_local;
    m_pos_first = m_pos_last = ViewPos();
    m_hit_id = static_cast<int32_t>(h.m_hit_id);
    move_vector_t().swap(m_move_vector);
    m_is_drag = false;
}

bool ScrollViewBase::TrackPress(Event*) {
    if (m_grabbed < 0 && m_hit_id != -1) Grab_core(m_hit_id, nullptr, nullptr);
    return true;
}

bool ScrollViewBase::TrackRelease(Event*) {
    return true;
}

bool ScrollViewBase::TrackMove(Event*) {
    if (m_hit_id == -1 || m_grabbed < 0) return false;
    ScrollViewManager::GetInstance().DoMove(false);
    return true;
}

bool ScrollViewBase::TrackGrab(Event*) {
    if (m_hit_id == -1 || m_grabbed >= 0) return false;
    ScrollViewManager& m = ScrollViewManager::GetInstance();
    if (m.Innermost() != this) return false;
    Widget* holder = m_env ? m_env->GetGrabbedWidgetByTouch(m_hit_id) : nullptr;
    // A holder of this view's own type keeps the touch; any other holder does not stop the view
    // from grabbing.
    if (holder && holder->IsInherit(m_widget_type)) return false;
    if (!m.IsOutOfLockRange(this, true)) return false;
    Grab_core(m_hit_id, nullptr, nullptr);
    return true;
}

bool ScrollViewBase::TrackDrag(Event* e) {
    if (m_hit_id == -1) return false;
    ScrollViewManager& m = ScrollViewManager::GetInstance();
    // Order matters: the reset first brings the last position of every view in the chain to the
    // finger, so the offset added next is the whole move of this view. With values (5, 0) DoMove
    // sees h - (h + 5), a move of -5, while the other views see zero.
    m.ResetLastPos();
    m_hit_last += v4(FloatOf(e->GetValue(0)), FloatOf(e->GetValue(1)), 0, 0);
    m_is_drag = true;
    m_is_last_drag = true;
    m.DoMove(true);
    return true;
}

void ScrollViewBase::TrackEnd(Event* e) {
    // A null event ends following whatever the slot; the release of another finger is ignored.
    if (e && static_cast<int32_t>(Slot(e)) != m_hit_id) return;
    ScrollViewManager::GetInstance().DoTrackEnd();
}

void ScrollViewBase::UpdateGrab(bool) {
    // Losing the grab ends the whole chain. The view's own DoTrackEnd releases the grab too, and
    // the manager's ending flag stops a call that comes back through here.
    if (m_grabbed < 0) ScrollViewManager::GetInstance().DoTrackEnd();
}

void ScrollViewBase::UpdateAfterChildren() {
    // A release that never reached this widget still ends following within a frame.
    if (m_hit_id != -1) {
        TouchInfo* t = m_env ? m_env->GetTouchInfo(m_hit_id) : nullptr;
        if (!t || t->m_event_type == EV_TOUCH_RELEASE) TrackEnd(nullptr);
    }
    if (m_mc_hit_id != -1) {
        inputdevice::InputGestureListener* input = GestureInput(m_env, 1);
        // The listener for this slot shows that the gesture still lives; once it is gone, the
        // gesture is closed without waiting for an end event.
        if (!input || !input->GetGestureListener(static_cast<uint32_t>(m_mc_hit_id),
                                                 Environment::GESTURE_PRIO_MOCHI, this))
            MochiEnd(nullptr);
    }
}

HitInfo ScrollViewBase::GetHitInfoForMe() {
    HitInfo h;
    h.zero();
    if (m_env && m_env->GetHitStack(&h, this) == 0 && static_cast<int32_t>(h.m_hit_id) == m_hit_id)
        return h;
    h.zero();
    // With no followed finger, touch 0 is used instead, and without touch data the result stays
    // zeroed.
    TouchInfo* t = m_env ? m_env->GetTouchInfo(m_hit_id == -1 ? 0 : m_hit_id) : nullptr;
    // The projection onto the widget's plane holds even when the finger has left the widget.
    if (t) CalcHitLineToPlane(t->m_pos_camera, t->m_pos_world, v4(0, 0, 0, 1), v4(0, 0, 1, 0), &h);
    return h;
}

void ScrollViewBase::ResetLastPos() {
    m_hit_last = GetHitInfoForMe().m_pos_local;
}

// Applies the finger's travel since the last call. On entry dir holds the axes no inner view has
// taken; on return the axes this view took are cleared, so the manager can offer the rest
// outwards. With X and Y offered, a view whose m_move_dir is Y leaves X.
void ScrollViewBase::DoMove(uint32_t& dir) {
    const v4 h = GetHitInfoForMe().m_pos_local;
    const v4 move = (h - m_hit_last).insert_w(0.0f);
    // Updated even for an axis this view may not use, so that travel is not made up later as a
    // jump.
    m_hit_last = h;
    // The sample must be recorded first, because the branches below edit the newest entry of
    // m_move_vector.
    PushMove(move);
    uint32_t axes = dir & m_move_dir;
    v4 target = m_pos_last + v4((axes & MoveDir_X) ? move.extract_x() : 0.0f,
                                (axes & MoveDir_Y) ? move.extract_y() : 0.0f, 0, 0);
    const uint32_t parents = ScrollViewManager::GetInstance().GetParentsMovableDir(this);
    if (parents != MoveDir_None) {
        // At its edge (or snap position) an inner view leaves the axis to the outer views and
        // keeps the anchor between finger and content.
        const SnapDelta sd = GetSnapDelta(target, v2(0, 0));
        // If the target is 12 and the snap delta 2, the content stops at 10 and the finger's
        // anchor moves back by 2. The next call adds that 2 again, so the content turns back only
        // after the finger has retraced the overshoot.
        if ((parents & MoveDir_X) && sd.m_pos.extract_x() != 0.0f) {
            target = target.insert_x(target.extract_x() - sd.m_pos.extract_x());
            m_hit_last = m_hit_last.insert_x(m_hit_last.extract_x() - sd.m_pos.extract_x());
            m_move_vector.back() = m_move_vector.back().insert_x(0.0f);
            axes &= ~MoveDir_X;
        }
        if ((parents & MoveDir_Y) && sd.m_pos.extract_y() != 0.0f) {
            target = target.insert_y(target.extract_y() - sd.m_pos.extract_y());
            m_hit_last = m_hit_last.insert_y(m_hit_last.extract_y() - sd.m_pos.extract_y());
            m_move_vector.back() = m_move_vector.back().insert_y(0.0f);
            axes &= ~MoveDir_Y;
        }
    }
    m_pos_last = target;
    // An axis given up above is no longer in axes, so it stays set in dir for the outer view.
    dir &= ~axes;
    const v4 cur = ViewPos();
    if (target.extract_x() != cur.extract_x() || target.extract_y() != cur.extract_y())
        SetViewPos(target, nullptr);
}

void ScrollViewBase::DoTrackEnd() {
    if (m_hit_id == -1) return;
    // Cleared before the grab is released, so a nested call returns at the check above.
    m_hit_id = -1;
    m_is_drag = false;
    if (m_grabbed >= 0) GrabRelease_core(-1, false);
    // First minus last, so a finger that went from 100 to 40 gives a travel of 60.
    const v4 travel = m_hit_first - m_hit_last;
    UpdateViewPort(v2(travel.extract_x(), travel.extract_y()));
    UpdateScrollRange();
}

// --- the rear pad ---

bool ScrollViewBase::MochiPrepare(Event* e) {
    // The press only reserves the slot; MochiBegin, MochiMove and MochiEnd then compare against
    // it, and further presses are ignored until DoMochiEnd frees it.
    if (!e || m_mc_hit_id != -1) return false;
    ScrollViewManager::GetInstance().MochiRegister(this);
    m_mc_hit_id = static_cast<int32_t>(Slot(e));
    return true;
}

bool ScrollViewBase::MochiBegin(Event* e) {
    if (!e || static_cast<int32_t>(Slot(e)) != m_mc_hit_id) return false;
    MochiCursor::Open(Port(e), Slot(e), this);
    ScrollViewManager::GetInstance().DoMochiBegin();
    return true;
}

bool ScrollViewBase::MochiMove(Event* e) {
    if (!e || static_cast<int32_t>(Slot(e)) != m_mc_hit_id) return false;
    inputdevice::InputGestureListener* input = GestureInput(m_env, Port(e));
    if (!input) return false;
    // The distance is read from the listener, not from the event, so a move without a matching
    // listener is left unconsumed.
    inputdevice::GestureListenerPtr l = input->GetGestureListener(
        static_cast<uint32_t>(m_mc_hit_id), Environment::GESTURE_PRIO_MOCHI, this);
    auto* mochi = dynamic_cast<TouchMochiListener*>(l.get());
    if (!mochi) return false;
    ScrollViewManager::GetInstance().DoMochiMove(mochi->m_mc_info.m_distance);
    return true;
}

bool ScrollViewBase::MochiEnd(Event* e) {
    if (e && static_cast<int32_t>(Slot(e)) != m_mc_hit_id) return false;
    ScrollViewManager::GetInstance().DoMochiEnd();
    return true;
}

// Here c is how far the target lies outside the range. At 90 in a range ending at 100, a d of 20
// gives a c of 10: the view stops at 100 and the full 20 goes on. At 50, c is 0 and d becomes 0.
void ScrollViewBase::DoMochiMove(v2& d) {
    const v4 p = ViewPos();
    const v4 target(p.extract_x() + d.extract_x(), p.extract_y() + d.extract_y(), 0, 0);
    const v2 c = GetViewDelta(target);
    SetViewPos(v4(target.extract_x() - c.extract_x(), target.extract_y() - c.extract_y(), 0, 0),
               nullptr);
    // Only an axis on which this view met its range goes on, whole, to the next view.
    d = v2(c.extract_x() == 0.0f ? 0.0f : d.extract_x(),
           c.extract_y() == 0.0f ? 0.0f : d.extract_y());
}

void ScrollViewBase::DoMochiEnd() {
    if (m_mc_hit_id == -1) return;
    m_mc_hit_id = -1;
    m_is_mochi = false;
    UpdateViewPort(v2(0, 0));
    UpdateScrollRange();
}

}  // namespace quv::ui
