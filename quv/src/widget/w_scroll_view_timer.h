// The timer of a scroll view's own position animations: it knows its scroll view and the kind
// of motion it drives, and tells the scroll view when the animation system deletes it.
#pragma once

#include <cstdint>

#include "misc/timer/timer.h"

namespace quv::ui {

class ScrollViewBase;

class ScrollViewTimer : public Timer {
public:
    enum TimerType : int32_t {
        TIMER_TYPE_MOVE = 0,
        TIMER_TYPE_MOTION = 1,     // inertia after a flick
        TIMER_TYPE_SNAP_AUTO = 2,  // settles, snaps and bounces
    };

    // `total` in milliseconds.
    ScrollViewTimer(ScrollViewBase* owner, TimerType type, float total, int32_t func,
                    int32_t repeat, int32_t rep_count, const float* param = nullptr);
    ~ScrollViewTimer() override;

    ScrollViewBase* m_widget;
    TimerType m_type;
};

}  // namespace quv::ui
