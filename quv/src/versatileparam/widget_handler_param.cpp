// Handler sets: reading the function names, installing layouter and listeners on the widget.
#include "versatileparam/widget_handler_param.h"

#include "toplevel/plugin.h"
#include "versatileparam/resource_param.h"
#include "widget/core/handler.h"
#include "widget/core/layouter.h"
#include "widget/core/widget.h"

namespace quv::ui {
namespace {

// Turns function names in a widget's description into listeners on that widget. The constructor
// makes one list entry per row of this table, Create binds each entry's name pointer to the
// attribute of the same name, and Set resolves the names that were read through the plugin and
// installs them. AttachWidget has to come before Set, which fails without a widget.
const EventInfo c_eventList[] = {
    {"on_init", Handler::CB_STATE_INIT},
    {"on_prepare", Handler::CB_STATE_PREPARE},
    {"on_ready", Handler::CB_STATE_READY},
};

}  // namespace

const char WidgetHandlerParam::m_param_name[] = "handler";

WidgetHandlerParam::WidgetHandlerParam() : m_widget(nullptr), m_layouter(nullptr) {
    for (const EventInfo& event : c_eventList) m_handlerList.push_back(HandlerInfo{event, nullptr});
}

WidgetHandlerParam::~WidgetHandlerParam() {
    // Only this set's own callback goes: the widget may carry those of other handler sets.
    if (m_widget != nullptr) m_widget->RemoveDeleteCallback(&WidgetHandlerParam::delete_cb, this);
}

// Clears the names but keeps the list entries, because Create gives the serializer the addresses
// of their m_funcname fields.
int32_t WidgetHandlerParam::Init() {
    m_layouter = nullptr;
    for (HandlerInfo& info : m_handlerList) info.m_funcname = nullptr;
    return 0;
}

int32_t WidgetHandlerParam::Create(int mode) {
    VersatileParam::Create(mode);
    if (m_serial == nullptr) return 0;
    m_serial->AddParam("layouter", &m_layouter, ResourceParam::SEMANTIC_STRING);
    for (HandlerInfo& info : m_handlerList)
        m_serial->AddParam(info.m_name, &info.m_funcname, ResourceParam::SEMANTIC_STRING);
    return 0;
}

int32_t WidgetHandlerParam::AttachWidget(Widget* widget) {
    m_widget = widget;
    if (widget != nullptr) widget->AddDeleteCallback(&WidgetHandlerParam::delete_cb, this);
    return 0;
}

// Runs when the widget goes away before the set; with m_widget null, Set and Get return -1 instead
// of reaching a dead widget.
void WidgetHandlerParam::delete_cb(Widget*, void* data) {
    static_cast<WidgetHandlerParam*>(data)->m_widget = nullptr;
}

HandlerCB WidgetHandlerParam::GetHandler(const char* name) const {
    return m_plugin != nullptr ? m_plugin->GetEventHandler(name) : nullptr;
}

int32_t WidgetHandlerParam::SetHandler(int32_t type, const char* funcname) {
    if (funcname == nullptr || m_widget == nullptr || m_plugin == nullptr) return -1;
    m_widget->AddEventListener(type, new EventCBListener(GetHandler(funcname), nullptr), false);
    return 0;
}

int32_t WidgetHandlerParam::Set() {
    if (m_widget == nullptr || m_plugin == nullptr) return -1;
    // Without a layout function name the widget keeps the layouter it already has.
    if (m_layouter != nullptr) {
        auto* layouter = new Layouter(m_plugin->GetLayoutHandler(m_layouter), nullptr);
        layouter->m_dirty = 1;
        layouter->m_first = 1;
        layouter->SetResolutionDirtyBegin(false);
        layouter->SetResolutionDirtyEnd(false);
        // The widget holds a single layouter, so the old one is freed before its pointer is
        // overwritten.
        delete m_widget->m_layouter;
        m_widget->m_layouter = layouter;
        layouter->BindWidget(m_widget);
    }
    // Results are ignored on purpose: an event without a name returns -1 and is skipped, so a set
    // naming only "on_init" still succeeds.
    for (const HandlerInfo& info : m_handlerList) SetHandler(info.m_type, info.m_funcname);
    return 0;
}

// Copies nothing back from the widget; the result only tells whether Set would have a widget and
// plugin to work with.
int32_t WidgetHandlerParam::Get() {
    return m_widget != nullptr && m_plugin != nullptr ? 0 : -1;
}

}  // namespace quv::ui
