// The UI input listeners: pad samples become key events with press, release, abort and timed
// repeat; each touch slot of one panel becomes press, move, release and abort events; both run
// the gesture listeners that widgets attach per port or slot.
#pragma once

#include <cstdint>

#include "misc/inputdevice/gesture_listener.h"

namespace quv::ui {

class Environment;
class Widget;

class UIInputGestureListener : public inputdevice::InputGestureListener {
public:
    explicit UIInputGestureListener(Environment* env) : m_env(env) {}
    void Init() override;

    Environment* GetEnvironment() const { return m_env; }
    Widget* GetBindedWidget(uint32_t slot) const {
        return slot < 8 ? m_binded_widget[slot] : nullptr;
    }
    void SetBindedWidget(uint32_t slot, Widget* w) {
        if (slot < 8) m_binded_widget[slot] = w;
    }

protected:
    Environment* m_env;
    Widget* m_binded_widget[8] = {};
};

class UIPadListener : public UIInputGestureListener {
public:
    enum : int32_t { REPEAT_BEGIN_MS = 300, REPEAT_INTERVAL_MS = 80 };

    explicit UIPadListener(Environment* env);
    void OnUpdate(const inputdevice::Data* data) override;
    int32_t SetInputMask(uint32_t port, uint32_t mask) override;
    // A dispatch key event with the port in bits 20-23 and the repeat flag in bit 24.
    int32_t PostPadEvent(int type, int port, int pad_bit, int repeat);
    // The key event code of a pad bit; 0 for buttons that make no key events.
    static uint32_t map_keycode(uint32_t pad_bit);

    // The one key each port's listener follows (the pad gestures read these).
    static inputdevice::pad::Data s_curr_data[8];
    static inputdevice::pad::Data s_prev_data[8];

private:
    void PostKey(uint32_t type, uint32_t pad_bit);

    float m_repeat_begin = REPEAT_BEGIN_MS;
    float m_repeat_repeat = REPEAT_INTERVAL_MS;
    uint32_t m_pad_press = 0;
};

class UITouchListener : public UIInputGestureListener {
public:
    UITouchListener(Environment* env, uint32_t port)
        : UIInputGestureListener(env), m_touch_port(port) {}
    void Init() override;
    void OnUpdate(const inputdevice::Data* data) override;
    int32_t SetInputMask(uint32_t slot, uint32_t mask) override;

    uint32_t GetTouchPort() const { return m_touch_port; }
    const inputdevice::touchscreen::Data* GetCurrData() const { return m_curr_data; }
    const inputdevice::touchscreen::Data* GetPrevData() const { return m_prev_data; }

protected:
    uint32_t m_on_press = 0;
    int32_t m_dev_w = 0, m_dev_h = 0;
    float m_scale_w = 1.0f, m_scale_h = 1.0f;
    uint32_t m_touch_port;
    const inputdevice::touchscreen::Data* m_curr_data = nullptr;
    const inputdevice::touchscreen::Data* m_prev_data = nullptr;
};

class UITouchRearListener : public UITouchListener {
public:
    explicit UITouchRearListener(Environment* env) : UITouchListener(env, 1) {}
};

// No analog or motion events come from these.
class UIMotionListener : public UIInputGestureListener {
public:
    using UIInputGestureListener::UIInputGestureListener;
};

class UIAnalogListener : public UIInputGestureListener {
public:
    using UIInputGestureListener::UIInputGestureListener;
};

}  // namespace quv::ui
