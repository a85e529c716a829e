// A button that also holds a checked state, shown by a two-way walk along a vertical frame
// strip on its one plane; its decide callback is followed by a hook the check box and radio
// button fill.
#pragma once

#include "widget/w_button_base.h"
#include "widget/w_button_style.h"

namespace quv::ui {

class StateButtonBase : public ButtonBase {
public:
    enum : int32_t {
        CB_STBTN_BEGIN = 0x1000000A,
        CB_STBTN_VALUE_CHANGED = 0x1000000B,
        CB_STBTN_END = 0x1000000C,
    };
    enum : int32_t { OBJ_IMAGE = 0, OBJ_STBTN_END = 1 };
    static constexpr float kDefaultFrameTime = 16.666666f;

    StateButtonBase(Widget* parent, CreateParam* param);
    ~StateButtonBase() override = default;

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || ButtonBase::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }

    // Every part in list order, untinted: a state button shows its state only by its frame.
    void OnDraw(graph::DrawInfo& info) override;
    // Raises `code` with zero values; a decide then runs the decide hook.
    int32_t DoButtonEvent(int32_t code) override;

    void Check() { SetCheck(true, -0.1f); }
    void Uncheck() { SetCheck(false, -0.1f); }
    // A change raises CB_STBTN_VALUE_CHANGED (new state, old state) before it is stored.
    // A negative time plays the whole strip at the frame time, 0 shows the end frame at once.
    virtual void SetCheck(bool onoff, float time);
    bool IsChecked() const { return m_is_checked; }

    // At least 2; shows the end frame of the current state at once.
    void SetFrameNum(int32_t frame_num);
    int32_t GetFrameNum() const { return m_frame_num; }
    void SetFrameTime(float frame_time) { m_frame_time = frame_time > 0 ? frame_time : 0.0f; }
    float GetFrameTime() const { return m_frame_time; }
    void DoTexAnim(bool onoff, float time) {
        PlayFrameStrip(*this, OBJ_IMAGE, m_frame_num, onoff, time);
    }

    bool m_is_checked = false;
    int32_t m_frame_num = 2;
    float m_frame_time = kDefaultFrameTime;

protected:
    static const char* const m_widget_type;
    virtual void OnButtonDecide() {}
    int32_t SendEvent(int32_t type, int32_t d0, int32_t d1, int32_t d2, int32_t d3);
};

}  // namespace quv::ui
