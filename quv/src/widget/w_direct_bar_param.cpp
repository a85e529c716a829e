// The direct bar's parameter sets and factory record.
#include "widget/w_direct_bar_param.h"

#include <new>

#include "widget/factory.h"
#include "widget/w_button_param.h"
#include "widget/w_direct_bar.h"

namespace quv::ui {

// Connects the direct bar to the widget factory: one parameter set carries the label text, a style
// set carries the background and label objects, and a table pairs their creators with the type
// name. Both sets address parts by the bar's OBJ_ numbers.
const char DirectBarParam::m_param_name[] = "directbar_base";
const char DirectBarStyleParam::m_param_name[] = "style_directbar";

DirectBarParam::DirectBarParam() {
    AddParamRow(m_labelList, "label", DirectBar::OBJ_LABEL);
}

int32_t DirectBarParam::Get() {
    // A failed base read passes its negative code on and leaves m_label as it was.
    if (int32_t result = WidgetParam::Get(); result < 0) return result;
    m_widget->GetString(m_label, DirectBar::OBJ_LABEL);
    return 0;
}

DirectBarStyleParam::DirectBarStyleParam() {
    m_bg_obj.Init();
    m_label_obj.Init();
    AddChild(&m_bg_obj, "bg_obj", DirectBar::OBJ_BG);
    AddChild(&m_label_obj, "label_obj", DirectBar::OBJ_LABEL);
}

namespace {
WidgetParam* FactoryDirectBarParam() {
    return new (std::nothrow) DirectBarParam();
}
WidgetStyleParam* FactoryDirectBarStyle() {
    return new (std::nothrow) DirectBarStyleParam();
}
}  // namespace

// TypeName() reads a pointer set by constant initialisation, so the order in which the files'
// globals are built does not matter.
FactoryFuncTable g_factoryDirectBar = {DirectBar::TypeName(), FactoryDirectBar,
                                       FactoryDirectBarParam, FactoryWidgetLayout,
                                       FactoryDirectBarStyle, FactoryWidgetHandler};

}  // namespace quv::ui
