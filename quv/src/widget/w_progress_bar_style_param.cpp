// The progress bar's style set.
#include "widget/w_progress_bar_style_param.h"

#include "versatileparam/resource_param.h"
#include "versatileparam/visual_param.h"
#include "widget/w_progress_bar.h"

namespace quv::ui {

// Moves a style's timing, shadow geometry and nested plane sets to a progress bar and reads the
// plain values back. The constructor registers the plane sets as children under the bar's object
// numbers, and Create adds the timing and shadow entries to whichever parameter sets exist.
// SetEach and GetEach let the base handle the widget first, then go on only for a progress bar.
// Whether the glow and shadows show is not stored here but worked out from the children's
// identifiers.
const char ProgressBarStyleParam::m_param_name[] = "style_progressbar";

ProgressBarStyleParam::ProgressBarStyleParam() {
    const char* const planes[4] = {"base_obj", "bar_fore_obj", "bar_back_obj", "signal_obj"};
    // The index doubles as the object number, so the names must stay in the order OBJ_BASE to
    // OBJ_SIGNAL: index 2 is "bar_back_obj" and OBJ_BAR_BACK is 2.
    for (int i = 0; i < 4; ++i) {
        m_planeObj[i].Init();
        AddChild(&m_planeObj[i], planes[i], i);
    }
    m_glowObj.Init();
    AddChild(&m_glowObj, "glow_obj", ProgressBar::OBJ_GLOW);
    m_shadowObj[0].Init();
    AddChild(&m_shadowObj[0], "base_shadow_obj", ProgressBar::OBJ_BASE_SHADOW);
    m_shadowObj[1].Init();
    AddChild(&m_shadowObj[1], "bar_shadow_obj", ProgressBar::OBJ_BAR_SHADOW);
}

int32_t ProgressBarStyleParam::Create(int mode) {
    if (int32_t result = WidgetStyleParam::Create(mode); result < 0) return result;
    if (m_visual != nullptr) {
        // The lower limit of 1 keeps a zero duration out of this entry.
        m_visual->AddParam("anim_time", &m_animTime, 1.0f, 3000.0f, 0);
        m_visual->AddParam("anim_func", &m_animFunc, 0, 53, 0);
        m_visual->AddParam("signal_anim_time", &m_signalAnimTime, 1.0f, 3000.0f, 0);
        // The offset may be negative, to shift the shadow either way, while the margin below
        // starts at 0.
        m_visual->AddParam("shadow_offset", &m_shadowOffset, math::v2(-500, -500),
                           math::v2(500, 500), 0);
        m_visual->AddParam("shadow_margin", &m_shadowMargin, math::v2(0, 0), math::v2(1000, 1000),
                           0);
    }
    if (m_serial != nullptr) {
        m_serial->AddParam("anim_time", &m_animTime, ResourceParam::SEMANTIC_FLOAT);
        m_serial->AddParam("anim_func", &m_animFunc, ResourceParam::SEMANTIC_INT);
        m_serial->AddParam("signal_anim_time", &m_signalAnimTime, ResourceParam::SEMANTIC_FLOAT);
        m_serial->AddParam("shadow_offset", &m_shadowOffset, ResourceParam::SEMANTIC_VEC2);
        m_serial->AddParam("shadow_margin", &m_shadowMargin, ResourceParam::SEMANTIC_VEC2);
    }
    return 0;
}

int32_t ProgressBarStyleParam::SetEach(Widget* widget) {
    if (int32_t result = WidgetStyleParam::SetEach(widget); result < 0) return result;
    // A resource may give this style to any widget; the rest is a progress bar's.
    if (!widget->IsInherit(ProgressBar::TypeName())) return 0;
    auto* bar = static_cast<ProgressBar*>(widget);
    bar->SetBarAnim(m_animTime, m_animFunc);
    bar->SetSignalAnimTime(m_signalAnimTime);
    // The braces fill ShadowParam by position: offset x and y, then margin x and y.
    bar->SetShadowParam({m_shadowOffset.extract_x(), m_shadowOffset.extract_y(),
                         m_shadowMargin.extract_x(), m_shadowMargin.extract_y()});
    bar->SetGlowVisible(m_glowObj.m_id.GetIDHash() != 0);
    // One switch covers both shadows, so if only one of the two sets has an identifier, neither
    // shadow is shown.
    bar->SetShadowVisible(m_shadowObj[0].m_id.GetIDHash() != 0 &&
                          m_shadowObj[1].m_id.GetIDHash() != 0);
    return 0;
}

int32_t ProgressBarStyleParam::GetEach(Widget* widget) {
    if (int32_t result = WidgetStyleParam::GetEach(widget); result < 0) return result;
    if (!widget->IsInherit(ProgressBar::TypeName())) return 0;
    const auto* bar = static_cast<const ProgressBar*>(widget);
    // Fills both members in one call. The visibility of glow and shadows is not read back, since
    // SetEach derives it from the identifiers.
    bar->GetBarAnim(&m_animTime, &m_animFunc);
    m_signalAnimTime = bar->GetSignalAnimTime();
    const ProgressBar::ShadowParam& shadow = bar->GetShadowParam();
    m_shadowOffset = math::v2(shadow.offsetX, shadow.offsetY);
    m_shadowMargin = math::v2(shadow.marginX, shadow.marginY);
    return 0;
}

}  // namespace quv::ui
