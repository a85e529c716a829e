// Eased timers: a pass of whole ticks of the process-wide tick clock, its progress rate mapped
// through one of the numbered easing curves, with optional repetition. Timer2D and Timer3D
// evaluate further curves on the same rate for the Y and Z axes.
#pragma once

#include <cstdint>

#include "math/vector.h"

namespace quv {

class Timer {
public:
    enum State : uint32_t {
        STATE_STANDBY = 0,
        STATE_ACTIVE = 1,
        STATE_FINISHED = 2,
    };

    enum Repeat : uint32_t {
        REPEAT_NONE = 0,
        REPEAT_LOOP = 1,
        REPEAT_ROUND = 4,
        REPEAT_RBACK = 12,
    };

    // The numbering is fixed: resources and widgets pass curves as plain integers.
    enum Func : int32_t {
        FUNC_LINEAR = 0,
        FUNC_SLOWDOWN,
        FUNC_FASTUP,
        FUNC_ANGULAR,
        FUNC_EXPONENT,
        FUNC_BEZIER_3D,
        FUNC_SWING,
        FUNC_QUAD_IN,
        FUNC_CUBIC_IN,
        FUNC_QUART_IN,
        FUNC_QUINT_IN,
        FUNC_SINE_IN,
        FUNC_EXPO_IN,
        FUNC_CIRQ_IN,
        FUNC_BACK_IN,
        FUNC_ELASTIC_IN,
        FUNC_BOUNCE_IN,
        FUNC_QUAD_OUT,
        FUNC_CUBIC_OUT,
        FUNC_QUART_OUT,
        FUNC_QUINT_OUT,
        FUNC_SINE_OUT,
        FUNC_EXPO_OUT,
        FUNC_CIRQ_OUT,
        FUNC_BACK_OUT,
        FUNC_ELASTIC_OUT,
        FUNC_BOUNCE_OUT,
        FUNC_QUAD_INOUT,
        FUNC_CUBIC_INOUT,
        FUNC_QUART_INOUT,
        FUNC_QUINT_INOUT,
        FUNC_SINE_INOUT,
        FUNC_EXPO_INOUT,
        FUNC_CIRQ_INOUT,
        FUNC_BACK_INOUT,
        FUNC_ELASTIC_INOUT,
        FUNC_BOUNCE_INOUT,
        FUNC_CUSTOM_EXPO_IN,
        FUNC_CUSTOM_EXPO_OUT,
        FUNC_CUSTOM_EXPO_INOUT,
        FUNC_CUSTOM_EXPO_OUTIN,
        FUNC_CUSTOM_PARABOLIC_IN,
        FUNC_CUSTOM_PARABOLIC_OUT,
        FUNC_CUSTOM_PARABOLIC_INOUT,
        FUNC_CUSTOM_PARABOLIC_OUTIN,
        FUNC_CUSTOM_BOUNCE_IN,
        FUNC_CUSTOM_BOUNCE_OUT,
        FUNC_CUSTOM_BOUNCE_INOUT,
        FUNC_CUSTOM_BOUNCE_OUTIN,
        FUNC_CUSTOM_ELASTIC_IN,
        FUNC_CUSTOM_ELASTIC_OUT,
        FUNC_CUSTOM_ELASTIC_INOUT,
        FUNC_CUSTOM_ELASTIC_OUTIN,
        FUNC_CUSTOM,
    };

    // `total` in milliseconds. The trailing integer is accepted for callers that pass it and
    // has no effect.
    explicit Timer(float total = 0.0f, int32_t func = FUNC_LINEAR, int32_t repeat = REPEAT_NONE,
                   int32_t rep_count = -1, const float* param = nullptr, int32_t reserved = 0);
    // A copy is a plain timer with a parameter block of its own.
    Timer(const Timer& other);
    // Keeps the target's own 2-D and 3-D flags; the X axis and clock are copied.
    Timer& operator=(const Timer& other);
    virtual ~Timer();

    // Tick clock, shared by every timer of the process. `tick_unit` in milliseconds.
    static void InitTickUnit(float tick_unit);
    static void SetCurrTickInterval(float tick_interval) { s_tick_interval = tick_interval; }
    static float GetCurrTickInterval() { return s_tick_interval; }
    // Seconds per tick.
    static float GetTickUnit() { return s_tick_unit; }

    void InitTimer(float total, int32_t func, int32_t repeat, int32_t rep_count,
                   const float* param);
    void ResetTimer();
    void SetFuncX(int32_t func, const float* param);
    void SetRepeat(int32_t repeat, signed char count) {
        m_repeat = repeat;
        m_repeat_count = count;
    }
    int32_t GetRepeat() const { return m_repeat; }
    int32_t GetRepeatCount() const { return m_repeat_count; }

    // Advances by one call's worth of ticks and returns the progress rate.
    float DoTick();
    void DoFinish();

    math::v4 GetValueV4() const;
    float GetTotalTime() const { return m_total * 1000.0f; }
    float GetTime() const { return m_state == STATE_STANDBY ? 0.0f : m_curr * 1000.0f; }
    void SetTime(float time) { m_curr = time * 0.001f; }
    float GetTimeNormal() const { return m_state == STATE_STANDBY ? 0.0f : m_curr * m_total_inv; }
    int32_t GetState() const { return m_state; }

    bool IsFinished() const { return m_state == STATE_FINISHED && m_repeat == REPEAT_NONE; }
    bool IsFirstTick() const { return m_first_tick; }
    bool Is2D() const { return m_is_2d; }
    bool Is3D() const { return m_is_3d; }
    int32_t GetFuncX() const { return m_func_x; }
    int32_t GetFunc() const { return m_func_x; }
    float GetValueX() const { return m_mapped_x; }
    float GetValue() const { return m_mapped_x; }
    // The Y and Z values of a 2-D or 3-D timer; axes a timer lacks read as X.
    float GetValueY() const;
    float GetValueZ() const;

    // Curve evaluator: `pre` is the axis's previous value (used by the exponent curve only),
    // `param` its parameter block.
    float DoFunc(float rate, int32_t func, float pre, const float* param) const;

    static float DoFuncLinear(float t);
    static float DoFuncSlower(float t);
    static float DoFuncFaster(float t);
    static float DoFuncAngular(float t);
    static float DoFuncSwing(float t);
    static float DoFuncQuadIn(float t);
    static float DoFuncCubicIn(float t);
    static float DoFuncQuartIn(float t);
    static float DoFuncQuintIn(float t);
    static float DoFuncSineIn(float t);
    static float DoFuncExpoIn(float t);
    static float DoFuncCirqIn(float t);
    static float DoFuncBackIn(float t);
    static float DoFuncElasticIn(float t);
    static float DoFuncBounceIn(float t);
    static float DoFuncQuadOut(float t);
    static float DoFuncCubicOut(float t);
    static float DoFuncQuartOut(float t);
    static float DoFuncQuintOut(float t);
    static float DoFuncSineOut(float t);
    static float DoFuncExpoOut(float t);
    static float DoFuncCirqOut(float t);
    static float DoFuncBackOut(float t);
    static float DoFuncElasticOut(float t);
    static float DoFuncBounceOut(float t);
    static float DoFuncQuadInOut(float t);
    static float DoFuncCubicInOut(float t);
    static float DoFuncQuartInOut(float t);
    static float DoFuncQuintInOut(float t);
    static float DoFuncSineInOut(float t);
    static float DoFuncExpoInOut(float t);
    static float DoFuncCirqInOut(float t);
    static float DoFuncBackInOut(float t);
    static float DoFuncElasticInOut(float t);
    static float DoFuncBounceInOut(float t);
    static float DoFuncCustomExpoIn(float t, const float* param);
    static float DoFuncCustomExpoOut(float t, const float* param);
    static float DoFuncCustomExpoInOut(float t, const float* param);
    static float DoFuncCustomExpoOutIn(float t, const float* param);
    static float DoFuncCustomParabolicIn(float t, const float* param);
    static float DoFuncCustomParabolicOut(float t, const float* param);
    static float DoFuncCustomParabolicInOut(float t, const float* param);
    static float DoFuncCustomParabolicOutIn(float t, const float* param);
    static float DoFuncCustomElasticIn(float t, const float* param);
    static float DoFuncCustomElasticOut(float t, const float* param);
    static float DoFuncCustomElasticInOut(float t, const float* param);
    static float DoFuncCustomElasticOutIn(float t, const float* param);
    static float DoFuncBezier3d(float t, const float* param);
    static float DoFuncExponent(float t, float total, float pre, const float* param);
    static float DoFuncExponent_i(float value, float total, const float* param);
    static float Cbrt(float value);

    // Accepts a Bezier control block, or zeroes it and falls back to the linear curve.
    static int32_t check_bezier_param(float* param);
    // Clamps the swing ratio of a custom elastic block and stores its normaliser.
    static int32_t check_custom_elastic_param(float* param);
    // Prepares the parameter block of an axis for `func`, replacing `*ret_param`, and returns
    // the curve number to use (the exponent curve reads this timer's total).
    int32_t init_func_param(int32_t func, const float* param, float** ret_param,
                            uint32_t* ret_param_num) const;

    // The clock and the fields are read directly by the animation and widget code.
    static float s_tick_unit;
    static float s_tick_inv;
    static float s_tick_interval;

    float m_total = 0.0f;
    float m_total_inv = 0.0f;
    float m_curr = 0.0f;
    int8_t m_repeat_count = 0;
    uint32_t m_repeat : 4 = REPEAT_NONE;
    uint32_t m_state : 4 = STATE_STANDBY;
    uint32_t m_first_tick : 1 = 0;
    uint32_t m_is_2d : 1 = 0;
    uint32_t m_is_3d : 1 = 0;
    uint32_t m_func_x : 8 = FUNC_LINEAR;
    uint32_t m_param_x_num : 4 = 0;
    float* m_param_x = nullptr;
    float m_mapped_x = 0.0f;
};

class Timer2D : public Timer {
public:
    Timer2D(float total, int32_t func_x, int32_t func_y, int32_t repeat = REPEAT_NONE,
            int32_t rep_count = -1, const float* param_x = nullptr, const float* param_y = nullptr,
            int32_t reserved = 0);
    Timer2D(const Timer2D&) = delete;
    Timer2D& operator=(const Timer2D&) = delete;
    ~Timer2D() override;

    void ResetTimer();
    void SetFuncY(int32_t func, const float* param);
    float DoTick();
    int32_t GetFuncY() const { return m_func_y; }

protected:
    // Evaluates a further axis on the rate of an active pass; outside one it follows X.
    float MapAxis(float rate, int32_t func, float pre, const float* param) const;

public:
    uint32_t m_func_y : 8 = FUNC_LINEAR;
    uint32_t m_param_y_num : 4 = 0;
    float* m_param_y = nullptr;
    float m_mapped_y = 0.0f;
};

class Timer3D : public Timer2D {
public:
    Timer3D(float total, int32_t func_x, int32_t func_y, int32_t func_z,
            int32_t repeat = REPEAT_NONE, int32_t rep_count = -1, const float* param_x = nullptr,
            const float* param_y = nullptr, const float* param_z = nullptr, int32_t reserved = 0);
    ~Timer3D() override;

    void ResetTimer();
    void SetFuncZ(int32_t func, const float* param);
    float DoTick();
    int32_t GetFuncZ() const { return m_func_z; }

public:
    uint32_t m_func_z : 8 = FUNC_LINEAR;
    uint32_t m_param_z_num : 4 = 0;
    float* m_param_z = nullptr;
    float m_mapped_z = 0.0f;
};

}  // namespace quv
