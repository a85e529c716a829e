// The list item's style set ("style_list_item", its background plane under "bg_obj") and its
// factory record.
#pragma once

#include "toplevel/factory_records.h"
#include "versatileparam/planeobj_param.h"
#include "versatileparam/widget_style_param.h"

namespace quv::ui {

class ListItemStyleParam : public WidgetStyleParam {
public:
    ListItemStyleParam();
    const char* GetParamName() const override { return m_param_name; }
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    graph::PlaneObjParam m_bg_obj;
};

extern FactoryFuncTable g_factoryListItem;

}  // namespace quv::ui
