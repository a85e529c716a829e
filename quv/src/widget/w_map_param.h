// The map view's parameter sets ("map_view_base": the home address; "style_map_view") and its
// factory record.
#pragma once

#include <cstdint>

#include "toplevel/factory_records.h"
#include "widget/w_scroll_view_base_param.h"

namespace quv::ui {

class MapViewParam : public ScrollViewBaseParam {
public:
    const char* GetParamName() const override { return m_param_name; }
    int32_t Create(int mode) override;
    // Shows the home address once the base parameters are applied.
    int32_t Set() override;
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    const char* m_urlParam = nullptr;
};

class MapViewStyleParam : public ScrollViewBaseStyleParam {
public:
    const char* GetParamName() const override { return m_param_name; }
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];
};

extern FactoryFuncTable g_factoryMapView;

}  // namespace quv::ui
