// The group widget's type name and creator.
#include "widget/w_group.h"

#include <new>

namespace quv::ui {

const char* const Group::m_widget_type = "group";

Widget* FactoryGroup(Widget* parent) {
    return new (std::nothrow) Group(parent, nullptr);
}

}  // namespace quv::ui
