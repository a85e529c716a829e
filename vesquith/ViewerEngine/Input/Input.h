// The engine's buttons and two analogue sticks: edge masks, corrected axes and key repeat.
#pragma once

#include <cstdint>

#include "Fp/FwSingleton.h"

class Input : public FwSingleton<Input> {
public:
    // 0 to 13 buttons, 14 to 18 no button, 19 and 20 the left and right stick; 22 no input.
    enum InputId : int32_t { kNumIds = 21, kStickLeft = 19, kStickRight = 20, kNone = 22 };
    static const uint32_t kIds[kNumIds];

    struct InputRepeatData {
        int32_t id = kNone;
        float elapsed = 0.0f;  // seconds
        int32_t state = 0;     // 0 idle, 1 first pulse given, 2 repeating
    };

    Input();
    virtual ~Input() = default;

    virtual bool Initialise();
    virtual void Terminate() {}
    // Reads one controller sample and advances the repeat timers by the kernel's frame time.
    virtual void Update();
    virtual bool HasPulsed(int32_t id, bool* firstPulse = nullptr);
    virtual bool IsPressed(int32_t id) const { return (m_pressed & GetButtonId(id)) != 0; }
    virtual bool IsHeld(int32_t id) const { return (m_held & GetButtonId(id)) != 0; }
    virtual bool IsReleased(int32_t id) const { return (m_released & GetButtonId(id)) != 0; }
    virtual bool IsChanged(int32_t id) const { return (m_changed & GetButtonId(id)) != 0; }
    virtual void Consume(int32_t id);
    virtual float GetAxisX(int32_t stickId) const;
    virtual float GetAxisY(int32_t stickId) const;
    virtual float GetStickX() const { return GetAxisX(kStickLeft); }
    virtual float GetStickY() const { return GetAxisY(kStickLeft); }

    // The same as Update with an explicit frame time in seconds.
    void Update(float frameSeconds);

    // The id's button mask; ids outside 0 to 20 (22 among them) have none.
    static uint32_t GetButtonId(int32_t id) { return id >= 0 && id < kNumIds ? kIds[id] : 0; }
    static bool CheckButton(uint32_t mask, int32_t id) { return (mask & GetButtonId(id)) != 0; }
    // The stick index of ids 19 and 20 (0, 1), -1 for any other.
    static int32_t GetStickId(int32_t id) {
        return id == kStickLeft || id == kStickRight ? id - kStickLeft : -1;
    }
    // Square-to-circle correction and circular dead zone of one stick, in place.
    static void ApplyDeadZone(float& x, float& y);

private:
    struct Stick {
        float x = 0.0f;
        float y = 0.0f;
    };

    uint32_t m_buttons = 0;
    uint8_t m_stickBytes[4] = {};
    InputRepeatData m_repeat[kNumIds];
    uint32_t m_previous = 0;
    uint32_t m_changed = 0;
    uint32_t m_held = 0;
    uint32_t m_pressed = 0;
    uint32_t m_released = 0;
    // Buttons down in the last sample only, released in this one: a tap shorter than a frame,
    // which is never seen held and so gets its first pulse now (once).
    uint32_t m_taps = 0;
    Stick m_sticks[2];
};
