// Grab, drag and pinch of a widget: modes and limits, taking hold with a touch, adding and
// removing fingers, the finger records and the gesture events that mark each step.
#include <cmath>

#include "widget/core/environment.h"
#include "widget/core/environment_records.h"
#include "widget/core/event.h"
#include "widget/core/widget.h"

namespace quv::ui {

using math::v4;

namespace {

// The x, y, z part at unit length with w 0; a zero vector stays zero.
v4 unit_or_zero(const v4& v) {
    // Testing for exactly zero avoids a division by zero, so a zero input gives a zero axis and
    // not NaN.
    float len = std::sqrt(math::dot3(v, v));
    return len == 0.0f ? v4(0, 0, 0, 0) : v.xyz0() / len;
}

// Detail of a drag end that came without a pinch. Finger ids are masked to eight bits before they
// go into the detail, so this value stays apart from small ids.
constexpr uint32_t kDetailNoPinch = 0xFF;
// A resize grab point stays just inside the hit box, off its edges.
constexpr float kResizeGrabInset = 0.95f;

}  // namespace

// Builds a frame whose z axis follows eye and whose y axis leans towards up. Both arguments are
// references and have their w cleared in place, so the caller's vectors change too. Only
// directions count: eye (0, 0, 1) with up (0, 5, 0) gives x (1, 0, 0) and y (0, 1, 0). If up is
// zero or parallel to eye, x and y come out zero.
void calc_lookat_mat(v4& eye, v4& up, math::matrix& _mat) {
    eye = eye.insert_w(0.0f);
    up = up.insert_w(0.0f);
    v4 z = unit_or_zero(eye);
    v4 x = unit_or_zero(up.cross(z));
    v4 y = z.cross(x).xyz0();
    _mat = math::matrix(x, y, z, v4(0, 0, 0, 1));
}

// The array holds two triples and at is where one starts, so at + 2 must stay below 6. It is
// created zeroed on first use, so a triple not yet written reads as 0.
void Widget::set_minmax(std::unique_ptr<float[]>& array, int at, float x, float y, float z) {
    if (!array) array.reset(new float[6]());
    array[at] = x;
    array[at + 1] = y;
    array[at + 2] = z;
}

v4 Widget::get_minmax(const float* array, int at) {
    return array ? v4(array[at], array[at + 1], array[at + 2], 0) : v4(0, 0, 0, 0);
}

// Fills in default limits only while none exist, so limits set earlier survive a change of mode.
// DRAG_MOVE is tested first and decides when both bits are set.
void Widget::SetDragMode(uint32_t mode) {
    m_drag_mode = static_cast<uint16_t>(mode);
    if (m_drag_minmax) return;
    if (mode & DRAG_MOVE) {
        SetDragMin(-10000, -10000, -10000);
        SetDragMax(10000, 10000, 10000);
    } else if (mode & DRAG_RESIZE) {
        SetDragMin(20, 20, 0);
        SetDragMax(1000, 1000, 1000);
    }
}

void Widget::SetPinchMode(uint32_t mode) {
    m_pinch_mode = static_cast<uint16_t>(mode);
    if (!(mode & PINCH_ROTATE) && !m_pinch_minmax) {
        SetPinchMin(20, 20, 0);
        SetPinchMax(1000, 1000, 1000);
    }
}

// Passes the question to the scene. Without a scene, or when the widget is its own scene, out
// stays untouched; the self check also stops endless recursion.
bool Widget::GetCameraPosition(v4* out) {
    if (m_scene && m_scene != this) return m_scene->GetCameraPosition(out);
    return false;
}

void Widget::post_gesture_front(uint32_t type, uint32_t detail) {
    if (!m_env) return;
    m_env->EventSubClear();
    m_env->GetEventQueue()->PushFront(Event(type, this, Event::ROUTE_TERM, detail, 0, 0, 0, 0));
}

// Takes the grab for this widget. Another holder of the same touch is first told to release with
// -1, meaning all its fingers. If no slot can be had after that, the result is -1 and the earlier
// holder is not restored.
int32_t Widget::Grab_core(int32_t touch_id, TouchInfo* t_info, HitInfo* h_info) {
    if (!m_env) return -1;
    Widget* holder = m_env->GetGrabbedWidgetByTouch(touch_id);
    if (holder == this) return 0;
    if (holder) holder->GrabRelease_core(-1, false);
    int32_t slot = m_env->RegisterGrabbedWidget(this);
    if (slot < 0) return -1;
    m_grabbed = static_cast<int8_t>(slot);
    if (touch_id >= 0 && touch_id < Environment::MAX_TOUCH)
        m_env->GetGrabInfo(slot)->m_touch_binded |= 1u << touch_id;
    UpdateGrab(false);
    // The result is dropped: a drag that cannot start does not undo the grab.
    if ((m_drag_mode != DRAG_OFF || m_pinch_mode != PINCH_OFF) && !IsDragged() && touch_id >= 0)
        Drag_core(touch_id, t_info, h_info, nullptr);
    return 0;
}

int32_t Widget::Drag(int32_t touch_id) {
    if (!IsGrabbed()) return -1;
    return Drag_core(touch_id, nullptr, nullptr, nullptr);
}

// Adds a finger to a grab: the first starts the drag, a second starts the pinch. A finger already
// in use returns 0 and changes nothing. The finger records live in the environment's grab slot,
// while m_dragged and m_pinched keep the ids that DragRelease_core compares with.
int32_t Widget::Drag_core(int32_t touch_id, TouchInfo* t_info, HitInfo* h_info, DragInfo* d_info) {
    if (touch_id < 0 || !IsGrabbed() || !m_env) return -1;
    if (touch_id == m_dragged || touch_id == m_pinched) return 0;
    GrabInfo* g = m_env->GetGrabInfo(m_grabbed);
    if (!g) return -1;
    if (!t_info) t_info = m_env->GetTouchInfo(touch_id);
    const bool bound = touch_id < Environment::MAX_TOUCH;
    HitInfo local;
    local.clear();

    if (!IsDragged()) {
        if (!h_info) {
            // The grab point: this widget's hit-stack entry, else the ray from the camera
            // through the widget's centre. Both need the camera when the grab resizes.
            v4 cam;
            bool has_cam = GetCameraPosition(&cam);
            bool resize = (m_drag_mode & DRAG_RESIZE) != 0;
            bool from_stack = m_env->GetHitStack(&local, this) >= 0;
            if ((!from_stack || resize) && !has_cam) return -1;
            UpdateMatrix();
            if (!from_stack)
                CalcHitBoxToLine(GetHitBoxSize(GET_CURRENT), cam, m_world_matrix.w(), &local);
            // A resize moves the grab point to where the touch line meets the plane through the
            // point found so far. If the line is nearly parallel to that plane, CalcHitLineToPlane
            // leaves the record as it was.
            if (resize) {
                v4 plane_p = m_world_matrix * local.m_pos_local;
                v4 plane_n = m_world_matrix * local.m_norm_local;
                if (t_info) CalcHitLineToPlane(cam, t_info->m_pos_world, plane_p, plane_n, &local);
                // A box 100 wide limits x to 100 * 0.5 * 0.95 = 47.5 on either side, so a hit at
                // 50 moves to 47.5. World and parent positions are then recomputed to match the
                // clamped point.
                v4 lim = GetHitBoxSize(GET_CURRENT) * (0.5f * kResizeGrabInset);
                v4 p = local.m_pos_local;
                local.m_pos_local = p.clamp(-lim, lim).xyz1();
                local.m_pos_world = m_world_matrix * local.m_pos_local;
                local.m_pos_parent = m_local_matrix * local.m_pos_local;
            }
            h_info = &local;
        }
        if (m_drag_mode == DRAG_OFF) return 0;  // a pinch starts only on a drag
        if (bound) {
            g->m_touch1_id = touch_id;
            g->m_touch_binded |= 1u << touch_id;
            if (t_info)
                g->m_touch1_info = *t_info;
            else
                g->m_touch1_info.clear();
            g->m_hit1_info = *h_info;
            if (d_info)
                g->m_drag1_info = *d_info;
            else
                g->m_drag1_info.reset();
        }
        post_gesture_front(EV_GESTURE_DRAG_BEGIN, 0);
        m_dragged = static_cast<int8_t>(touch_id);
        if ((m_drag_mode & DRAG_RESIZE) && !d_info) {
            // The resize offset: size minus the grab point's distance from the aligned
            // reference point, doubled on centred axes (both sides move).
            DragInfo record;
            // With size 100 and g0 at 40, a centred axis gives k = 80 and stores 20; an axis with
            // an align offset keeps k = 40 and stores 60. m_normal carries this remainder here,
            // not a direction.
            v4 g0 = h_info->m_pos_local + GetAlignOffsetToCenter(GET_CURRENT);
            v4 k = g0.kiv_quv_abs();
            for (int axis = 0; axis < 3; ++axis)
                if (m_align_offs.at(axis) == 0.0f) k.set_at(axis, k.at(axis) * 2.0f);
            record.m_point = g0.xyz1();
            record.m_normal = (GetSize(GET_CURRENT) - k).xyz0();
            RenewDragInfo(touch_id, &record);
        }
        return 0;
    }

    // A drag is already running here. A third finger, or a second one with pinch off, is ignored
    // without an error.
    if (IsPinched() || m_pinch_mode == PINCH_OFF) return 0;
    // The first finger may have moved since it was recorded, so its hit is renewed before the
    // vector between the fingers is taken.
    RefreshGrabTouchInfo(g, g->m_touch1_id);
    if (!t_info || CalcHitBoxToLine(GetHitBoxSize(GET_CURRENT), t_info->m_pos_camera,
                                    t_info->m_pos_world, h_info) <= 0)
        return -1;
    if (bound) {
        g->m_touch2_id = touch_id;
        g->m_touch_binded |= 1u << touch_id;
        g->m_touch2_info = *t_info;
        if (h_info)
            g->m_hit2_info = *h_info;
        else
            g->m_hit2_info.clear();
        if (d_info)
            g->m_drag2_info = *d_info;
        else
            g->m_drag2_info.reset();
    }
    // From here the starting state of the pinch is recorded. The vector runs from the first finger
    // to the second in the parent's space.
    g->m_pinch_vec = (g->m_hit2_info.m_pos_parent - g->m_hit1_info.m_pos_parent).xyz0();
    math::quaternion q = GetQuat(GET_CURRENT, nullptr, math::quaternion());
    math::matrix r = q.toMatrix(0.0001f);
    g->m_pinch_eye = r * v4(0, 0, 1, 0);
    g->m_pinch_up = r * v4(0, 1, 0, 0);
    g->m_pinch_quat = q;
    g->m_pinch_size = GetSize(GET_CURRENT);
    math::matrix m;
    // The finger vector serves as up, so the angles tell how the line between the fingers lies
    // around the widget's facing axis at the start.
    calc_lookat_mat(g->m_pinch_eye, g->m_pinch_vec, m);
    g->m_pinch_vecrot = m.extractEulerAnglesYXZ().xyz0();
    g->m_pinch_rot = GetRot(GET_CURRENT, nullptr, v4(0, 0, 0, 0), ROTATE_ORDER_YXZ);
    post_gesture_front(EV_GESTURE_PINCH_BEGIN, 0);
    m_pinched = static_cast<int8_t>(touch_id);
    return 0;
}

// Writes the second finger's record if id is that finger, otherwise the first finger's; a null
// dinfo resets it.
int32_t Widget::RenewDragInfo(int32_t id, const DragInfo* dinfo) {
    if (!m_env || !IsGrabbed()) return -1;
    GrabInfo* g = m_env->GetGrabInfo(m_grabbed);
    if (!g) return -1;
    DragInfo& target =
        (g->m_touch2_id >= 0 && id == g->m_touch2_id) ? g->m_drag2_info : g->m_drag1_info;
    if (dinfo)
        target = *dinfo;
    else
        target.reset();
    return 0;
}

// Reads a finger again and meets its line with the plane in its drag record. An unknown id or
// missing touch data returns -1 before anything is written. The hit starts cleared, so a line
// nearly parallel to the plane stores a cleared hit, not the previous one.
int32_t Widget::RefreshGrabTouchInfo(GrabInfo* ginfo, int32_t id) {
    if (!ginfo || !m_env) return -1;
    bool first = id == ginfo->m_touch1_id;
    if (!first && id != ginfo->m_touch2_id) return -1;
    TouchInfo* t = m_env->GetTouchInfo(id);
    if (!t) return -1;
    const DragInfo& d = first ? ginfo->m_drag1_info : ginfo->m_drag2_info;
    HitInfo hit;
    hit.clear();
    CalcHitLineToPlane(t->m_pos_camera, t->m_pos_world, d.m_point, d.m_normal, &hit);
    (first ? ginfo->m_touch1_info : ginfo->m_touch2_info) = *t;
    (first ? ginfo->m_hit1_info : ginfo->m_hit2_info) = hit;
    return 0;
}

// Lets go of one finger, or of both when touch_id is negative. Take finger 2 dragging and 5
// pinching: releasing 5 ends only the pinch; releasing 2 ends the pinch with detail 2 and lets 5
// drag on; -1 ends the pinch and then the drag, both with detail 5.
int32_t Widget::DragRelease_core(int32_t touch_id, bool is_abort) {
    if (!m_env || !IsGrabbed()) return -1;
    GrabInfo* g = m_env->GetGrabInfo(this);
    if (!g) return -1;
    auto unbind = [g](int32_t slot) {
        if (slot >= 0 && slot < Environment::MAX_TOUCH) g->m_touch_binded &= ~(1u << slot);
    };
    int32_t rel = -1;
    if (IsPinched()) {
        rel = g->m_touch2_id;
        if (touch_id == m_dragged) {
            // The second finger takes over the drag.
            rel = g->m_touch1_id;
            g->m_touch1_info = g->m_touch2_info;
            g->m_hit1_info = g->m_hit2_info;
            g->m_drag1_info = g->m_drag2_info;
            g->m_touch1_id = g->m_touch2_id;
            m_dragged = m_pinched;
        }
        // After a takeover both members hold the same finger, which the last test detects. rel was
        // saved before the ids moved, so the bit of the finger that left is cleared.
        if (touch_id < 0 || touch_id == m_pinched || m_dragged == m_pinched) {
            unbind(rel);
            g->m_touch2_id = -1;
            g->m_touch2_info.clear();
            g->m_hit2_info.clear();
            g->m_drag2_info.reset();
            m_pinched = -1;
            post_gesture_front(is_abort ? EV_GESTURE_PINCH_ABORT : EV_GESTURE_PINCH_END,
                               static_cast<uint32_t>(rel) & 0xFF);
            NotifyLayoutDirty(LAYOUT_FACTOR_ALL | LAYOUT_NOTIFY_END_DRAG);
        }
    }
    if (IsDragged() && (touch_id < 0 || touch_id == m_dragged)) {
        unbind(g->m_touch1_id);
        g->m_touch1_id = -1;
        g->m_touch1_info.clear();
        g->m_hit1_info.clear();
        g->m_drag1_info.reset();
        m_dragged = -1;
        uint32_t detail = rel < 0 ? kDetailNoPinch : static_cast<uint32_t>(rel) & 0xFF;
        post_gesture_front(is_abort ? EV_GESTURE_DRAG_ABORT : EV_GESTURE_DRAG_END, detail);
        NotifyLayoutDirty(LAYOUT_FACTOR_ALL | LAYOUT_NOTIFY_END_DRAG);
    }
    if (IsDragged()) RefreshGrabTouchInfo(g, g->m_touch1_id);
    return 0;
}

// Gives the slot back only when no drag remains; while another finger drags on, the widget stays
// grabbed and the result is 0. m_grabbed is cleared only if the environment reports success.
int32_t Widget::GrabRelease_core(int32_t touch_id, bool is_abort) {
    if (!m_env) return -1;
    DragRelease_core(touch_id, false);
    if (IsDragged()) return 0;
    if (!IsGrabbed()) return -1;
    int32_t r = m_env->ReleaseGrabbedWidget(m_grabbed, nullptr);
    if (r == 0) {
        m_grabbed = -1;
        UpdateGrab(is_abort);
    }
    return r;
}

}  // namespace quv::ui
