// The touch progress bar's sets and factory record.
#include "widget/w_progress_bar_touch_param.h"

#include <new>

#include "versatileparam/resource_param.h"
#include "versatileparam/visual_param.h"
#include "widget/factory.h"
#include "widget/w_button_param.h"
#include "widget/w_progress_bar_touch.h"

namespace quv::ui {

// Carries the touch progress bar's settings between a named parameter set and the live widget.
// Create registers the member fields by name in the serial and visual sets, Set pushes the fields
// into the bar through its setters, and Get reads them back. Each of the three runs the base class
// step first and returns its negative result unchanged. The table at the end ties the widget's
// type name to the factories for the widget, its set and its style.
const char ProgressBarTouchParam::m_param_name[] = "progressbar_touch_base";
const char ProgressBarTouchStyleParam::m_param_name[] = "style_progressbar_touch";

ProgressBarTouchParam::ProgressBarTouchParam() {
    AddParamRow(m_textureList, "texture_slider", ProgressBarTouch::OBJ_SLIDER);
}

int32_t ProgressBarTouchParam::Create(int mode) {
    if (int32_t result = ProgressBarParam::Create(mode); result < 0) return result;
    if (m_serial != nullptr) {
        m_serial->AddParam("slider_mode", &m_sliderMode, ResourceParam::SEMANTIC_INT);
        m_serial->AddParam("slider_size", &m_sliderSize, ResourceParam::SEMANTIC_VEC3);
        // The label reference goes into the serial set alone; the visual set below has no row for
        // it.
        m_serial->AddParam("w_label_slider", &m_labelSliderWidget,
                           ResourceParam::SEMANTIC_WIDGETREF);
        m_serial->AddParam("label_slider_mode", &m_labelSliderMode, ResourceParam::SEMANTIC_INT);
        m_serial->AddParam("label_slider_pos_mode", &m_labelSliderPosMode,
                           ResourceParam::SEMANTIC_INT);
        m_serial->AddParam("label_slider_margin", &m_labelSliderMargin,
                           ResourceParam::SEMANTIC_FLOAT);
    }
    if (m_visual != nullptr) {
        // The range 0 to 1 covers the two SliderMode values, normal and limited by the back bar.
        m_visual->AddParam("slider_mode", &m_sliderMode, 0, 1, 0);
        m_visual->AddParam("slider_size", &m_sliderSize, math::v3(0, 0, 0),
                           math::v3(1000, 1000, 1000), 0);
        m_visual->AddParam("label_slider_mode", &m_labelSliderMode, 0, 2, 0);
        m_visual->AddParam("label_slider_pos_mode", &m_labelSliderPosMode, 0, 9, 0);
        m_visual->AddParam("label_slider_margin", &m_labelSliderMargin, -500.0f, 500.0f, 0);
    }
    return 0;
}

int32_t ProgressBarTouchParam::Set() {
    if (int32_t result = ProgressBarParam::Set(); result < 0) return result;
    // IsInherit compares type name pointers, not text, so the argument has to come from
    // TypeName(). On another kind of widget the base settings stay applied and the call still
    // succeeds; the cast below relies on this test.
    if (!m_widget->IsInherit(ProgressBarTouch::TypeName())) return 0;
    auto* bar = static_cast<ProgressBarTouch*>(m_widget);
    bar->SetSliderMode(static_cast<ProgressBarTouch::SliderMode>(m_sliderMode));
    bar->SetObjSize(math::v4(0, 0, 0, 0).xyz(m_sliderSize), ProgressBarTouch::OBJ_SLIDER);
    bar->SetLabelSliderMode(static_cast<ProgressBar::LabelMode>(m_labelSliderMode));
    bar->SetLabelSliderPosMode(static_cast<ProgressBar::LabelPosMode>(m_labelSliderPosMode));
    bar->SetLabelSliderMargin(m_labelSliderMargin);
    // A zero hash means no label was named. A named widget is searched for among the bar's
    // descendants at any depth, and if none is found the bar keeps the label it had and Set still
    // returns 0.
    if (m_labelSliderWidget.GetIDHash() != 0)
        if (Widget* found = bar->FindChild(m_labelSliderWidget, Widget::FIND_RECURSIVE))
            bar->AttachLabelSliderWidget(found);
    return 0;
}

// Reads back what Set wrote, except the label reference, which keeps its earlier value.
int32_t ProgressBarTouchParam::Get() {
    if (int32_t result = ProgressBarParam::Get(); result < 0) return result;
    if (!m_widget->IsInherit(ProgressBarTouch::TypeName())) return 0;
    auto* bar = static_cast<ProgressBarTouch*>(m_widget);
    m_sliderMode = bar->GetSliderMode();
    math::v4 size;
    // If the bar reports an error for the slider, m_sliderSize keeps its earlier value.
    if (bar->GetObjSize(size, ProgressBarTouch::OBJ_SLIDER) == 0) m_sliderSize = size.xyz();
    m_labelSliderMode = bar->GetLabelSliderMode();
    m_labelSliderPosMode = bar->GetLabelSliderPosMode();
    m_labelSliderMargin = bar->GetLabelSliderMargin();
    return 0;
}

ProgressBarTouchStyleParam::ProgressBarTouchStyleParam() {
    m_planeObj.Init();
    // The slider's plane set is filed under the same object id as its texture row and its size.
    AddChild(&m_planeObj, "slider_obj", ProgressBarTouch::OBJ_SLIDER);
}

namespace {
WidgetParam* FactoryProgressBarTouchParam() {
    return new (std::nothrow) ProgressBarTouchParam();
}
WidgetStyleParam* FactoryProgressBarTouchStyle() {
    return new (std::nothrow) ProgressBarTouchStyleParam();
}
}  // namespace

FactoryFuncTable g_factoryProgressBarTouch = {ProgressBarTouch::TypeName(), FactoryProgressBarTouch,
                                              FactoryProgressBarTouchParam, FactoryWidgetLayout,
                                              FactoryProgressBarTouchStyle, FactoryWidgetHandler};

}  // namespace quv::ui
