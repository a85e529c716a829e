// A passive scroll indicator: a base plate along the widget and a slider whose length shows
// the visible share of a content and whose place shows the visible part's offset, vertical
// or horizontal, with an optional minimum slider length.
#pragma once

#include "widget/w_parts_widget.h"

namespace quv::ui {

class ScrollBar : public PartsWidget {
public:
    enum : int32_t { OBJ_BASE = 0, OBJ_SLIDER = 1, OBJ_SCROLLBAR_END = 2 };
    enum ScrollType : int32_t { SCROLL_TYPE_VERTICAL = 0, SCROLL_TYPE_HORIZONTAL = 1 };
    enum : int32_t { PARTS_BASE = 0, PARTS_SLIDER = 1, PARTS_SCROLLBAR_END = 2 };
    static constexpr int32_t kInvalidArg = int32_t(0x80AF008E);

    ScrollBar(Widget* parent, CreateParam* param);

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || Widget::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }
    void UpdateSize() override;

    virtual int32_t SetScrollType(ScrollType type);
    virtual int32_t SetSliderSize(const math::v4& size);
    virtual int32_t SetSliderMinSize(float size);
    virtual int32_t SetMaxValue(float max);
    virtual int32_t SetMaxValue(int32_t max) { return SetMaxValue(static_cast<float>(max)); }
    virtual int32_t SetVisibleAmount(float visible);
    virtual int32_t SetVisibleAmount(int32_t visible) {
        return SetVisibleAmount(static_cast<float>(visible));
    }
    // Clamped into 0 .. maximum - visible amount; NaN counts as 0.
    virtual int32_t SetValue(float value, bool bWithAnim);
    virtual int32_t SetValue(int32_t value, bool bWithAnim) {
        return SetValue(static_cast<float>(value), bWithAnim);
    }
    virtual float GetValue() const { return m_value; }
    virtual int32_t SetSliderAnim(float animTime, int32_t animFunc);

    ScrollType GetScrollType() const { return m_type; }
    float GetMaxValue() const { return m_max; }
    float GetVisibleAmount() const { return m_visible; }
    const math::v4& GetSliderSize() const { return m_sliderSize; }
    float GetSliderMinSize() const { return m_fMinSize; }
    void GetSliderAnim(float* animTime, int32_t* animFunc) const {
        *animTime = m_animTime;
        *animFunc = m_animFunc;
    }

protected:
    Widget* GetPartsWidget(int32_t obj, int32_t* pChildObj) override;
    virtual void UpdateSlider(bool bWithAnim);
    void AdjustParameter(bool bWithAnim);
    // Enlarges the range so that a minimum-length slider still ends at the far end.
    void AdjustSliderSize();

    static const char* const m_widget_type;

    ScrollType m_type = SCROLL_TYPE_VERTICAL;
    math::v4 m_sliderSize{0, 0, 0, 0};
    float m_fMinSize = 0.0f;
    float m_max = 100.0f;
    float m_visible = 100.0f;
    float m_value = 0.0f;
    float m_animTime = 150.0f;
    int32_t m_animFunc = 0;
    float m_maxAdjust = 100.0f;
    float m_normVisible = 1.0f;
    float m_normValue = 0.0f;
    float m_normBase = 0.0f;
};

Widget* FactoryScrollBar(Widget* parent);

}  // namespace quv::ui
