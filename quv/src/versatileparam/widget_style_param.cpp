// Style sets: the widgets using a style, its draw-object child sets joined by position, applied
// by each set's draw-object number, read and written with their child elements.
#include "versatileparam/widget_style_param.h"

#include "graphics/drawobj/drawobj.h"
#include "toplevel/plugin.h"
#include "versatileparam/drawobj_param.h"
#include "versatileparam/resource_param.h"
#include "versatileparam/visual_param.h"
#include "widget/core/widget.h"

namespace quv::ui {

const char WidgetStyleParam::m_param_name[] = "style_widget";

WidgetStyleParam::WidgetStyleParam() {
    Init();
}

WidgetStyleParam::~WidgetStyleParam() {
    // Only this style's own callback goes: a widget may use several styles.
    for (Widget* widget : m_list) widget->RemoveDeleteCallback(&WidgetStyleParam::delete_cb, this);
}

void WidgetStyleParam::AddChild(graph::DrawObjParam* child, const char* name, int32_t drawobj_id) {
    child->Init();
    child->m_name = name;
    child->m_drawobj_id = drawobj_id;
    if (m_children.size() == m_children.capacity()) m_children.reserve(m_children.size() + 10);
    m_children.push_back(child);
}

int32_t WidgetStyleParam::Init() {
    for (graph::DrawObjParam* child : m_children) child->Init();
    m_color = math::v4(1, 1, 1, 1);
    return 0;
}

int32_t WidgetStyleParam::Create(int mode) {
    VersatileParam::Create(mode);
    if (m_visual != nullptr)
        m_visual->AddParam("color", &m_color, math::v4(0, 0, 0, 0), math::v4(1, 1, 1, 1), 0);
    if (m_serial != nullptr) m_serial->AddParam("color", &m_color, ResourceParam::SEMANTIC_VEC4);
    for (graph::DrawObjParam* child : m_children) {
        child->Create(mode);
        if (m_serial != nullptr)
            m_serial->AddParam(child->m_name, child, ResourceParam::SEMANTIC_HASHREF);
    }
    return 0;
}

int32_t WidgetStyleParam::Destroy(int mode) {
    for (graph::DrawObjParam* child : m_children) child->Destroy(mode);
    return VersatileParam::Destroy(mode);
}

int32_t WidgetStyleParam::OnUpdate() {
    VersatileParam::OnUpdate();
    for (graph::DrawObjParam* child : m_children)
        if (int32_t result = child->OnUpdate(); result != 0) return result;
    return 0;
}

int32_t WidgetStyleParam::OnDraw() {
    VersatileParam::OnDraw();
    for (graph::DrawObjParam* child : m_children) child->OnDraw();
    return 0;
}

int32_t WidgetStyleParam::AttachPlugin(Plugin* plugin) {
    m_plugin = plugin;
    for (graph::DrawObjParam* child : m_children)
        if (int32_t result = child->AttachPlugin(plugin); result != 0) return result;
    return 0;
}

int32_t WidgetStyleParam::Read(const cxml::Element* element) {
    if (m_serial != nullptr && element != nullptr)
        m_serial->Read(*element, m_plugin != nullptr ? m_plugin->rscobj : nullptr,
                       ResourceParam::READTYPE_FROM_PARAMLIST);
    for (graph::DrawObjParam* child : m_children) child->Read(&child->m_node);
    return 0;
}

int32_t WidgetStyleParam::Write(FilePtr file, uint32_t type, uint32_t indent) {
    if (m_serial == nullptr) return -1;
    if (m_children.empty())
        return m_serial->Write(file, ResourceParam::WRITETYPE_TAG_HAVE_NO_CHILD, indent);
    if (int32_t result =
            m_serial->Write(file, ResourceParam::WRITETYPE_TAG_HAVE_CHILD_BEGIN, indent);
        result != 0)
        return result;
    for (graph::DrawObjParam* child : m_children)
        if (int32_t result = child->Write(file, type, indent + 1); result != 0) return result;
    return m_serial->Write(file, ResourceParam::WRITETYPE_TAG_HAVE_CHILD_END, indent);
}

int32_t WidgetStyleParam::AddWidget(Widget* widget) {
    if (widget == nullptr) return -1;
    if (!m_list.push_back(widget)) return 0;
    widget->AddDeleteCallback(&WidgetStyleParam::delete_cb, this);
    for (size_t i = 0; i < m_children.size(); ++i)
        if (int32_t result = m_children[i]->AddDrawObj(widget->GetDrawObj(static_cast<int>(i)));
            result != 0)
            return result;
    return 0;
}

int32_t WidgetStyleParam::DelWidget(Widget* widget) {
    if (widget == nullptr) return -1;
    for (size_t i = 0; i < m_children.size(); ++i)
        if (graph::DrawObj* object = widget->GetDrawObj(static_cast<int>(i)))
            m_children[i]->DelDrawObj(object);
    if (!m_list.erase(widget)) return -1;
    // Left in place, the callback would call into this style after it is gone.
    widget->RemoveDeleteCallback(&WidgetStyleParam::delete_cb, this);
    return 0;
}

void WidgetStyleParam::delete_cb(Widget* widget, void* data) {
    static_cast<WidgetStyleParam*>(data)->DelWidget(widget);
}

int32_t WidgetStyleParam::SetEach(Widget* widget) {
    if (widget == nullptr) return -1;
    for (graph::DrawObjParam* child : m_children) {
        if (m_plugin != nullptr) child->AttachPlugin(m_plugin);
        child->SetEach(widget->GetDrawObj(child->m_drawobj_id));
    }
    widget->SetColor(m_color, nullptr, Widget::ANIM_COLOR, 0, 0.0f, nullptr, nullptr);
    return 0;
}

int32_t WidgetStyleParam::GetEach(Widget* widget) {
    if (widget == nullptr) return -1;
    for (graph::DrawObjParam* child : m_children)
        child->GetEach(widget->GetDrawObj(child->m_drawobj_id));
    m_color = widget->m_color;
    return 0;
}

int32_t WidgetStyleParam::Set() {
    if (m_list.empty()) return -1;
    for (Widget* widget : m_list) SetEach(widget);
    return 0;
}

int32_t WidgetStyleParam::Get() {
    if (m_list.empty()) return -1;
    return GetEach(m_list.front());
}

graph::DrawObjParam* WidgetStyleParam::GetDrawObjParam(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_children.size()) return nullptr;
    return m_children[static_cast<size_t>(index)];
}

}  // namespace quv::ui
