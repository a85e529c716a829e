// The check box: every decide toggles its checked state.
#pragma once

#include "widget/w_state_button_base.h"

namespace quv::ui {

// Passes the inverse of the current checked flag to SetCheck on every decide; its own type name is
// matched by address, so IsInherit needs the pointer from TypeName() rather than a string with
// equal text.
class CheckBox : public StateButtonBase {
public:
    CheckBox(Widget* parent, CreateParam* param) : StateButtonBase(parent, param) {}

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || StateButtonBase::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }

protected:
    static const char* const m_widget_type;
    void OnButtonDecide() override { SetCheck(!m_is_checked, -0.1f); }
};

Widget* FactoryCheckBox(Widget* parent);

}  // namespace quv::ui
