// The progress bar's widget set ("progressbar_base": bar mode, label widget, label mode,
// place and margin, signal animation, fore and back bar textures) and its factory record.
#pragma once

#include <cstdint>

#include "toplevel/factory_records.h"
#include "toplevel/idparam.h"
#include "versatileparam/widget_param.h"

namespace quv::ui {

class ProgressBarParam : public WidgetParam {
public:
    ProgressBarParam();
    const char* GetParamName() const override { return m_param_name; }
    int32_t Create(int mode) override;
    // The widget set; then, on a progress bar only, its modes, label and signal.
    int32_t Set() override;
    int32_t Get() override;
    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    int32_t m_barMode = 0;
    int32_t m_labelMode = 0;
    int32_t m_labelPosMode = 0;
    float m_labelMargin = 5.0f;
    bool m_bSignalAnim = false;
    IDParam m_labelWidget;
};

extern FactoryFuncTable g_factoryProgressBar;

}  // namespace quv::ui
