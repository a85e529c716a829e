// Routing, colour and readiness of the widgets made of parts.
#include "widget/w_parts_widget.h"

#include <cstdio>
#include <limits>
#include <new>

#include "graphics/drawobj/plane_obj.h"
#include "misc/timer/timer.h"
#include "widget/core/event_listener.h"

namespace quv::ui {

// Makes a widget built from parts act as one: colour, textures and draw objects are routed to
// whichever part owns them, and readiness is gathered from the parts. The parts list may hold the
// widget itself, so loops skip it and lookups fall back to the plain Widget version. The state is
// preparing while its own objects or a listed part still prepare, judged by each part's stored
// m_state; once destruction has begun the stored state is returned unchanged. Shared helpers for
// sliders, key steps and number text follow.
uint32_t PartsWidget::CheckState() {
    if (IsDestroy()) return m_state;
    if (IsPrepareObjs()) return STATE_PREPARE;
    for (Widget* part : m_partsList)
        if (part && part != this && part->m_state == STATE_PREPARE) return STATE_PREPARE;
    return STATE_READY;
}

int32_t PartsWidget::SetColor_core(const math::v4& c) {
    Widget::SetColor_core(c);
    // Skipping this widget matters, as colouring itself again from here could recurse.
    for (Widget* part : m_partsList)
        if (part && part != this) part->SetColor(c, nullptr, ANIM_COLOR, TIMER_QUEUE_PUSH, 0.0f);
    return 0;
}

graph::DrawObj* PartsWidget::GetDrawObj(int32_t obj) {
    int32_t child = 0;
    // The lookup gives both the owning widget and the object's index within it. For a part that
    // child index is used, for this widget the original one.
    Widget* part = GetPartsWidget(obj, &child);
    if (!part) return nullptr;
    return part == this ? Widget::GetDrawObj(obj) : part->GetDrawObj(child);
}

int32_t PartsWidget::SetTexture(const graph::SurfacePtr& surf, int32_t obj, uint32_t idx) {
    int32_t child = 0;
    Widget* part = GetPartsWidget(obj, &child);
    if (!part) return -1;
    if (part != this) return part->SetTexture(surf, child, idx);
    // Calls the base version by name, since the override would repeat the lookup already done.
    graph::DrawObj* o = Widget::GetDrawObj(obj);
    if (!o) return -1;
    o->SetTexture(surf, idx);
    return 0;
}

int32_t PartsWidget::SetObjColor(const math::v4& color, int32_t obj) {
    graph::DrawObj* o = GetDrawObj(obj);
    if (!o) return -1;
    o->SetColor(color);
    return 0;
}

int32_t PartsWidget::GetObjColor(math::v4& color, int32_t obj) {
    // On failure the caller's colour is left untouched.
    graph::DrawObj* o = GetDrawObj(obj);
    if (!o) return -1;
    color = o->GetColor();
    return 0;
}

// Adds a plane that follows the widget's size. It gets no size here; the next SyncSizedParts
// supplies it. If the allocation fails, no part is added.
void PartsWidget::AddBasePlane() {
    auto* base = new (std::nothrow) graph::PlaneObj(graph::DEFAULT_PLANEOBJ_DRAW_STYLE);
    if (!base) return;
    DrawPart part;
    part.draw_obj = common::SharedPtr<graph::DrawObj>(base);
    part.check_state = true;
    part.sync_size = true;
    m_draw_parts.push_back(part);
}

void PartsWidget::SyncSizedParts() {
    const math::v3 size(m_size.at(0), m_size.at(1), m_size.at(2));
    for (DrawPart& part : m_draw_parts)
        if (part.sync_size && part.draw_obj) part.draw_obj->SetSize(size);
}

void PartsWidget::ListenSliderDrag(Widget* slider) {
    for (int32_t code :
         {CB_GESTURE_DRAG_BEGIN, CB_GESTURE_DRAG_MOVE, CB_GESTURE_DRAG_END, CB_GESTURE_DRAG_ABORT})
        slider->AddEventListener(code, new EventCBListener(&OnDragSliderEvent, this), false);
}

void PartsWidget::OnDragSliderEvent(int32_t type, Handler*, Event* e, void* data) {
    auto* self = static_cast<PartsWidget*>(data);
    switch (type) {
        case CB_GESTURE_DRAG_BEGIN:
            self->OnDragBeginSlider(e);
            break;
        case CB_GESTURE_DRAG_MOVE:
            self->OnDragMoveSlider(e);
            break;
        case CB_GESTURE_DRAG_END:
            // End and abort share one handler, and the flag tells them apart: true means aborted.
            self->OnDragEndSlider(e, false);
            break;
        case CB_GESTURE_DRAG_ABORT:
            self->OnDragEndSlider(e, true);
            break;
        default:
            break;
    }
}

void PartsWidget::GrabSliderOnPress(Event* e, Widget* slider) {
    if (e->GetType() != EV_POINT_PRESS && e->GetType() != EV_TOUCH_PRESS) return;
    // The low four bits of the detail select the pointer to grab with, so a detail of 0x23 gives
    // 3.
    if (slider) slider->Grab_core(static_cast<int32_t>(e->GetDetail() & 0xF), nullptr, nullptr);
    // The press is consumed even when there is no slider to grab.
    e->Consume();
}

int32_t PartsWidget::Raise(int32_t code, int32_t d0) {
    Event event(EV_COMMAND, Event::MODE_DISPATCH, Event::ROUTE_FORWARD, 0, d0, 0, 0, 0);
    return DoEvent(code, &event);
}

int32_t SaturatedInt(float v) {
    // Only NaN differs from itself, and it becomes 0.
    if (!(v == v)) return 0;
    // As a float this limit rounds up to 2147483648, which no longer fits, hence the test includes
    // equality. In range the cast truncates: 3.9 gives 3 and -3.9 gives -3.
    if (v >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

wstring NumberText(int32_t number) {
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%d", number);
    // The longest text, -2147483648, has 11 characters and fits the buffer. A failed print gives
    // an empty string.
    return wstring(text, text + (n > 0 ? n : 0));
}

// Moves a value one step by the left or right key. With a range of 0 to 10, left at 4 gives 3. At
// 10 a fresh right press returns false and stays unconsumed, free for other handlers, while a
// repeat gives 10 and is consumed, so holding the key does not run on past the end. When the
// result is false, `to` is not written.
bool KeyStep(Event* e, int32_t value, int32_t lo, int32_t hi, int32_t* to) {
    const uint32_t key = e->GetDetail() & 0xFF, type = e->GetType();
    const bool left = key == EV_KEYCODE_LEFT, right = key == EV_KEYCODE_RIGHT;
    if (!(left || right) || (type != EV_KEYCODE_PRESS && type != EV_KEYCODE_REPEAT)) return false;
    if (left ? value > lo : value < hi) {
        *to = value + (left ? -1 : 1);
    } else if (type == EV_KEYCODE_REPEAT) {
        *to = left ? lo : hi;
    } else {
        return false;
    }
    e->Consume();
    return true;
}

Timer* NewPartsTimer(float msec, int32_t func) {
    Timer* t = new (std::nothrow) Timer;
    if (t) t->InitTimer(msec, func, Timer::REPEAT_NONE, -1, nullptr);
    return t;
}

int32_t PartsWidget::HandlePointEvent(Event* e) {
    // OnTouch sees the event before the base handler, here and in HandleTouchEvent.
    OnTouch(e);
    return Handler::HandlePointEvent(e);
}

int32_t PartsWidget::HandleTouchEvent(Event* e) {
    OnTouch(e);
    return Widget::HandleTouchEvent(e);
}

}  // namespace quv::ui
