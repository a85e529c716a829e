// The two-axis scroll bar: a base plate and a slider whose width and height show the visible
// share of a content on each axis; the slider is dragged freely over the base, a press on the
// base hands the finger to it, and every drag reports the new value.
#pragma once

#include "widget/w_parts_widget.h"

namespace quv::ui {

class ScrollBar2d : public PartsWidget {
public:
    enum : int32_t { OBJ_BASE = 0, OBJ_SLIDER = 1, OBJ_SCROLLBAR2D_END = 2 };
    enum : int32_t {
        CB_SCROLLBAR2D_CHANGED = 0x10000000,
        CB_SCROLLBAR2D_DRAG_BEGIN = 0x10000001,
        CB_SCROLLBAR2D_DRAG_END = 0x10000002,
        CB_SCROLLBAR2D_END = 0x10000003,
    };
    enum : int32_t { PARTS_BASE = 0, PARTS_SLIDER = 1, PARTS_SCROLLBAR2D_END = 2 };
    static constexpr int32_t kInvalidArg = int32_t(0x80AF008E);

    ScrollBar2d(Widget* parent, CreateParam* param);

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || Widget::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }
    void UpdateSize() override;

    virtual int32_t SetMaxValue(const math::v2& max);
    virtual int32_t SetVisibleAmount(const math::v2& visible);
    // Clamped per axis into 0 .. maximum - visible amount; NaN counts as 0.
    virtual int32_t SetValue(const math::v2& value, bool bWithAnim);
    const math::v2& GetValue() const { return m_value; }
    virtual int32_t SetSliderAnim(float animTime, int32_t animFunc);
    void GetSliderAnim(float* animTime, int32_t* animFunc) const {
        *animTime = m_animTime;
        *animFunc = m_animFunc;
    }

protected:
    Widget* GetPartsWidget(int32_t obj, int32_t* pChildObj) override;
    virtual void UpdateSlider(bool bWithAnim);
    void OnTouch(Event* e) override;
    void OnDragBeginSlider(Event* e) override;
    void OnDragMoveSlider(Event* e) override;
    void OnDragEndSlider(Event* e, bool bAbort) override;
    virtual void OnDragSlider();
    void AdjustParameter(bool bWithAnim);

    static const char* const m_widget_type;

    math::v2 m_max{100, 100};
    math::v2 m_visible{100, 100};
    math::v2 m_value{0, 0};
    float m_animTime = 150.0f;
    int32_t m_animFunc = 0;
    math::v2 m_normVisible{1, 1};
    math::v2 m_normValue{0, 0};
    math::v2 m_normBase{0, 0};
    int32_t m_hitId = -1;
};

Widget* FactoryScrollBar2d(Widget* parent);

}  // namespace quv::ui
