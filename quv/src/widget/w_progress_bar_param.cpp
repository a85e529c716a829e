// The progress bar's widget set and factory record.
#include "widget/w_progress_bar_param.h"

#include <new>

#include "versatileparam/resource_param.h"
#include "versatileparam/visual_param.h"
#include "widget/factory.h"
#include "widget/w_button_param.h"
#include "widget/w_progress_bar.h"
#include "widget/w_progress_bar_style_param.h"

namespace quv::ui {

// Carries a progress bar's modes, label margin, label reference and signal switch between
// parameter sets and the live widget. Create registers the members under their names, Set pushes
// them into the bar through its setters, and Get reads them back through its getters. Each of the
// three runs the base version first and stops at a negative result. The record at the end ties the
// bar's type name to the functions that create the widget and its parameter objects.
const char ProgressBarParam::m_param_name[] = "progressbar_base";

ProgressBarParam::ProgressBarParam() {
    // The rows address the bars by OBJ_ number, not by PARTS_ index.
    AddParamRow(m_textureList, "texture_bar_fore", ProgressBar::OBJ_BAR_FORE);
    AddParamRow(m_textureList, "texture_bar_back", ProgressBar::OBJ_BAR_BACK);
}

int32_t ProgressBarParam::Create(int mode) {
    if (int32_t result = WidgetParam::Create(mode); result < 0) return result;
    // Either set may be absent; its entries are then skipped and the call still succeeds.
    if (m_serial != nullptr) {
        m_serial->AddParam("bar_mode", &m_barMode, ResourceParam::SEMANTIC_INT);
        m_serial->AddParam("w_label", &m_labelWidget, ResourceParam::SEMANTIC_WIDGETREF);
        m_serial->AddParam("label_mode", &m_labelMode, ResourceParam::SEMANTIC_INT);
        m_serial->AddParam("label_pos_mode", &m_labelPosMode, ResourceParam::SEMANTIC_INT);
        m_serial->AddParam("label_margin", &m_labelMargin, ResourceParam::SEMANTIC_FLOAT);
        m_serial->AddParam("signal_anim", &m_bSignalAnim, ResourceParam::SEMANTIC_BOOL);
    }
    if (m_visual != nullptr) {
        // The limits of the three modes are the first and last values of their enums, so a new
        // mode also needs its upper limit raised here.
        m_visual->AddParam("bar_mode", &m_barMode, 0, 1, 0);
        m_visual->AddParam("label_mode", &m_labelMode, 0, 2, 0);
        m_visual->AddParam("label_pos_mode", &m_labelPosMode, 0, 9, 0);
        m_visual->AddParam("label_margin", &m_labelMargin, -500.0f, 500.0f, 0);
        m_visual->AddParam("signal_anim", &m_bSignalAnim, 0);
    }
    return 0;
}

int32_t ProgressBarParam::Set() {
    if (int32_t result = WidgetParam::Set(); result < 0) return result;
    // A resource may name this set for any widget; the rest is a progress bar's.
    if (!m_widget->IsInherit(ProgressBar::TypeName())) return 0;
    auto* bar = static_cast<ProgressBar*>(m_widget);
    // The setters' results are not looked at, so Set returns 0 even if one of them refuses a
    // value.
    bar->SetBarMode(static_cast<ProgressBar::BarMode>(m_barMode));
    bar->SetLabelMode(static_cast<ProgressBar::LabelMode>(m_labelMode));
    bar->SetLabelPosMode(static_cast<ProgressBar::LabelPosMode>(m_labelPosMode));
    bar->SetLabelMargin(m_labelMargin);
    bar->SetSignalAnim(m_bSignalAnim);
    // A zero hash means no label was named. In that case, and when no descendant of the bar
    // matches, the label already attached stays.
    if (m_labelWidget.GetIDHash() != 0)
        if (Widget* found = bar->FindChild(m_labelWidget, Widget::FIND_RECURSIVE))
            bar->AttachLabelWidget(found);
    return 0;
}

int32_t ProgressBarParam::Get() {
    if (int32_t result = WidgetParam::Get(); result < 0) return result;
    if (!m_widget->IsInherit(ProgressBar::TypeName())) return 0;
    const auto* bar = static_cast<const ProgressBar*>(m_widget);
    // The label reference is not read back; m_labelWidget keeps what it held before.
    m_barMode = bar->GetBarMode();
    m_labelMode = bar->GetLabelMode();
    m_labelPosMode = bar->GetLabelPosMode();
    m_labelMargin = bar->GetLabelMargin();
    m_bSignalAnim = bar->IsSignalAnim();
    return 0;
}

namespace {
WidgetParam* FactoryProgressBarParam() {
    // Yields null instead of throwing when memory runs out.
    return new (std::nothrow) ProgressBarParam();
}
WidgetStyleParam* FactoryProgressBarStyle() {
    return new (std::nothrow) ProgressBarStyleParam();
}
}  // namespace

// The entries are matched by position: type name, widget, parameter set, layout, style and
// handler.
FactoryFuncTable g_factoryProgressBar = {ProgressBar::TypeName(), FactoryProgressBar,
                                         FactoryProgressBarParam, FactoryWidgetLayout,
                                         FactoryProgressBarStyle, FactoryWidgetHandler};

}  // namespace quv::ui
