// The web view's parameter sets ("web_view_base": the home address and the companion widgets
// by id; "style_web_view") and its factory record.
#pragma once

#include <cstdint>

#include "toplevel/factory_records.h"
#include "toplevel/idparam.h"
#include "widget/w_scroll_view_base_param.h"

namespace quv::ui {

class WebViewParam : public ScrollViewBaseParam {
public:
    const char* GetParamName() const override { return m_param_name; }
    int32_t Create(int mode) override;
    // Registers the companions found below the page's top widget, then loads the home address.
    int32_t Set() override;
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    const char* m_urlParam = nullptr;
    IDParam m_titleTextIdParam;
    IDParam m_urlTextIdParam;
    IDParam m_backBtnIdParam;
    IDParam m_forwardBtnIdParam;
    IDParam m_reloadBtnIdParam;
    IDParam m_actionBtnIdParam;
    IDParam m_progressBarIdParam;
};

class WebViewStyleParam : public ScrollViewBaseStyleParam {
public:
    const char* GetParamName() const override { return m_param_name; }
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];
};

extern FactoryFuncTable g_factoryWebView;

}  // namespace quv::ui
