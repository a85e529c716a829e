// Buttons and sticks: one controller sample a frame turned into masks, axes and repeats.
#include "Input/Input.h"

#include <algorithm>
#include <cmath>

#include <kiv/ctrl.h>

#include "Kernel/AppKernel.h"

// Compares each controller sample with the one before to get the button masks, and turns the stick
// bytes into axes with a round dead zone. Auto-repeat is split in two: HasPulsed moves a button
// through states 0, 1 and 2, while Update advances the timers of those not in state 0. Update
// therefore has to run once a frame, before the queries. When no sample arrives, masks and axes
// keep their values, taps are cleared and the timers still run.
const uint32_t Input::kIds[kNumIds] = {KIV_CTRL_SELECT,
                                       KIV_CTRL_START,
                                       KIV_CTRL_UP,
                                       KIV_CTRL_RIGHT,
                                       KIV_CTRL_DOWN,
                                       KIV_CTRL_LEFT,
                                       KIV_CTRL_L,
                                       KIV_CTRL_R,
                                       KIV_CTRL_TRIANGLE,
                                       KIV_CTRL_CIRCLE,
                                       KIV_CTRL_CROSS,
                                       KIV_CTRL_SQUARE,
                                       0x10000,
                                       0x20000,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0};

namespace {
// Seconds: the first repeat comes 0.4 after the press, later ones 0.2 apart.
constexpr float kFirstRepeatDelay = 0.4f;
constexpr float kRepeatInterval = 0.2f;
constexpr float kDeadZone = 0.2f;
constexpr float kSquareToCircle = 0.164213f;
constexpr float kQuarterPi = 0.78539816f;
constexpr float kHalfPi = 1.57079633f;

// Byte 0 gives -1 and 255 gives 1. No byte gives exactly 0 (128 gives about 0.004), which the dead
// zone absorbs.
float AxisFromByte(uint8_t b) {
    return std::clamp(float(b) * 2.0f / 255.0f - 1.0f, -1.0f, 1.0f);
}

// ApplyDeadZone passes an amount no larger than |v|, so the sign does not flip.
float TowardZero(float v, float amount) {
    return v >= 0.0f ? v - amount : v + amount;
}
}  // namespace

Input::Input() {
    for (int32_t i = 0; i < kNumIds; ++i) m_repeat[i].id = i;
}

bool Input::Initialise() {
    kivCtrlSetSamplingMode(KIV_CTRL_MODE_ANALOG);
    return true;
}

void Input::Update() {
    const AppKernel* kernel = AppKernel::ms_pSingleton;
    // Milliseconds to seconds. Without a kernel the step is 0 and the repeat timers stand still.
    Update(kernel ? kernel->GetFrameTime() * 0.001f : 0.0f);
}

void Input::Update(float frameSeconds) {
    KivCtrlData sample{};
    m_taps = 0;
    if (kivCtrlPeekBufferPositive(0, &sample, 1) > 0) {
        const uint32_t now = sample.Buttons;
        // The last frame's presses as it left them: a consumed one is no tap.
        const uint32_t pressedBefore = m_pressed;
        m_buttons = now;
        // With 0110 before and 0011 now, changed is 0101, held 0010, released 0100 and pressed
        // 0001.
        m_changed = now ^ m_previous;
        m_held = now & m_previous;
        m_released = m_previous & m_changed;
        m_pressed = now & m_changed;
        m_taps = m_released & pressedBefore;
        m_previous = now;
        const uint8_t bytes[4] = {sample.Lx, sample.Ly, sample.Rx, sample.Ry};
        for (int stick = 0; stick < 2; ++stick) {
            m_stickBytes[stick * 2] = bytes[stick * 2];
            m_stickBytes[stick * 2 + 1] = bytes[stick * 2 + 1];
            m_sticks[stick].x = AxisFromByte(bytes[stick * 2]);
            m_sticks[stick].y = AxisFromByte(bytes[stick * 2 + 1]);
        }
        for (Stick& stick : m_sticks) ApplyDeadZone(stick.x, stick.y);
    }
    // The timers restart a little past each threshold so that a pulse is given once per period.
    for (InputRepeatData& repeat : m_repeat) {
        if (repeat.state == 0) {
            repeat.elapsed = 0.0f;
            continue;
        }
        repeat.elapsed += frameSeconds;
        const float period = repeat.state == 1 ? kFirstRepeatDelay : kRepeatInterval;
        // With 0.03 s frames in state 2, the timer reaches 0.21 and HasPulsed can see it; the next
        // step, 0.24, exceeds 0.23 and restarts it.
        if (repeat.elapsed > frameSeconds + period) repeat.elapsed = 0.0f;
    }
}

void Input::ApplyDeadZone(float& x, float& y) {
    const float m2 = x * x + y * y;
    // Also keeps the division by m below away from zero.
    if (m2 <= 0.000001f) {
        x = y = 0.0f;
        return;
    }
    const float m = std::sqrt(m2);
    float a = std::acos(std::min(std::fabs(y) / m, 1.0f));
    // Folds the angle from the y axis into the angle to the nearest axis, 0 to a quarter pi.
    if (a > kQuarterPi) a = std::fabs(kHalfPi - a);
    // The pull is zero on an axis and strongest on a diagonal: the corner (1, 1) loses about 0.232
    // per axis, so its radius drops from 1.414 to about 1.086.
    const float k = (a / kQuarterPi) * kSquareToCircle;
    const float cx = TowardZero(x, k * m);
    const float cy = TowardZero(y, k * m);
    const float r2 = cx * cx + cy * cy;
    if (r2 < kDeadZone * kDeadZone || r2 < 0.000001f) {
        x = y = 0.0f;
        return;
    }
    // The magnitude runs from 0 at the dead zone's edge to 1 at radius 1, unlimited beyond.
    const float s = (1.0f - kDeadZone / std::sqrt(r2)) / (1.0f - kDeadZone);
    x = s * cx;
    y = s * cy;
}

bool Input::HasPulsed(int32_t id, bool* firstPulse) {
    if (firstPulse) *firstPulse = false;
    if (id < 0 || id >= kNumIds || !IsHeld(id)) {
        if (id < 0 || id >= kNumIds) return false;
        m_repeat[id].state = 0;
        // A tap gives the first pulse a press held into its second frame would have given.
        const uint32_t mask = GetButtonId(id);
        if (!(m_taps & mask)) return false;
        // Taken by the first caller to ask, so one tap gives one pulse.
        m_taps &= ~mask;
        if (firstPulse) *firstPulse = true;
        return true;
    }
    InputRepeatData& repeat = m_repeat[id];
    bool pulsed = false;
    if (repeat.state == 0) {
        repeat.state = 1;
        if (firstPulse) *firstPulse = true;
        pulsed = true;
    }
    if (repeat.state == 1) {
        if (repeat.elapsed >= kFirstRepeatDelay) {
            repeat.state = 2;
            pulsed = true;
        }
    } else if (repeat.elapsed >= kRepeatInterval) {
        // A repeat is not used up by asking: further calls in the same frame also return true
        // until Update moves the timer on.
        pulsed = true;
    }
    return pulsed;
}

// m_buttons and m_previous stay as sampled, so a button still down next frame counts as held again
// and not as newly pressed.
void Input::Consume(int32_t id) {
    const uint32_t mask = ~GetButtonId(id);
    m_changed &= mask;
    m_held &= mask;
    m_released &= mask;
    m_pressed &= mask;
    m_taps &= mask;
}

// An id that GetStickId maps below zero reads as a centred stick.
float Input::GetAxisX(int32_t stickId) const {
    const int32_t stick = GetStickId(stickId);
    return stick < 0 ? 0.0f : m_sticks[stick].x;
}

float Input::GetAxisY(int32_t stickId) const {
    const int32_t stick = GetStickId(stickId);
    return stick < 0 ? 0.0f : m_sticks[stick].y;
}
