// The scroll view's parameter sets ("scroll_view_base" with "auto_snap", "style_scroll_view")
// and its factory record.
#pragma once

#include <cstdint>

#include "toplevel/factory_records.h"
#include "widget/w_scroll_view_base_param.h"

namespace quv::ui {

class ScrollViewParam : public ScrollViewBaseParam {
public:
    const char* GetParamName() const override { return m_param_name; }
    int32_t Create(int mode) override;
    // Auto snap is on for the value 1 only.
    int32_t Set() override;
    int32_t Get() override;
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    int32_t m_auto_snap = 0;
};

class ScrollViewStyleParam : public ScrollViewBaseStyleParam {
public:
    const char* GetParamName() const override { return m_param_name; }
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];
};

extern FactoryFuncTable g_factoryScrollView;

}  // namespace quv::ui
