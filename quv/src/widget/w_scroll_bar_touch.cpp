// The touch scroll bar: slider drag, page scrolling with its repeat, and their callbacks.
#include "widget/w_scroll_bar_touch.h"

#include <cmath>
#include <new>

#include "widget/core/environment.h"
#include "widget/core/environment_records.h"

namespace quv::ui {

using math::v4;

// Adds finger input to the scroll bar: dragging the slider sets the value, and pressing beside it
// moves the value by a page. The drag handlers and OnTouch share m_hitId, the finger in charge or
// -1, so a second finger is ignored until the first one ends. Both paths go through SetValue and
// raise the change callback if the value really differs afterwards. UpdateSlider keeps the drag
// axis and limits in step with the bar's type, size and range.
const char* const ScrollBarTouch::m_widget_type = "scrollbar_touch";

ScrollBarTouch::ScrollBarTouch(Widget* parent, CreateParam* param) : ScrollBar(parent, param) {
    EnableEvent(0xF7E0);
    m_hit_find_mode = HIT_FIND_WITH_CHILDREN;
    m_hit_detect_mode = HIT_DETECT_BOX;
    m_hit_detect_b_mode = HIT_DETECT_BOX;
    m_grab_mode = GRAB_AUTO_WITH_PRESS;
    if (Widget* slider = m_partsList[PARTS_SLIDER]) {
        slider->EnableEvent(0x1380);
        slider->m_grab_mode = GRAB_AUTO_WITH_PRESS;
        ListenSliderDrag(slider);
    }
}

int32_t ScrollBarTouch::SetPageScrollMode(PageScrollMode mode) {
    if (mode < PAGE_SCROLL_MODE_OFF || mode > PAGE_SCROLL_MODE_MANUAL) return kInvalidArg;
    m_pageScrollMode = mode;
    return 0;
}

void ScrollBarTouch::UpdateSlider(bool bWithAnim) {
    // The base places the slider first; the drag settings are then renewed on each update, since
    // the type, the size or m_normBase may have changed.
    ScrollBar::UpdateSlider(bWithAnim);
    Widget* slider = m_partsList[PARTS_SLIDER];
    if (!slider) return;
    const v4 o = m_origin_offs, s = m_size;
    const float nb = m_normBase;
    if (m_type == SCROLL_TYPE_VERTICAL) {
        slider->SetDragMode(DRAG_MOVE_LINE_PARENT_Y);
        // Both limits share the same x, which pins the slider to the axis. A height of 200 with
        // m_normBase 0.375 allows 75 either way.
        slider->SetDragMin(o.at(0), o.at(1) - s.at(1) * nb, o.at(2));
        slider->SetDragMax(o.at(0), o.at(1) + s.at(1) * nb, o.at(2));
    } else {
        slider->SetDragMode(DRAG_MOVE_LINE_PARENT_X);
        slider->SetDragMin(o.at(0) - s.at(0) * nb, o.at(1), o.at(2));
        slider->SetDragMax(o.at(0) + s.at(0) * nb, o.at(1), o.at(2));
    }
}

void ScrollBarTouch::OnDragBeginSlider(Event* e) {
    m_hitId = static_cast<int32_t>(e->GetDetail() & 0xF);
    Raise(CB_SCROLLBAR_DRAG_BEGIN, 0);
    OnDragSlider();
}

void ScrollBarTouch::OnDragMoveSlider(Event*) {
    OnDragSlider();
}

void ScrollBarTouch::OnDragEndSlider(Event*, bool bAbort) {
    m_hitId = -1;
    Raise(CB_SCROLLBAR_DRAG_END, bAbort ? 1 : 0);
}

void ScrollBarTouch::OnDragSlider() {
    Widget* slider = m_partsList[PARTS_SLIDER];
    if (!slider) return;
    const v4 t = slider->GetPos(GET_CURRENT, nullptr, v4(0, 0, 0, 0)) - m_origin_offs;
    const bool vertical = m_type == SCROLL_TYPE_VERTICAL;
    // Positive means toward the low end: up on a vertical bar, left on a horizontal one.
    const float a = vertical ? t.at(1) : -t.at(0);
    const float length = vertical ? m_size.at(1) : m_size.at(0);
    const float u = length < 1.0f ? 0.0f : a / length;
    const float old = GetValue();
    // With m_normBase 0.375, m_maxAdjust 400 and length 200, an offset of 75 toward the low end
    // gives 0, and 75 toward the high end gives 0.75 * 400 = 300.
    SetValue((m_normBase - u) * m_maxAdjust, false);
    if (GetValue() != old) Raise(CB_SCROLLBAR_CHANGED, 0);
}

void ScrollBarTouch::OnTouch(Event* e) {
    const int32_t finger = static_cast<int32_t>(e->GetDetail() & 0xF);
    if (m_hitId >= 0 && m_hitId != finger) return;
    switch (e->GetType()) {
        case EV_POINT_PRESS:
        case EV_TOUCH_PRESS:
            // Must be set before PageScroll, which looks up the hit position by this id.
            m_hitId = finger;
            m_touchCount = 1;
            PageScroll();
            e->Consume();
            break;
        case EV_POINT_MOVE:
        case EV_TOUCH_MOVE:
            if (m_hitId < 0) return;
            // The press sets the count to 1, so fourteen moves raise it to 15; the fifteenth and
            // each later move scroll. A finger that sends no moves causes no repeat.
            if (m_touchCount < kRepeatMoves)
                ++m_touchCount;
            else
                PageScroll();
            e->Consume();
            break;
        case EV_POINT_RELEASE:
        case EV_TOUCH_RELEASE:
        case EV_POINT_ABORT:
        case EV_TOUCH_ABORT:
            if (m_hitId < 0) return;
            m_hitId = -1;
            e->Consume();
            break;
        default:
            break;
    }
}

int32_t ScrollBarTouch::HandlePointEvent(Event* e) {
    // Runs before the base handler, which therefore receives an event that may already be
    // consumed.
    OnTouch(e);
    return Handler::HandlePointEvent(e);
}

int32_t ScrollBarTouch::HandleTouchEvent(Event* e) {
    OnTouch(e);
    return Widget::HandleTouchEvent(e);
}

void ScrollBarTouch::PageScroll() {
    if (m_pageScrollMode == PAGE_SCROLL_MODE_OFF || !m_env) return;
    const HitInfo* h = m_env->GetHitInfo(m_hitId);
    if (!h || h->m_widget != this) return;
    const v4 s = m_size, q = h->m_pos_local;
    const float d = m_normBase - m_normValue;
    const bool vertical = m_type == SCROLL_TYPE_VERTICAL;
    // Distance from the slider's middle to the finger, positive toward the high end on both axes.
    // On a vertical bar 200 high with m_normBase 0.375 and m_normValue 0, the slider sits at 75; a
    // press at -20 gives 75 + 20 = 95.
    const float k = vertical ? s.at(1) * d - q.at(1) : q.at(0) + s.at(0) * d;
    const float length = (vertical ? s.at(1) : s.at(0)) * m_normVisible;
    // Within half a slider length the finger is level with the slider, which also ends the repeat
    // once the slider has reached it.
    if (std::fabs(k) <= length * 0.5f) return;
    if (m_pageScrollMode == PAGE_SCROLL_MODE_MANUAL) {
        Raise(CB_SCROLLBAR_IMMEDIATE_PAGE_SCROLL,
              k > 0 ? PAGE_SCROLL_DIR_HIGH : PAGE_SCROLL_DIR_LOW);
        return;
    }
    const float old = GetValue();
    // A step of 0.8 keeps a fifth of the visible amount in sight: with 100 visible, the value
    // moves by 80.
    SetValue(old + (k > 0 ? 0.8f : -0.8f) * m_visible, false);
    if (GetValue() != old) Raise(CB_SCROLLBAR_CHANGED, 0);
}

Widget* FactoryScrollBarTouch(Widget* parent) {
    return new (std::nothrow) ScrollBarTouch(parent, nullptr);
}

}  // namespace quv::ui
