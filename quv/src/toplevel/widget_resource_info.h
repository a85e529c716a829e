// The first user data of every widget a plugin builds: its plugin, widget parameters, resource
// element, layouts and style.
#pragma once

#include <vector>

#include "resource/cxml/library/cxml_element.h"
#include "toplevel/idparam.h"
#include "versatileparam/versatile_param.h"
#include "widget/core/widget.h"

namespace quv {

class Plugin;

class WidgetResourceInfo : public ui::Widget::UserData {
public:
    struct LayoutData {
        IDParam m_id;
        cxml::Element m_node;
        VersatileParam* m_param = nullptr;
    };

    WidgetResourceInfo(Plugin* plugin, const IDParam& style_id)
        : m_plugin(plugin), m_style_id(style_id) {}
    ~WidgetResourceInfo() override;

    // The info a plugin attached to `widget`, or null.
    static WidgetResourceInfo* Of(const ui::Widget* widget);

    Plugin* m_plugin;
    // The widget's parameter set (owned), or null.
    VersatileParam* m_wparam = nullptr;
    cxml::Element m_node;
    std::vector<LayoutData> m_list_layout;
    IDParam m_style_id;
};

}  // namespace quv
