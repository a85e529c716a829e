// The list view's parameter sets ("list_view_base", "style_list_view": those of the scroll view
// base under the list view's names) and its factory record.
#pragma once

#include "toplevel/factory_records.h"
#include "widget/w_scroll_view_base_param.h"

namespace quv::ui {

class ListViewParam : public ScrollViewBaseParam {
public:
    const char* GetParamName() const override { return m_param_name; }
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];
};

class ListViewStyleParam : public ScrollViewBaseStyleParam {
public:
    const char* GetParamName() const override { return m_param_name; }
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];
};

extern FactoryFuncTable g_factoryListView;

}  // namespace quv::ui
