// Toolbar parameter, layout and handler sets: their keys and how they reach the toolbar.
#include "widget/w_toolbar_param.h"

#include <new>

#include "versatileparam/resource_param.h"
#include "versatileparam/visual_param.h"
#include "widget/w_toolbar.h"

namespace quv::ui {
namespace {

// The toolbar a set applies to; null for another widget class.
Toolbar* AsToolbar(Widget* widget) {
    // Set and Get rely on the null result: they skip the toolbar's own values and still return 0,
    // so a set applied to another widget is no error.
    return widget != nullptr && widget->IsInherit(Toolbar::TypeName())
               ? static_cast<Toolbar*>(widget)
               : nullptr;
}

void AddInt(ResourceParam* serial, VisualParam* visual, const char* name, int32_t* field,
            int32_t max) {
    // Either container may be absent, and the field is registered with each one present. The range
    // from 0 to max goes to the visual one only.
    if (serial != nullptr) serial->AddParam(name, field, ResourceParam::SEMANTIC_INT);
    if (visual != nullptr) visual->AddParam(name, field, 0, max, 0);
}

}  // namespace

const char ToolbarParam::m_param_name[] = "toobar_base";
const char ToolbarLayoutParam::m_param_name[] = "layout_toolbar";
const char ToolbarHandlerParam::m_param_name[] = "handler_toolbar";

ToolbarParam::ToolbarParam() : m_navi_type(Toolbar::NAVI_TYPE_NEXT_AND_PREV) {
    // Pairs a texture key with a part number of Toolbar, the same number that Toolbar::SetTexture
    // takes.
    m_textureList.push_back(ParamInfo{{"texture_bg", Toolbar::OBJ_BG}, IDParam()});
    m_textureList.push_back(ParamInfo{{"texture_free_base", Toolbar::OBJ_FREE_BASE}, IDParam()});
}

int32_t ToolbarParam::Init() {
    WidgetParam::Init();
    m_navi_type = Toolbar::NAVI_TYPE_NEXT_AND_PREV;
    return 0;
}

int32_t ToolbarParam::Create(int mode) {
    // A negative base result ends the call before any toolbar key is added; Set and Get stop in
    // the same way.
    if (int32_t result = WidgetParam::Create(mode); result < 0) return result;
    // The limit 3 is NAVI_TYPE_NEXT_AND_PREV, the highest navigation type.
    AddInt(m_serial, m_visual, "navi_type", &m_navi_type, 3);
    if (m_serial != nullptr) {
        // The button references are registered for the serial form only, so the visual one does
        // not offer them.
        m_serial->AddParam("w_navi_prev", &m_id_navi_prev, ResourceParam::SEMANTIC_WIDGETREF);
        m_serial->AddParam("w_navi_next", &m_id_navi_next, ResourceParam::SEMANTIC_WIDGETREF);
    }
    return 0;
}

int32_t ToolbarParam::Set() {
    if (int32_t result = WidgetParam::Set(); result < 0) return result;
    Toolbar* toolbar = AsToolbar(m_widget);
    if (toolbar == nullptr) return 0;
    toolbar->SetNaviType(static_cast<Toolbar::NaviType>(m_navi_type));
    const struct {
        const IDParam& id;
        Toolbar::NaviBtnId button;
    } refs[] = {{m_id_navi_prev, Toolbar::NAVI_BTN_PREV}, {m_id_navi_next, Toolbar::NAVI_BTN_NEXT}};
    for (const auto& ref : refs) {
        // An id hash of 0 leaves the holder with the button it already has.
        if (ref.id.m_idhash == 0) continue;
        // The search is recursive, so the button may sit anywhere below the toolbar; attaching
        // then makes it a child of its holder. An id that finds nothing changes nothing.
        if (Widget* button = toolbar->FindChild(ref.id, Widget::FIND_RECURSIVE))
            toolbar->AttachNaviButton(button, ref.button);
    }
    return 0;
}

int32_t ToolbarParam::Get() {
    if (int32_t result = WidgetParam::Get(); result < 0) return result;
    // Only the type is read back; the two button ids keep the values they had.
    if (Toolbar* toolbar = AsToolbar(m_widget))
        m_navi_type = static_cast<int32_t>(toolbar->GetNaviType());
    return 0;
}

ToolbarLayoutParam::ToolbarLayoutParam() : m_item_margin(0, 0, 0, 0) {
    Init();
}

int32_t ToolbarLayoutParam::Init() {
    WidgetLayoutParam::Init();
    m_layout_type = Toolbar::LAYOUT_HORIZONTAL;
    // A new Toolbar starts with NAVI_LAYOUT_ALIGN_LEFT, so applying a set that still holds its
    // defaults moves the holders to the bottom alignment.
    m_navi_layout_type = Toolbar::NAVI_LAYOUT_ALIGN_BOTTOM;
    m_free_base_layout_type = Toolbar::FREE_BASE_LAYOUT_AUTO;
    return 0;
}

int32_t ToolbarLayoutParam::Create(int mode) {
    if (int32_t result = WidgetLayoutParam::Create(mode); result < 0) return result;
    AddInt(m_serial, m_visual, "layout_type", &m_layout_type, 1);
    // The limit 6 is NAVI_LAYOUT_MANUAL, so the manual layout can be chosen as well.
    AddInt(m_serial, m_visual, "navi_layout_type", &m_navi_layout_type, 6);
    AddInt(m_serial, m_visual, "free_base_layout_type", &m_free_base_layout_type, 2);
    return 0;
}

int32_t ToolbarLayoutParam::Set() {
    if (int32_t result = WidgetLayoutParam::Set(); result < 0) return result;
    Toolbar* toolbar = AsToolbar(m_widget);
    if (toolbar == nullptr) return 0;
    toolbar->SetLayoutType(static_cast<Toolbar::LayoutType>(m_layout_type));
    toolbar->SetNaviLayoutType(static_cast<Toolbar::NaviLayoutType>(m_navi_layout_type));
    // This setter requests no layout of its own; the two calls before it have already marked the
    // toolbar dirty, and the coming layout reads this value too.
    toolbar->SetFreeBaseLayoutType(
        static_cast<Toolbar::FreeBaseLayoutType>(m_free_base_layout_type));
    return 0;
}

int32_t ToolbarLayoutParam::Get() {
    if (int32_t result = WidgetLayoutParam::Get(); result < 0) return result;
    Toolbar* toolbar = AsToolbar(m_widget);
    // For another widget class the three toolbar fields keep their previous values.
    if (toolbar == nullptr) return 0;
    m_layout_type = static_cast<int32_t>(toolbar->GetLayoutType());
    m_navi_layout_type = static_cast<int32_t>(toolbar->GetNaviLayoutType());
    m_free_base_layout_type = static_cast<int32_t>(toolbar->GetFreeBaseLayoutType());
    return 0;
}

WidgetParam* FactoryToolbarParam() {
    // Gives null when the memory for the set cannot be had, so callers have to check; the two
    // factories below do the same.
    return new (std::nothrow) ToolbarParam();
}

WidgetLayoutParam* FactoryToolbarLayout() {
    return new (std::nothrow) ToolbarLayoutParam();
}

WidgetHandlerParam* FactoryToolbarHandler() {
    return new (std::nothrow) ToolbarHandlerParam();
}

}  // namespace quv::ui
