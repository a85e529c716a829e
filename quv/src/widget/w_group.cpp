// The group widget's type name.
#include "widget/w_group.h"

namespace quv::ui {

const char* const Group::m_widget_type = "group";

}  // namespace quv::ui
