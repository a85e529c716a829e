// The check box.
#include "widget/w_check_box.h"

#include <new>

namespace quv::ui {

const char* const CheckBox::m_widget_type = "check_box";

Widget* FactoryCheckBox(Widget* parent) {
    return new (std::nothrow) CheckBox(parent, nullptr);
}

}  // namespace quv::ui
