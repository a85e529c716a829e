// The pressable widget every button derives from: touch, enter key and tap gestures drive a
// five-state press machine and raise the button callback codes; drawing tints by state.
#pragma once

#include <cstdint>

#include "widget/core/widget.h"

namespace quv::ui {

class ButtonBase : public Widget {
public:
    enum ButtonState : uint32_t {
        ST_BTN_NORMAL = 0,
        ST_BTN_DISABLE = 1,
        ST_BTN_PRESS = 2,
        ST_BTN_PRESS_OUT = 3,
        ST_BTN_PRESS_REPEAT = 4,
    };
    enum : uint32_t { BTN_MODE_BASIC = 0, BTN_MODE_PRESSOVER = 1 };
    enum : int32_t {
        CB_BTN_BEGIN = 0x10000000,
        CB_BTN_NORMAL = 0x10000001,
        CB_BTN_DISABLE = 0x10000002,
        CB_BTN_PRESS = 0x10000003,
        CB_BTN_PRESS_OUT = 0x10000004,
        CB_BTN_PRESS_REPEAT = 0x10000005,
        CB_BTN_PRESS_REPEAT_END = 0x10000006,
        CB_BTN_LONG_PRESS = 0x10000007,
        CB_BTN_DECIDE = 0x10000008,
        CB_BTN_MULTI_TAP = 0x10000009,
        CB_BTN_END = 0x1000000A,
    };
    // The flash of a long-press repeat lasts this many drawn frames.
    static constexpr uint16_t kRepeatFlashFrames = 5;
    static constexpr uint16_t kNoId = 0xFFFF;

    ButtonBase(Widget* parent, CreateParam* param);
    ~ButtonBase() override = default;

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || Widget::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }

    int32_t HandleKeycodeEvent(Event* e) override;
    int32_t HandleTouchEvent(Event* e) override;
    int32_t HandleGestureSingleEvent(Event* e) override;
    // Preparing while the animator is dirty, a child prepares or a checked part prepares.
    uint32_t CheckState() override;
    // Parts flagged sync_size take the widget's size.
    void UpdateSize() override;
    void Update() override { Widget::Update(); }
    // Tinted by the press state; parts flagged draw_forward in a second pass.
    void OnDraw(graph::DrawInfo& info) override;
    // When the grab has ended: the gesture listeners go and the button returns to normal.
    void UpdateGrab(bool) override;
    int32_t SetTexture(const graph::SurfacePtr& surface, int32_t obj, uint32_t index) override;
    int32_t GetTexture(graph::SurfacePtr& surface, int32_t obj, uint32_t index) override;
    using Widget::GetString;
    using Widget::GetTexture;
    using Widget::SetString;
    using Widget::SetTexture;
    // -1 unless part `obj` is a text object.
    int32_t SetString(const wstring& str, int32_t obj) override;
    int32_t GetString(wstring& str, int32_t obj) override;

    // Hands `code` to the callbacks registered for it (queued on the environment).
    virtual int32_t DoButtonEvent(int32_t code);
    // The state in force afterwards: pressed states are refused unless the widget is ready.
    virtual ButtonState ChangeButtonState(ButtonState state);

    void SetButtonMode(uint32_t mode);
    void Enable();
    void Disable();
    bool IsEnable() const { return m_enable; }
    // Zero (in the low 16 bits) selects 300 ms for the first delay and 50 ms for the interval.
    void EnableRepeat(uint32_t begin_msec, uint32_t repeat_msec);
    ButtonState GetButtonState() const { return m_btn_state; }

    uint32_t m_btn_mode = BTN_MODE_BASIC;
    ButtonState m_btn_state = ST_BTN_NORMAL;
    bool m_enable : 1 = true;
    bool m_enable_lpress : 1 = false;
    bool m_enable_repeat : 1 = false;
    bool m_enable_mtap : 1 = false;
    bool m_enable_lpregion : 1 = true;
    uint16_t m_gesture_touch_id = kNoId;
    uint16_t m_gesture_pad_id = kNoId;
    uint16_t m_mtap_num = 0;
    uint16_t m_duration_msec = 0;
    uint16_t m_repeat_begin = 0;
    uint16_t m_repeat_msec = 0;
    uint16_t m_repeat_anim_count = 0;

protected:
    static const char* const m_widget_type;
    // Raises `code`, then moves to `state`: the order of every transition.
    void Transit(int32_t code, ButtonState state) {
        DoButtonEvent(code);
        ChangeButtonState(state);
    }
    // The widget's colour tinted by the press state (the repeat flash counts down here).
    math::v4 StateColor();

private:
    void PressTouch(Event* e, uint32_t slot);
    // With m_enable_lpregion off, the long-press listener of the slot takes the button's own
    // duration instead of the defaults of the mask step.
    void PushLongPressParam(uint32_t slot);
};

}  // namespace quv::ui
