// The slide's four queued steps on its looping animation channel.
#include "common/slide_animation.h"

#include "math/vector.h"
#include "misc/timer/timer.h"
#include "widget/core/anim_listener.h"
#include "widget/core/widget.h"

namespace testapps {
namespace {

// ANIM_OPTION_LOOP with channel 1: each finished step is queued again.
constexpr int32_t kSlideAnimId = 0x10000001;
constexpr float kMoveMillis = 1500.0f;
constexpr float kRestMillis = 1000.0f;

void QueueMove(quv::ui::Widget* widget, float x) {
    auto* timer = new quv::Timer2D(0.0f, quv::Timer::FUNC_LINEAR, quv::Timer::FUNC_LINEAR);
    timer->InitTimer(kMoveMillis, quv::Timer::FUNC_LINEAR, quv::Timer::REPEAT_NONE, -1, nullptr);
    timer->SetFuncY(quv::Timer::FUNC_SLOWDOWN, nullptr);
    widget->SetPos(quv::math::v4(x, 0.0f, 0.0f, 0.0f), timer, kSlideAnimId,
                   quv::ui::Widget::TIMER_QUEUE_PUSH, 0.0f, nullptr, nullptr);
}

void QueueRest(quv::ui::Widget* widget) {
    auto* timer = new quv::Timer();
    timer->InitTimer(kRestMillis, quv::Timer::FUNC_LINEAR, quv::Timer::REPEAT_NONE, -1, nullptr);
    widget->SetAnimListener(kSlideAnimId,
                            new quv::ui::AnimListener(timer, widget, nullptr, nullptr, nullptr),
                            quv::ui::Widget::TIMER_QUEUE_PUSH);
}

}  // namespace

void StartSlide(quv::ui::Widget* widget) {
    if (!widget) return;
    QueueMove(widget, -560.0f);
    QueueRest(widget);
    QueueMove(widget, 560.0f);
    QueueRest(widget);
}

}  // namespace testapps
