// The mochi cursor's widget set ("mochi_cursor_base": the head, body and tail widgets by
// reference, "w_head", "w_body", "w_tail") and its factory record.
#pragma once

#include "toplevel/factory_records.h"
#include "toplevel/idparam.h"
#include "versatileparam/widget_param.h"

namespace quv::ui {

class MochiCursorParam : public WidgetParam {
public:
    static const char* const s_parts_names[3];
    const char* GetParamName() const override { return m_param_name; }
    int32_t Create(int mode) override;
    // The widget set; then, on a mochi cursor only, each named part found below it.
    int32_t Set() override;
    int32_t Get() override;
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    IDParam m_parts[3];
};

extern FactoryFuncTable g_factoryMochiCursor;

}  // namespace quv::ui
