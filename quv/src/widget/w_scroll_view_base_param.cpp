// The scroll views' widget and style parameter sets.
#include "widget/w_scroll_view_base_param.h"

#include "versatileparam/resource_param.h"
#include "versatileparam/visual_param.h"
#include "widget/w_scroll_bar.h"
#include "widget/w_scroll_view_base.h"

namespace quv::ui {

const char ScrollViewBaseParam::m_param_name[] = "scroll_view_base_base";
const char ScrollViewBaseStyleParam::m_param_name[] = "style_scroll_view_base";

namespace {

constexpr float kSnapPowerMax = 3.4028236e18f;

// The child named by `id` as a bar: null (detaching the current bar) for another widget.
void AttachNamedBar(ScrollViewBase* view, const IDParam& id, bool vertical) {
    if (id.GetIDHash() == 0) return;
    Widget* child = view->FindChild(id, Widget::FIND_RECURSIVE);
    if (!child) return;
    auto* bar = child->IsInherit(ScrollBar::TypeName()) ? static_cast<ScrollBar*>(child) : nullptr;
    if (vertical)
        view->SetVerticalScrollBar(bar);
    else
        view->SetHorizontalScrollBar(bar);
}

}  // namespace

int32_t ScrollViewBaseParam::Create(int mode) {
    if (int32_t result = WidgetParam::Create(mode); result < 0) return result;
    if (m_visual) m_visual->AddParam("snap_power", &m_snap_power, 0.0f, kSnapPowerMax, 0);
    if (m_serial) {
        m_serial->AddParam("snap_power", &m_snap_power, ResourceParam::SEMANTIC_FLOAT);
        m_serial->AddParam("w_sbar_v", &m_sbar_v, ResourceParam::SEMANTIC_WIDGETREF);
        m_serial->AddParam("w_sbar_h", &m_sbar_h, ResourceParam::SEMANTIC_WIDGETREF);
    }
    return 0;
}

int32_t ScrollViewBaseParam::Set() {
    if (int32_t result = WidgetParam::Set(); result < 0) return result;
    // A resource may name this set for any widget; the rest is a scroll view's.
    if (!m_widget || !m_widget->IsInherit(ScrollViewBase::TypeName())) return 0;
    auto* view = static_cast<ScrollViewBase*>(m_widget);
    view->SetSnapPower(m_snap_power);
    AttachNamedBar(view, m_sbar_v, true);
    AttachNamedBar(view, m_sbar_h, false);
    return 0;
}

int32_t ScrollViewBaseParam::Get() {
    if (int32_t result = WidgetParam::Get(); result < 0) return result;
    if (!m_widget || !m_widget->IsInherit(ScrollViewBase::TypeName())) return 0;
    auto* view = static_cast<ScrollViewBase*>(m_widget);
    m_snap_power = view->GetSnapPower();
    // The default bars are the widget's own and have no name to give.
    if (ScrollBar* v = view->GetVerticalScrollBar(); v && !v->m_parent_protected)
        m_sbar_v = v->m_name;
    if (ScrollBar* h = view->GetHorizontalScrollBar(); h && !h->m_parent_protected)
        m_sbar_h = h->m_name;
    return 0;
}

ScrollViewBaseStyleParam::ScrollViewBaseStyleParam() {
    AddChild(&m_bg_obj, "bg_obj", ScrollViewBase::OBJ_BG);
}

}  // namespace quv::ui
