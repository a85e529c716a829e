// The handler part of a widget's description: the names of its event handler functions and of
// its layout function, resolved through the plugin's handler tables and installed on the widget.
#pragma once

#include <cstdint>
#include <list>

#include "versatileparam/versatile_param.h"
#include "widget/core/event_listener.h"

namespace quv::ui {

class Widget;

// An event a handler set names a function for: the attribute and the widget callback type.
struct EventInfo {
    const char* m_name;
    int32_t m_type;
};

class WidgetHandlerParam : public VersatileParam {
public:
    struct HandlerInfo : EventInfo {
        const char* m_funcname;
    };

    WidgetHandlerParam();
    const char* GetParamName() const override { return m_param_name; }
    ~WidgetHandlerParam() override;
    // Installs the layout function and one listener per named handler; every call adds new
    // listeners.
    int32_t Set() override;
    int32_t Get() override;
    int32_t Create(int mode) override;

    int32_t Init();
    int32_t AttachWidget(Widget* widget);
    HandlerCB GetHandler(const char* name) const;
    // Adds a listener of `type` calling the plugin's function `funcname` (none when the plugin
    // lacks it); -1 for a null name or without a widget or plugin.
    int32_t SetHandler(int32_t type, const char* funcname);
    static void delete_cb(Widget* widget, void* data);

    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    Widget* m_widget;
    const char* m_layouter;
    std::list<HandlerInfo> m_handlerList;
};

}  // namespace quv::ui
