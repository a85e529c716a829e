// The plain container widget that resources use to group children.
#pragma once

#include "widget/core/widget.h"

namespace quv::ui {

class Group : public Widget {
public:
    explicit Group(Widget* parent = nullptr, CreateParam* param = nullptr)
        : Widget(parent, param) {}

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || Widget::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }

protected:
    static const char* const m_widget_type;
};

// Creates a group under `parent`; null when it cannot be allocated.
Widget* FactoryGroup(Widget* parent);

}  // namespace quv::ui
