// The text box's parameter set "text_box_base" (maximum length, password, edit and
// auto-transition modes, keyboard parameters, the scroll bars by identifier) and the
// "text_box" factory record.
#pragma once

#include <cstdint>

#include "toplevel/factory_records.h"
#include "toplevel/idparam.h"
#include "widget/w_text_param.h"

namespace quv::ui {

class TextBoxParam : public TextParam {
public:
    TextBoxParam() = default;
    const char* GetParamName() const override { return m_param_name; }
    ~TextBoxParam() override = default;
    // The text widget's steps, then what differs from the box; the keyboard parameters
    // replace the box's whole (a filter set by code is dropped); a bar identifier that names
    // no descendant scroll bar attaches nothing.
    int32_t Set() override;
    // Reads the box back; the bar identifiers stay as they are.
    int32_t Get() override;
    int32_t Create(int mode) override;

    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    int32_t m_maxLen = 0;
    bool m_passwordMode = false;
    bool m_editMode = false;
    bool m_editAutoTransitMode = false;
    int32_t m_imeSupportedLanguages = 0;
    int32_t m_imeLanguagesForced = 0;
    int32_t m_imeType = 0;
    int32_t m_imeOption = 0;
    IDParam m_hScrollBarIdParam;
    IDParam m_vScrollBarIdParam;
};

Widget* FactoryTextBox(Widget* parent);
WidgetParam* FactoryTextBoxParam();
WidgetLayoutParam* FactoryTextBoxLayout();
WidgetStyleParam* FactoryTextBoxStyle();
WidgetHandlerParam* FactoryTextBoxHandler();

extern FactoryFuncTable g_factoryTextBox;

}  // namespace quv::ui
