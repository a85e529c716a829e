// The radio button: a decide only checks it, and every change of its state is reported to the
// nearest enclosing radio box, which keeps one button of a depth checked.
#pragma once

#include "widget/w_state_button_base.h"

namespace quv::ui {

class RadioButton : public StateButtonBase {
public:
    RadioButton(Widget* parent, CreateParam* param) : StateButtonBase(parent, param) {}

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || StateButtonBase::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }

    void SetCheck(bool onoff, float time) override;

protected:
    static const char* const m_widget_type;
    void OnButtonDecide() override { SetCheck(true, -0.1f); }
};

Widget* FactoryRadioButton(Widget* parent);

}  // namespace quv::ui
