// An invisible container that keeps the radio buttons at one depth below it mutually
// exclusive and glides an optional highlight widget, the slider, onto the checked one.
#pragma once

#include "widget/core/widget.h"

namespace quv::ui {

class RadioButton;

class RadioBox : public Widget {
public:
    // The slider's fades and glides.
    static constexpr float kSliderMsec = 100.0f;

    RadioBox(Widget* parent, CreateParam* param);
    // Detaches from the tracked button, also when the box is deleted without DestroyWidget.
    ~RadioBox() override;

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || Widget::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }

    void DestroyWidget() override;
    // The slider follows the checked button's size and position.
    void Update() override;
    // Hides `widget` (meta alpha 0) until a button is checked; null changes nothing.
    virtual void SetSlider(Widget* widget);
    Widget* GetSlider() const { return m_slider; }
    RadioButton* GetChecked() const { return m_checked; }

    // Called by a radio button below the box whose checked state changed.
    virtual void OnValueChanged(RadioButton* radio_button);

    static void CBDestroyChecked(Widget* widget, void* data);

    Widget* m_slider = nullptr;
    RadioButton* m_checked = nullptr;

protected:
    static const char* const m_widget_type;
    virtual void OnDestroyChecked(Widget* widget);
    int32_t SendEvent(int32_t type, int32_t d0, int32_t d1, int32_t d2, int32_t d3);

private:
    void ReleaseChecked();
    // The checked button's world position seen through the slider's world frame.
    math::v4 SliderTarget();
};

Widget* FactoryRadioBox(Widget* parent);

}  // namespace quv::ui
