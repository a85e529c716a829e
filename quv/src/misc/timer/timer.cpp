/*
 * Turns elapsed ticks into animation values. DoTick moves m_curr one step, scales it to a rate and
 * maps that through the x curve, while the state goes from standby to active to finished; a
 * repeating timer starts its next pass on the call after the one that finished. The 2D and 3D
 * timers let Timer::DoTick advance time first, then map the same rate through their own curves.
 * The tick length is static, so all timers step alike.
 */
#include "misc/timer/timer.h"

#include <cmath>

#include "misc/timer/timer_param_block.h"

namespace quv {

// Seconds per tick, its reciprocal, and the number of ticks one DoTick call advances.
float Timer::s_tick_unit = 1.0f / 60.0f;
float Timer::s_tick_inv = 60.0f;
float Timer::s_tick_interval = 1.0f;

// Takes milliseconds: 16 gives 0.016 s and 62.5 ticks per second. Timers already set up keep their
// m_total but step by the new unit.
void Timer::InitTickUnit(float tick_unit) {
    s_tick_unit = tick_unit * 0.001f;
    s_tick_inv = 1.0f / s_tick_unit;
    s_tick_interval = 1.0f;
}

Timer::Timer(float total, int32_t func, int32_t repeat, int32_t rep_count, const float* param,
             int32_t /*reserved*/) {
    InitTimer(total, func, repeat, rep_count, param);
}

// m_is_2d and m_is_3d are not copied: a Timer copied from a Timer2D has no y member, and a copied
// flag would let GetValueY cast to a type it is not.
Timer::Timer(const Timer& other)
    : m_total(other.m_total),
      m_total_inv(other.m_total_inv),
      m_curr(other.m_curr),
      m_repeat_count(other.m_repeat_count),
      m_repeat(other.m_repeat),
      m_state(other.m_state),
      m_first_tick(other.m_first_tick),
      m_func_x(other.m_func_x),
      m_param_x_num(other.m_param_x_num),
      m_param_x(timer_param::Duplicate(other.m_param_x, other.m_func_x, other.m_param_x_num)),
      m_mapped_x(other.m_mapped_x) {}

Timer& Timer::operator=(const Timer& other) {
    if (this == &other) return *this;
    // Duplicated before the old block is freed, so a throwing allocation leaves this timer intact.
    float* block = timer_param::Duplicate(other.m_param_x, other.m_func_x, other.m_param_x_num);
    delete[] m_param_x;
    m_param_x = block;
    m_total = other.m_total;
    m_total_inv = other.m_total_inv;
    m_curr = other.m_curr;
    m_repeat_count = other.m_repeat_count;
    m_repeat = other.m_repeat;
    m_state = other.m_state;
    m_first_tick = other.m_first_tick;
    m_func_x = other.m_func_x;
    m_param_x_num = other.m_param_x_num;
    m_mapped_x = other.m_mapped_x;
    return *this;
}

Timer::~Timer() {
    delete[] m_param_x;
}

void Timer::InitTimer(float total, int32_t func, int32_t repeat, int32_t rep_count,
                      const float* param) {
    m_state = STATE_STANDBY;
    m_curr = 0.0f;
    m_mapped_x = 0.0f;
    m_first_tick = 0;
    // Whole ticks; the factor keeps the summed tick steps from falling just short of the total.
    float ticks = std::trunc(total * 0.001f * s_tick_inv);
    m_total = ticks * s_tick_unit * 0.999999f;
    // At least one full tick, which also keeps the reciprocal below finite. At 1/60 s, 500 ms
    // gives 30 ticks and a total of 0.4999995, crossed by the 30th step; 10 ms truncates to 0
    // ticks and is raised to one. The negated test catches NaN too.
    if (!(m_total >= s_tick_unit)) m_total = s_tick_unit;
    m_repeat = static_cast<uint32_t>(repeat);
    m_repeat_count = static_cast<int8_t>(rep_count);
    m_total_inv = 1.0f / m_total;
    SetFuncX(func, param);
}

// Leaves m_repeat and m_repeat_count alone, so a loop restarted by DoTick keeps its remaining
// count.
void Timer::ResetTimer() {
    m_curr = 0.0f;
    m_state = STATE_STANDBY;
    m_mapped_x = 0.0f;
    m_first_tick = 0;
}

void Timer::SetFuncX(int32_t func, const float* param) {
    uint32_t num = 0;
    m_func_x = static_cast<uint32_t>(init_func_param(func, param, &m_param_x, &num));
    m_param_x_num = num;
}

float Timer::DoTick() {
    m_first_tick = 0;
    // Restarting here, not when the pass ends, lets callers see the end value for one tick. A loop
    // goes back through standby and sets m_first_tick again; the other two modes go straight to
    // active.
    if (m_state == STATE_FINISHED && m_repeat != REPEAT_NONE && m_repeat_count != 0) {
        switch (m_repeat) {
            case REPEAT_RBACK:
                m_curr = m_total;
                m_state = STATE_ACTIVE;
                break;
            case REPEAT_ROUND:
                m_curr = 0.0f;
                m_state = STATE_ACTIVE;
                break;
            case REPEAT_LOOP:
                ResetTimer();
                break;
            default:
                break;
        }
    }

    float step = s_tick_unit * s_tick_interval;
    // A pass that ended going backward rests at its start, with the value 0.
    bool ended_backward = m_repeat == REPEAT_RBACK || m_curr <= 0.0f;
    if (m_repeat == REPEAT_RBACK)
        m_curr -= step;
    else
        m_curr += step;
    float rate = m_curr * m_total_inv;

    switch (m_state) {
        case STATE_STANDBY:
            m_first_tick = 1;
            m_state = STATE_ACTIVE;
            break;
        case STATE_ACTIVE:
            break;
        default:  // finished for good: stays where its last pass ended
            // Undoes the step just taken, so m_curr does not drift while a finished timer is still
            // ticked.
            m_curr = ended_backward ? 0.0f : m_total;
            m_mapped_x = ended_backward ? 0.0f : 1.0f;
            return rate;
    }

    m_mapped_x = DoFunc(rate, m_func_x, m_mapped_x, m_param_x);

    bool backward = m_repeat == REPEAT_RBACK;
    // The end value is set to exactly 0 or 1, whatever the curve returned for a rate slightly past
    // the end.
    if (backward ? m_curr <= 0.0f : m_curr >= m_total) {
        m_state = STATE_FINISHED;
        m_curr = backward ? 0.0f : m_total;
        m_mapped_x = backward ? 0.0f : 1.0f;
        // The count is in passes, and each direction of a round trip uses one: ROUND with 2 runs
        // forward, then backward, and stops at 0. A count of 0 still gives one pass; a negative
        // one is never decremented and repeats without end.
        if (m_repeat_count > 0) --m_repeat_count;
        if (m_repeat_count == 0)
            m_repeat = REPEAT_NONE;
        else if (backward)
            m_repeat = REPEAT_ROUND;
        else if (m_repeat == REPEAT_ROUND)
            m_repeat = REPEAT_RBACK;
    }
    return rate;
}

// Jumps to the end of the current pass without using up a repeat, so a timer with repeats left
// starts another pass on the next DoTick.
void Timer::DoFinish() {
    m_state = STATE_FINISHED;
    if (m_repeat == REPEAT_RBACK) {
        m_curr = 0.0f;
        m_mapped_x = 0.0f;
    } else {
        m_curr = m_total;
        m_mapped_x = 1.0f;
    }
}

float Timer::GetValueY() const {
    // The flags guard the downcast; a plain timer answers with its x value.
    return m_is_2d || m_is_3d ? static_cast<const Timer2D*>(this)->m_mapped_y : m_mapped_x;
}

float Timer::GetValueZ() const {
    return m_is_3d ? static_cast<const Timer3D*>(this)->m_mapped_z : m_mapped_x;
}

math::v4 Timer::GetValueV4() const {
    return math::v4(m_mapped_x, GetValueY(), GetValueZ(), m_mapped_x);
}

Timer2D::Timer2D(float total, int32_t func_x, int32_t func_y, int32_t repeat, int32_t rep_count,
                 const float* param_x, const float* param_y, int32_t reserved)
    : Timer(total, func_x, repeat, rep_count, param_x, reserved) {
    // Set only in this constructor and inherited by Timer3D, so the flag implies that m_mapped_y
    // exists.
    m_is_2d = 1;
    SetFuncY(func_y, param_y);
}

Timer2D::~Timer2D() {
    delete[] m_param_y;
}

void Timer2D::ResetTimer() {
    // The base goes first, since y copies the x value it has just zeroed.
    Timer::ResetTimer();
    m_mapped_y = m_mapped_x;
}

void Timer2D::SetFuncY(int32_t func, const float* param) {
    uint32_t num = 0;
    m_func_y = static_cast<uint32_t>(init_func_param(func, param, &m_param_y, &num));
    m_param_y_num = num;
}

float Timer2D::MapAxis(float rate, int32_t func, float pre, const float* param) const {
    // Once the pass has finished, m_mapped_x is exactly 0 or 1 and the axis takes it over, so all
    // axes end together. This relies on Timer::DoTick having already updated the state.
    return m_state == STATE_ACTIVE ? DoFunc(rate, func, pre, param) : m_mapped_x;
}

float Timer2D::DoTick() {
    float rate = Timer::DoTick();
    m_mapped_y = MapAxis(rate, m_func_y, m_mapped_y, m_param_y);
    return rate;
}

Timer3D::Timer3D(float total, int32_t func_x, int32_t func_y, int32_t func_z, int32_t repeat,
                 int32_t rep_count, const float* param_x, const float* param_y,
                 const float* param_z, int32_t reserved)
    : Timer2D(total, func_x, func_y, repeat, rep_count, param_x, param_y, reserved) {
    m_is_3d = 1;
    SetFuncZ(func_z, param_z);
}

Timer3D::~Timer3D() {
    delete[] m_param_z;
}

void Timer3D::ResetTimer() {
    Timer2D::ResetTimer();
    m_mapped_z = m_mapped_x;
}

void Timer3D::SetFuncZ(int32_t func, const float* param) {
    uint32_t num = 0;
    m_func_z = static_cast<uint32_t>(init_func_param(func, param, &m_param_z, &num));
    m_param_z_num = num;
}

float Timer3D::DoTick() {
    // Called once for all three axes; a second call would advance time twice.
    float rate = Timer::DoTick();
    m_mapped_y = MapAxis(rate, m_func_y, m_mapped_y, m_param_y);
    m_mapped_z = MapAxis(rate, m_func_z, m_mapped_z, m_param_z);
    return rate;
}

}  // namespace quv
