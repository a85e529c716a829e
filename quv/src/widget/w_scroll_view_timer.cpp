// The scroll view's animation timer.
#include "widget/w_scroll_view_timer.h"

#include "widget/w_scroll_view_base.h"

namespace quv::ui {

// Hands the timing to Timer and keeps the owner pointer, through which the destructor reports the
// deletion; a null owner gets no report.
ScrollViewTimer::ScrollViewTimer(ScrollViewBase* owner, TimerType type, float total, int32_t func,
                                 int32_t repeat, int32_t rep_count, const float* param)
    : Timer(total, func, repeat, rep_count, param), m_widget(owner), m_type(type) {}

ScrollViewTimer::~ScrollViewTimer() {
    if (m_widget) m_widget->OnDestroyTimer(this);
}

}  // namespace quv::ui
