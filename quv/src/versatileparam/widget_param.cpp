// Widget sets: the texture and label slots, handing textures and strings to the widget, and
// writing the element under the widget's type name.
#include "versatileparam/widget_param.h"

#include "toplevel/plugin.h"
#include "versatileparam/resource_param.h"
#include "versatileparam/visual_param.h"
#include "widget/core/widget.h"

namespace quv::ui {

const char WidgetParam::m_param_name[] = "widget_base";

WidgetParam::WidgetParam() : m_widget(nullptr) {
    Init();
}

WidgetParam::~WidgetParam() {
    // Only this set's own callback goes: the widget may carry those of other widget sets.
    if (m_widget != nullptr) m_widget->RemoveDeleteCallback(&WidgetParam::delete_cb, this);
}

int32_t WidgetParam::Init() {
    m_style.m_idhash = 0;
    m_texture.m_idhash = 0;
    m_label = IDParam();
    for (ParamInfo& info : m_textureList) info.m_id.m_idhash = 0;
    for (ParamInfo& info : m_labelList) info.m_id.m_idhash = 0;
    return 0;
}

int32_t WidgetParam::Create(int mode) {
    VersatileParam::Create(mode);
    if (m_serial != nullptr) {
        m_serial->AddParam("style", &m_style, ResourceParam::SEMANTIC_STYLEREF);
        m_serial->AddParam("texture", &m_texture, ResourceParam::SEMANTIC_TEXTUREREF);
    }
    if (m_visual != nullptr) m_visual->AddTextureParam("texture", &m_texture);
    for (ParamInfo& info : m_textureList) {
        if (m_serial != nullptr)
            m_serial->AddParam(info.m_name, &info.m_id, ResourceParam::SEMANTIC_TEXTUREREF);
        if (m_visual != nullptr) m_visual->AddTextureParam(info.m_name, &info.m_id);
    }
    if (m_serial != nullptr)
        for (ParamInfo& info : m_labelList)
            m_serial->AddParam(info.m_name, &info.m_id, ResourceParam::SEMANTIC_LABELREF);
    return 0;
}

int32_t WidgetParam::Attach(Widget* widget) {
    if (widget == m_widget) return 0;
    // Without the callback a destroyed widget would stay recorded and a later Set, Write or
    // the destructor would reach freed memory.
    if (m_widget != nullptr) m_widget->RemoveDeleteCallback(&WidgetParam::delete_cb, this);
    m_widget = widget;
    if (widget != nullptr) widget->AddDeleteCallback(&WidgetParam::delete_cb, this);
    return 0;
}

void WidgetParam::delete_cb(Widget*, void* data) {
    static_cast<WidgetParam*>(data)->m_widget = nullptr;
}

const char16_t* WidgetParam::GetString(const IDParam& id) const {
    return m_plugin != nullptr ? m_plugin->GetString(IDParam(id.m_idhash)) : nullptr;
}

graph::SurfacePtr WidgetParam::GetTexture(const IDParam& id) const {
    return m_plugin != nullptr ? m_plugin->GetTexture(IDParam(id.m_idhash)) : graph::SurfacePtr();
}

int32_t WidgetParam::Set() {
    if (m_widget == nullptr) return -1;
    if (m_texture.m_idhash != 0) m_widget->SetTexture(GetTexture(m_texture));
    for (const ParamInfo& info : m_textureList)
        if (info.m_id.m_idhash != 0) m_widget->SetTexture(GetTexture(info.m_id), info.m_obj, 0);
    for (const ParamInfo& info : m_labelList) {
        if (info.m_id.m_idhash == 0) continue;
        const char16_t* text = GetString(info.m_id);
        m_widget->SetString(text != nullptr ? wstring(text) : wstring(), info.m_obj);
    }
    return 0;
}

int32_t WidgetParam::Get() {
    return m_widget != nullptr ? 0 : -1;
}

int32_t WidgetParam::Write(FilePtr file, uint32_t type, uint32_t indent) {
    if (m_widget == nullptr) return -1;
    if (m_serial != nullptr) m_serial->SetTagName(m_widget->GetTypeName());
    return VersatileParam::Write(std::move(file), type, indent);
}

}  // namespace quv::ui
