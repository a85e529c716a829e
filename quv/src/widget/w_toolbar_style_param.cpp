// The toolbar style: part positions and the free base's size over the widget style.
#include "widget/w_toolbar_style_param.h"

#include <new>

#include "versatileparam/resource_param.h"
#include "versatileparam/visual_param.h"
#include "widget/w_toolbar.h"

namespace quv::ui {

// Moves four vectors between a style and a live toolbar. Create registers them with the serial and
// visual sets, SetEach applies them to the toolbar's parts and GetEach reads them back. These
// three run their WidgetStyleParam counterpart first and stop on a negative result, so the widget
// style is handled before the toolbar's own values. SetEach and GetEach test the widget's type
// before the cast to Toolbar.
const char ToolbarStyleParam::m_param_name[] = "style_toolbar";
// Read by index: Init takes entries 0 to 3, Create takes 4 to 7.
const char* const ToolbarStyleParam::s_names[8] = {
    "bg_obj",        "navi_btn_base_prev",     "navi_btn_base_next",
    "free_base",     "navi_btn_base_prev_pos", "navi_btn_base_next_pos",
    "free_base_pos", "free_base_size",
};

ToolbarStyleParam::ToolbarStyleParam()
    : m_navi_btn_base_prev_pos(0, 0, 0, 0),
      m_navi_btn_base_next_pos(0, 0, 0, 0),
      m_free_base_pos(0, 0, 0, 0),
      m_free_base_size(0, 0, 0, 0) {}

int32_t ToolbarStyleParam::Init() {
    WidgetStyleParam::Init();
    // A second call finds the children in place and returns, so no set is added twice.
    if (!m_children.empty()) return 0;
    for (int32_t i = 0; i < 4; ++i) AddChild(&m_planeObj[i], s_names[i], i);
    return 0;
}

int32_t ToolbarStyleParam::Create(int mode) {
    if (int32_t result = WidgetStyleParam::Create(mode); result < 0) return result;
    // Must keep the order of s_names from entry 4 on: i = 2 pairs m_free_base_pos with s_names[6],
    // "free_base_pos".
    math::v4* const fields[] = {&m_navi_btn_base_prev_pos, &m_navi_btn_base_next_pos,
                                &m_free_base_pos, &m_free_base_size};
    const math::v4 min(-1000, -1000, -1000, -1000), max(1000, 1000, 1000, 1000);
    for (int i = 0; i < 4; ++i) {
        // Either target may be null; the fields then go to the other one alone.
        if (m_serial != nullptr)
            m_serial->AddParam(s_names[4 + i], fields[i], ResourceParam::SEMANTIC_VEC4);
        if (m_visual != nullptr) m_visual->AddParam(s_names[4 + i], fields[i], min, max, 0);
    }
    return 0;
}

int32_t ToolbarStyleParam::SetEach(Widget* widget) {
    if (int32_t result = WidgetStyleParam::SetEach(widget); result < 0) return result;
    // A resource may give a toolbar style to any widget; the part operations are a toolbar's.
    if (!widget->IsInherit(Toolbar::TypeName())) return 0;
    auto* toolbar = static_cast<Toolbar*>(widget);
    toolbar->SetPartsPos(Toolbar::OBJ_NAVI_BTN_BASE_PREV, m_navi_btn_base_prev_pos, nullptr,
                         Widget::ANIM_MOVE, 0);
    toolbar->SetPartsPos(Toolbar::OBJ_NAVI_BTN_BASE_NEXT, m_navi_btn_base_next_pos, nullptr,
                         Widget::ANIM_MOVE, 0);
    toolbar->SetPartsPos(Toolbar::OBJ_FREE_BASE, m_free_base_pos, nullptr, Widget::ANIM_MOVE, 0);
    // The size is applied only when the part has no draw object and its widget exists; otherwise
    // it is left out without an error.
    if (toolbar->GetDrawObj(Toolbar::OBJ_FREE_BASE) == nullptr)
        if (Widget* free_base = toolbar->GetPartsWidget(Toolbar::OBJ_FREE_BASE))
            free_base->SetSize(m_free_base_size, nullptr, Widget::ANIM_SIZE);
    return 0;
}

int32_t ToolbarStyleParam::GetEach(Widget* widget) {
    if (int32_t result = WidgetStyleParam::GetEach(widget); result < 0) return result;
    if (!widget->IsInherit(Toolbar::TypeName())) return 0;
    auto* toolbar = static_cast<Toolbar*>(widget);
    // Also the size reported when there is no free-base widget, so the field does not keep a value
    // from an earlier read.
    const math::v4 zero(0, 0, 0, 0);
    m_navi_btn_base_prev_pos =
        toolbar->GetPartsPos(Toolbar::OBJ_NAVI_BTN_BASE_PREV, Widget::GET_CURRENT, nullptr, zero);
    m_navi_btn_base_next_pos =
        toolbar->GetPartsPos(Toolbar::OBJ_NAVI_BTN_BASE_NEXT, Widget::GET_CURRENT, nullptr, zero);
    m_free_base_pos =
        toolbar->GetPartsPos(Toolbar::OBJ_FREE_BASE, Widget::GET_CURRENT, nullptr, zero);
    const Widget* free_base = toolbar->GetPartsWidget(Toolbar::OBJ_FREE_BASE);
    m_free_base_size =
        free_base != nullptr ? const_cast<Widget*>(free_base)->GetSize(Widget::GET_CURRENT) : zero;
    return 0;
}

// A failed allocation gives null instead of throwing, so the caller has to check the result.
WidgetStyleParam* FactoryToolbarStyle() {
    return new (std::nothrow) ToolbarStyleParam();
}

}  // namespace quv::ui
