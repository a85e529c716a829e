// The sliding drawer's four parameter sets, which add no key of their own (a drawer reads none
// of the scroll views' keys), and its factory record.
#pragma once

#include <cstdint>

#include "toplevel/factory_records.h"
#include "versatileparam/widget_handler_param.h"
#include "versatileparam/widget_layout_param.h"
#include "widget/w_scroll_view_base_param.h"

namespace quv::ui {

class SlidingDrawerParam : public ScrollViewBaseParam {
public:
    const char* GetParamName() const override { return m_param_name; }
    // Only the generic widget steps.
    int32_t Create(int mode) override;
    int32_t Set() override;
    int32_t Get() override;
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];
};

class SlidingDrawerStyleParam : public ScrollViewBaseStyleParam {
public:
    const char* GetParamName() const override { return m_param_name; }
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];
};

class SlidingDrawerLayoutParam : public WidgetLayoutParam {
public:
    const char* GetParamName() const override { return m_param_name; }
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];
};

class SlidingDrawerHandlerParam : public WidgetHandlerParam {
public:
    const char* GetParamName() const override { return m_param_name; }
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];
};

extern FactoryFuncTable g_factorySlidingDrawer;

}  // namespace quv::ui
