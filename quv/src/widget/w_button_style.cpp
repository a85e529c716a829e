// The buttons' shared fit steps, adjust-watching animator and frame-strip animation.
#include "widget/w_button_style.h"

#include <cmath>
#include <new>

#include "misc/timer/timer.h"

#include "widget/core/widget.h"

namespace quv::ui {

using math::v4;

// Gives self-sizing buttons the steps of a fit: add the margins to a content box, work out the
// layout size and the floor, then apply the result if it differs. AdjustWatchAnimator decides when
// such a fit runs again.
const StyleVars STYLE_VARS_INITAL_VALUE = {v4(0, 0, 0, 0), 0, 0, 0, 0};

namespace {
bool ContentMode(uint32_t mode) {
    return mode == Widget::ADJUST_CONTENT || mode == Widget::ADJUST_CONTENT_ASPECT;
}
}  // namespace

int32_t AdjustWatchAnimator::OnUpdate_core() {
    if (m_widget) {
        m_adjust_x = m_widget->m_adjust_x;
        m_adjust_y = m_widget->m_adjust_y;
        m_adjust_z = m_widget->m_adjust_z;
    }
    if (m_adjust_x != m_old_adjust_x || m_adjust_y != m_old_adjust_y ||
        m_adjust_z != m_old_adjust_z) {
        m_old_adjust_x = m_adjust_x;
        m_old_adjust_y = m_adjust_y;
        m_old_adjust_z = m_adjust_z;
        m_dirty |= 1;
    }
    // A fit that fails leaves the mark set, so it is tried again at the next update.
    if (m_dirty && DoAnim()) m_dirty = 0;
    m_first = 0;
    return 0;
}

void AddStyleMargin(const StyleVars& vars, v4* size, v4* centre) {
    *size += v4(vars.left_margin + vars.right_margin, vars.top_margin + vars.bottom_margin, 0, 0);
    *centre += v4((vars.right_margin - vars.left_margin) * 0.5f,
                  (vars.top_margin - vars.bottom_margin) * 0.5f, 0, 0);
}

v4 ContentLayoutSize(const Widget& w, const v4& size, const v4& centre) {
    v4 out = w.m_size;
    // A box 100 wide centred at 10 reaches from -40 to 60, so 120 is needed to hold it around the
    // origin.
    if (ContentMode(w.m_adjust_x)) out.set_x(size.at(0) + std::fabs(2.0f * centre.at(0)));
    if (ContentMode(w.m_adjust_y)) out.set_y(size.at(1) + std::fabs(2.0f * centre.at(1)));
    if (ContentMode(w.m_adjust_z)) out.set_z(size.at(2));
    return out;
}

v4 AdjustFloor(const Widget& w, const v4& min_size) {
    return v4(w.m_adjust_x != Widget::ADJUST_NONE ? min_size.at(0) : 0.0f,
              w.m_adjust_y != Widget::ADJUST_NONE ? min_size.at(1) : 0.0f,
              w.m_adjust_z != Widget::ADJUST_NONE ? min_size.at(2) : 0.0f, 0.0f);
}

bool AnyAdjust(const Widget& w) {
    return w.m_adjust_x != Widget::ADJUST_NONE || w.m_adjust_y != Widget::ADJUST_NONE ||
           w.m_adjust_z != Widget::ADJUST_NONE;
}

void ApplyFitSize(Widget& w, const v4& size) {
    // Skipping an equal size spares the layout notifications.
    if (!(size == w.m_size)) w.SetSize_core(size, 0xFF02);
}

void PlayFrameStrip(Widget& w, int32_t obj, int32_t frames, bool forward, float time_msec) {
    const int32_t last = frames - 1;
    Timer* timer = nullptr;
    if (time_msec > 0) {
        timer = new (std::nothrow) Timer;
        // If the allocation failed, the timer stays null, as for a time that is not positive.
        if (timer) timer->InitTimer(time_msec, Timer::FUNC_LINEAR, Timer::REPEAT_NONE, -1, nullptr);
    }
    w.SetTexAnim(obj, 1, frames, forward ? 0 : last, forward ? last : 0, timer, 1, 0.0f);
}

}  // namespace quv::ui
