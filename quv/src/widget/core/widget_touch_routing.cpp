// Touch routing through a widget tree: forward and back copies of a touch on the sub-routing
// list, hover events when the hit widget changes, routing to a grabbed widget, and the grab,
// drag and pinch steps that the copies run.
#include <cstring>

#include "widget/core/environment.h"
#include "widget/core/environment_records.h"
#include "widget/core/event.h"
#include "widget/core/widget.h"

namespace quv::ui {

using math::v4;

namespace {

enum class TouchCode { PRESS, RELEASE, MOVE, OVER, OUT, GRAB_LEAK, ABORT, OTHER };

bool is_point(const Event* e) {
    return (e->GetType() & EV_POINT) != 0;
}

// Point and touch codes of one meaning differ in both category and number.
TouchCode touch_code(const Event* e) {
    switch (e->GetType()) {
        case EV_POINT_PRESS:
        case EV_TOUCH_PRESS:
            return TouchCode::PRESS;
        case EV_POINT_RELEASE:
        case EV_TOUCH_RELEASE:
            return TouchCode::RELEASE;
        case EV_POINT_MOVE:
        case EV_TOUCH_MOVE:
            return TouchCode::MOVE;
        case EV_POINT_OVER:
        case EV_TOUCH_OVER:
            return TouchCode::OVER;
        case EV_POINT_OUT:
        case EV_TOUCH_OUT:
            return TouchCode::OUT;
        case EV_POINT_GRAB_LEAK:
        case EV_TOUCH_GRAB_LEAK:
            return TouchCode::GRAB_LEAK;
        case EV_POINT_ABORT:
        case EV_TOUCH_ABORT:
            return TouchCode::ABORT;
        default:
            return TouchCode::OTHER;
    }
}

int slot_of(const Event* e) {
    return static_cast<int>(e->GetDetail() & 0xF);
}

// A copy of `e` addressed to `to` on `route`, with `type_code` when given.
Event addressed(const Event* e, Widget* to, uint32_t route, uint32_t type_code = 0) {
    Event c = *e;
    c.Direct();
    c.SetTarget(to);
    c.SetRoute(route);
    if (type_code) c.SetType(type_code);
    return c;
}

int32_t float_bits(float f) {
    int32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

}  // namespace

// The detect modes, find mode and mask a hit test uses; a layout-debug scene makes every
// debug-focusable widget a plain box that takes all effects.
struct Widget::HitModes {
    uint32_t detect, detect_b, find, mask;
};

inline Widget::HitModes Widget::hit_modes(bool layout_debug) {
    if (layout_debug && m_enable_debugfocus)
        return {HIT_DETECT_BOX, HIT_DETECT_BOX, HIT_FIND_WITH_CHILDREN, EV_ALLEFFECT};
    return {m_hit_detect_mode, m_hit_detect_b_mode, m_hit_find_mode, m_event_enable};
}

Widget::HitModes Widget::hit_modes() {
    return hit_modes(GetSceneDebugMode() == DEBUG_AUTH_LAYOUT);
}

// Whether the widgets of one routing are in a layout-debug scene, asked once per scene: a
// widget that is not a scene itself takes its scene's answer.
class Widget::LayoutDebugLookup {
public:
    bool For(Widget* w) {
        if (w->m_scene != m_scene || w->m_scene == w) {
            m_scene = w->m_scene;
            m_on = w->GetSceneDebugMode() == DEBUG_AUTH_LAYOUT;
        }
        return m_on;
    }

private:
    Widget* m_scene = nullptr;
    bool m_on = false;
};

HitSweep::Verdict Widget::sweep_verdict(const v4& touch_p, const v4& cam_p,
                                        LayoutDebugLookup& debug) {
    if (!m_env || IsDestroy()) return {true, true};  // the routing returns -1 here
    const HitModes m = hit_modes(debug.For(this));
    const bool own_misses = misses_quietly(m.detect, touch_p, cam_p);
    // With equal modes the back test looks the widget up on the hit stack, where only a widget
    // that was hit in this routing stands.
    const bool quiet =
        own_misses && (m.detect == m.detect_b || misses_quietly(m.detect_b, touch_p, cam_p));
    return {!quiet, m.find == HIT_FIND_WO_CHILDREN || (m_clip && own_misses)};
}

bool Widget::GetCameraTouchInfo(float x, float y, TouchInfo* out) {
    if (m_scene && m_scene != this) return m_scene->GetCameraTouchInfo(x, y, out);
    return false;
}

void Widget::SetSceneDebugFocus(Widget* w) {
    if (m_scene && m_scene != this) m_scene->SetSceneDebugFocus(w);
}

void Widget::DropSceneDebugFocus(Widget* w) {
    if (m_scene && m_scene != this) m_scene->DropSceneDebugFocus(w);
}

int32_t Widget::HitEventSubrouting(Event* e) {
    if (!e || !m_env || !m_scene) return -1;
    m_env->ClearHitStack();
    const int slot = slot_of(e);
    TouchInfo touch;
    if (!GetCameraTouchInfo(static_cast<float>(e->data[0]), static_cast<float>(e->data[1]), &touch))
        return -1;
    touch.m_pos_scr_force = static_cast<float>(e->data[2]);
    touch.m_event_type = e->GetType();
    m_env->SetTouchInfo(slot, &touch);
    // Slots past the environment's records route with the local record alone.
    TouchInfo* t_info = m_env->GetTouchInfo(slot);
    if (!t_info) t_info = &touch;
    HitInfo hit;
    hit.zero();

    Widget* grabbed = m_env->GetGrabbedWidgetByTouch(slot);
    if (!grabbed)
        return HitDetectRouting(e, t_info->m_pos_world, t_info->m_pos_camera, t_info, &hit);
    Widget* up = grabbed;
    while (up && up != this) up = up->m_parent;
    if (!up) return 0;  // another scene owns the touch
    e->Grabbed();
    // A dragged widget takes the raw event: no hit routing, no forward or back copies.
    if (!grabbed->IsDragged())
        grabbed->GrabEventRouting(e, t_info->m_pos_world, t_info->m_pos_camera, t_info, &hit);
    else
        grabbed->HandleGrabEventEx(e, t_info, &hit);
    return 1;
}

int32_t Widget::HitDetectRouting(Event* e, const v4& touch_p, const v4& cam_p, TouchInfo* t_info,
                                 HitInfo* h_info) {
    if (!e || !h_info || !m_env || IsDestroy()) return -1;
    LayoutDebugLookup debug;
    if (!m_hit_sweep) m_hit_sweep = std::make_unique<HitSweep>();
    HitSweep& sweep = *m_hit_sweep;
    // A record left on the hit stack by an earlier touch may name any widget, and a routing
    // started from a focus callback finds the list in use: both visit every widget.
    if (sweep.InUse() || m_env->GetLastHitStack(nullptr) == 0)
        return route_hit(e, touch_p, cam_p, t_info, h_info, debug, nullptr, 0);
    sweep.Mark(this, [&](Widget* w) { return w->sweep_verdict(touch_p, cam_p, debug); });
    sweep.SetInUse(true);
    const int32_t result = route_hit(e, touch_p, cam_p, t_info, h_info, debug, &sweep, 0);
    sweep.SetInUse(false);
    return result;
}

int32_t Widget::route_hit(Event* e, const v4& touch_p, const v4& cam_p, TouchInfo* t_info,
                          HitInfo* h_info, LayoutDebugLookup& debug, const HitSweep* sweep,
                          uint32_t at) {
    if (!m_env || IsDestroy()) return -1;
    const HitModes m = hit_modes(debug.For(this));
    const int slot = slot_of(e);
    int32_t h = HitDetect_core(m.detect, e, m.mask, touch_p, cam_p, h_info);
    if (h == 1) m_env->EventSubPushBack(addressed(e, this, Event::ROUTE_FORWARD));
    if (h == 1 || h == 2) m_env->AddHitStack(slot, h_info);
    int32_t result = h;

    bool visited = false;
    int32_t last = 0;
    if (!(m_clip && h == 0) && m.find != HIT_FIND_WO_CHILDREN) {
        // The last child is drawn on top: it is tried first. A subtree without a candidate
        // would return 0 and change nothing.
        uint32_t child_at = HitSweep::FirstChild(at);
        for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
            visited = true;
            e->Forward();
            if (!sweep)
                last = (*it)->route_hit(e, touch_p, cam_p, t_info, h_info, debug, nullptr, 0);
            else if (sweep->HoldsCandidate(child_at))
                last = (*it)->route_hit(e, touch_p, cam_p, t_info, h_info, debug, sweep, child_at);
            else
                last = 0;
            if (sweep) child_at = sweep->SubtreeEnd(child_at);
            if (last > 0) {
                result = last;
                break;
            }
        }
    }
    const bool topmost = !visited || last == 0;

    if (m.detect == m.detect_b) {
        if (m_env->GetHitStack(h_info, this) < 0 || !(m.mask & (EV_POINT | EV_TOUCH)))
            return result;
    } else {
        int32_t hb = HitDetect_core(m.detect_b, e, m.mask, touch_p, cam_p, h_info);
        if (hb == 0) return result;
        m_env->AddHitStack(slot, h_info);
        if (hb != 1) return result;
    }
    if (topmost) {
        HitInfo previous = *m_env->GetHitInfo(slot);
        RenewHitInfo(e, slot, h_info, &previous, true);
        if (touch_code(e) == TouchCode::PRESS) {
            if ((m_event_enable & EV_FOCUS) &&
                m_color.extract_w() * m_meta_a_sum * m_show_a_sum >= 0.5f)
                SetFocus(FOCUS_DIRECT, 0);
            if (m_enable_debugfocus) SetSceneDebugFocus(this);
        }
    }
    m_env->EventSubPushBack(addressed(e, this, Event::ROUTE_BACK));
    return 1;
}

int32_t Widget::GrabEventRouting(Event* e, const v4& touch_p, const v4& cam_p, TouchInfo*,
                                 HitInfo* h_info) {
    if (!e || !h_info || !m_env) return -1;
    const int slot = slot_of(e);
    e->Grabbed();
    const HitModes m = hit_modes();
    int32_t own = HitDetect_core(m.detect_b, e, m.mask, touch_p, cam_p, h_info);
    m_env->AddHitStack(slot, h_info);
    m_env->EventSubPushBack(addressed(e, this, Event::ROUTE_FORWARD));
    HitInfo previous = *m_env->GetHitInfo(slot);
    RenewHitInfo(e, slot, h_info, &previous, true);
    m_env->EventSubPushBack(addressed(e, this, Event::ROUTE_BACK));

    // The ancestors that the touch passes over learn of it as a grab leak.
    const uint32_t leak = is_point(e) ? EV_POINT_GRAB_LEAK : EV_TOUCH_GRAB_LEAK;
    for (Widget* p = m_parent; p; p = p->m_parent) {
        const HitModes pm = p->hit_modes();
        Event c = addressed(e, p, Event::ROUTE_FORWARD);
        HitInfo ph;
        ph.clear();
        if (p->HitDetect_core(pm.detect, &c, pm.mask, touch_p, cam_p, &ph) == 1) {
            m_env->AddHitStack(slot, &ph);
            m_env->EventSubPushFront(c);
            if (pm.detect == pm.detect_b)
                m_env->EventSubPushBack(addressed(e, p, Event::ROUTE_BACK, leak));
        } else if (p->HitDetect_core(pm.detect_b, &c, pm.mask, touch_p, cam_p, &ph) == 1) {
            m_env->EventSubPushBack(addressed(e, p, Event::ROUTE_BACK, leak));
        }
        if (p == m_scene) break;
    }
    return own == 1 ? 1 : 0;
}

int32_t Widget::RenewHitInfo(Event* e, int touch_id, HitInfo* h_new, HitInfo* h_old,
                             bool subevent) {
    if (!m_env || !e || !h_new) return -1;
    Widget* was = h_old ? h_old->m_widget : nullptr;
    if (touch_code(e) == TouchCode::MOVE && h_new->m_widget != was) {
        const bool point = is_point(e);
        Event out, over;
        const bool has_out = was != nullptr, has_over = h_new->m_widget != nullptr;
        if (has_out)
            out = addressed(e, was, Event::ROUTE_TERM, point ? EV_POINT_OUT : EV_TOUCH_OUT);
        if (has_over)
            over = addressed(e, h_new->m_widget, Event::ROUTE_TERM,
                             point ? EV_POINT_OVER : EV_TOUCH_OVER);
        if (subevent) {
            if (has_out) m_env->EventSubPushBack(out);
            if (has_over) m_env->EventSubPushBack(over);
        } else {
            // Both go to the queue's front; the out event stays ahead of the over event.
            if (has_over) m_env->GetEventQueue()->PushFront(over);
            if (has_out) m_env->GetEventQueue()->PushFront(out);
        }
    }
    m_env->SetHitInfo(touch_id, h_new);
    return 0;
}

void Widget::post_to_ancestors(uint32_t type, const math::v3& rest) {
    for (Widget* p = m_parent; p; p = p->m_parent) {
        m_env->EventSubPushBack(Event(type, p, Event::ROUTE_TERM, 0, float_bits(rest.extract_x()),
                                      float_bits(rest.extract_y()), float_bits(rest.extract_z()),
                                      0));
        if (p == m_scene) break;
    }
}

int32_t Widget::HandleGrabEventEx(Event* e, TouchInfo* t_info, HitInfo* h_info) {
    if (!e) return -1;
    const uint32_t category = e->GetType() & hit_modes().mask;
    if (category != EV_POINT && category != EV_TOUCH) return -1;
    const int slot = slot_of(e);
    const TouchCode code = touch_code(e);
    const bool auto_press =
        m_grab_mode == GRAB_AUTO_WITH_PRESS || m_grab_mode == GRAB_AUTO_WITH_PRESSOVER;
    const bool auto_over = m_grab_mode == GRAB_AUTO_WITH_PRESSOVER;

    if ((code == TouchCode::PRESS && auto_press) || (code == TouchCode::OVER && auto_over)) {
        if (!IsGrabbed())
            Grab_core(slot, t_info, h_info);
        else
            Drag_core(slot, t_info, h_info, nullptr);
    } else if (code == TouchCode::MOVE) {
        GrabInfo* g = m_env && IsGrabbed() ? m_env->GetGrabInfo(m_grabbed) : nullptr;
        math::v3 rest(0, 0, 0);
        if (g && m_dragged == slot && m_drag_mode != DRAG_OFF && !IsPinched()) {
            ++g->m_grab_num_curr;
            int32_t r = 0;
            if (m_drag_mode & DRAG_MOVE) {
                DragInfo plane;
                int32_t rc = -1;
                if (m_drag_mode >= DRAG_MOVE_PLANE_PARENT_XY &&
                    m_drag_mode <= DRAG_MOVE_PLANE_SCREEN_XY)
                    rc = AdjustDragPlane(m_drag_mode, g, t_info, &plane);
                else if (m_drag_mode >= DRAG_MOVE_LINE_PARENT_X &&
                         m_drag_mode <= DRAG_MOVE_LINE_SCENE_Z)
                    rc = AdjustDragLine(m_drag_mode, g, t_info, &plane);
                if (rc == 0) RenewDragInfo(slot, &plane);
                r = DoDragMove(g, t_info, 1.0f, &rest);
            } else if (m_drag_mode & DRAG_RESIZE) {
                r = DoDragResize(g, t_info);
            }
            m_env->EventSubClear();
            m_env->EventSubPushBack(
                Event(EV_GESTURE_DRAG_MOVE, this, Event::ROUTE_TERM, 0, 0, 0, 0, 0));
            if ((m_drag_mode & DRAG_MANUAL) || r == 1)
                post_to_ancestors(EV_GESTURE_DRAG_LEAK, rest);
        } else if (g && IsPinched() && ++g->m_grab_num_curr == 2) {
            // The second finger's move of this touch update: one pinch step per update.
            DragInfo plane;
            if (AdjustPinchPlane(m_pinch_mode, g, t_info, &plane) == 0) RenewDragInfo(slot, &plane);
            int32_t r = 0;
            if (!(m_pinch_mode & PINCH_MANUAL)) r = DoPinchMove(g, t_info, &rest);
            m_env->EventSubClear();
            m_env->EventSubPushBack(
                Event(EV_GESTURE_PINCH_MOVE, this, Event::ROUTE_TERM, 0, 0, 0, 0, 0));
            if ((m_pinch_mode & PINCH_MANUAL) || r == 1)
                post_to_ancestors(EV_GESTURE_PINCH_LEAK, rest);
        }
    } else if ((code == TouchCode::RELEASE && auto_press) ||
               (code == TouchCode::OUT && auto_over)) {
        if (IsGrabbed()) {
            if (IsPinched())
                DragRelease_core(slot, false);
            else
                GrabRelease_core(slot, false);
        }
    } else if (code == TouchCode::ABORT) {
        if (IsPinched())
            DragRelease_core(slot, true);
        else
            GrabRelease_core(slot, true);
    }
    return 0;
}

}  // namespace quv::ui
