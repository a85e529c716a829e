// The radio button and its report to the enclosing radio box.
#include "widget/w_radio_button.h"

#include <new>

#include "widget/w_radio_box.h"

namespace quv::ui {

const char* const RadioButton::m_widget_type = "radio_button";

void RadioButton::SetCheck(bool onoff, float time) {
    const bool was = m_is_checked;
    StateButtonBase::SetCheck(onoff, time);
    if (was == m_is_checked) return;
    for (Widget* w = m_parent; w; w = w->m_parent) {
        if (w->IsInherit(RadioBox::TypeName())) {
            static_cast<RadioBox*>(w)->OnValueChanged(this);
            return;
        }
    }
}

Widget* FactoryRadioButton(Widget* parent) {
    return new (std::nothrow) RadioButton(parent, nullptr);
}

}  // namespace quv::ui
