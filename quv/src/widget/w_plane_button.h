// The button drawn as one textured plane whose texture is a vertical strip of frames: a press
// plays the frames forward, leaving the press state plays them back; on content axes the
// button fits the plane plus its margins.
#pragma once

#include "widget/w_button_base.h"
#include "widget/w_button_style.h"

namespace quv::ui {

class PlaneButton : public ButtonBase {
public:
    enum : int32_t { OBJ_IMAGE = 0, OBJ_BTN_END = 1 };
    enum StyleType : int32_t {
        STYLE_MANUAL = 0,
        STYLE_AUTO = 1,
        MIN_STYLE_TYPE = 0,
        MAX_STYLE_TYPE = 1,
        NUM_STYLE_TYPES = 2,
    };
    // 1/60 s, the default time of one frame.
    static constexpr float kDefaultFrameTime = 16.666666f;

    PlaneButton(Widget* parent, CreateParam* param);
    ~PlaneButton() override = default;

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || ButtonBase::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }

    void UpdateAdjustSize() override { UpdateButtonSize(); }
    using ButtonBase::SetTexture;
    int32_t SetTexture(const graph::SurfacePtr& surface) override {
        return SetTexture(surface, OBJ_IMAGE, 0);
    }
    // Entering or leaving the press state plays the strip.
    ButtonState ChangeButtonState(ButtonState state) override;
    // Fill axes give the plane the widget's size at position 0; false without a plane.
    virtual bool UpdateObjsSize();
    virtual void UpdateButtonSize();

    void SetStyleType(StyleType type) {
        m_style_type = type;
        SetStyleAnimator(type);
    }
    StyleType GetStyleType() const { return m_style_type; }
    void SetStyleVars(const StyleVars& vars) { m_style_vars = vars; }
    const StyleVars& GetStyleVars() const { return m_style_vars; }
    // At least 1; shows the end frame of the current state at once.
    void SetFrameNum(int32_t frame_num);
    int32_t GetFrameNum() const { return m_frame_num; }
    // Negative times count as 0.
    void SetFrameTime(float frame_time) { m_frame_time = frame_time > 0 ? frame_time : 0.0f; }
    float GetFrameTime() const { return m_frame_time; }

    uint32_t m_old_adjust_x : 4 = 0;
    uint32_t m_old_adjust_y : 4 = 0;
    uint32_t m_old_adjust_z : 4 = 0;
    StyleType m_style_type = STYLE_AUTO;
    StyleVars m_style_vars = STYLE_VARS_INITAL_VALUE;
    bool m_is_pressed = false;
    int32_t m_frame_num = 1;
    float m_frame_time = kDefaultFrameTime;

    // The box of every plane as drawn (scale plus twice its translation), with margins.
    void GetFitGeometry(math::v4* size, math::v4* offs) const;
    math::v4 GetLayoutSize(const math::v4& fit_size, const math::v4& offs) const {
        return ContentLayoutSize(*this, fit_size, offs);
    }
    void AddMargin(math::v4* size, math::v4* offs) const {
        AddStyleMargin(m_style_vars, size, offs);
    }
    void DoTexAnim(bool onoff, float time) {
        PlayFrameStrip(*this, OBJ_IMAGE, m_frame_num, onoff, time);
    }
    virtual void SetStyleAnimator(StyleType type);

protected:
    static const char* const m_widget_type;
};

// The plane button's style animators: the automatic one fits the plane.
class StyleImageAnimator : public AdjustWatchAnimator {};

Widget* FactoryPlaneButton(Widget* parent);

}  // namespace quv::ui
