// The direct bar's parameter sets ("directbar_base": the "label" row of the label part, read
// back as the line-feed text; "style_directbar": background and label sets) and its record.
#pragma once

#include <cstdint>

#include "common/string_types.h"
#include "toplevel/factory_records.h"
#include "versatileparam/planeobj_param.h"
#include "versatileparam/textobj_param.h"
#include "versatileparam/widget_param.h"
#include "versatileparam/widget_style_param.h"

namespace quv::ui {

class DirectBarParam : public WidgetParam {
public:
    DirectBarParam();
    const char* GetParamName() const override { return m_param_name; }
    int32_t Get() override;
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    wstring m_label;
};

class DirectBarStyleParam : public WidgetStyleParam {
public:
    DirectBarStyleParam();
    const char* GetParamName() const override { return m_param_name; }
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    graph::PlaneObjParam m_bg_obj;
    graph::TextObjParam m_label_obj;
};

extern FactoryFuncTable g_factoryDirectBar;

}  // namespace quv::ui
