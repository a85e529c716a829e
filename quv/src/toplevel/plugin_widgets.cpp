// Widget creation: widgets by type and style, the instantiation of a widget element and its
// subtree (layouts, template references, init and event listeners, handlers), and morphing.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <typeinfo>

#include "resource/cxml/library/cxml_util.h"
#include "resource/resource/library/resource_obj.h"
#include "toplevel/plugin.h"
#include "toplevel/plugin_host.h"
#include "toplevel/plugin_param_bridge.h"
#include "toplevel/widget_resource_info.h"
#include "versatileparam/widget_handler_param.h"
#include "versatileparam/widget_layout_param.h"
#include "widget/core/layouter.h"
#include "widget/core/widget.h"

namespace quv {
namespace {

// Room for 31 characters of text: "style_" takes 6 of them, which leaves 25 for the widget type.
constexpr size_t kStyleTypeLimit = 32;     // "style_" and the type, with the terminator
// Room for 47 characters of text: "_common_default_" takes 16, so a style type at its full 31
// characters still fits uncut.
constexpr size_t kDefaultStyleLimit = 48;  // "_common_default_" and the style type, likewise
// Deeper nesting than this is no page a resource means: instantiation stops there rather
// than run out of stack.
constexpr int32_t kMaxInstantiateDepth = 64;

// A widget's or layout's "id": a hash attribute, or an identifier-value attribute as the
// resource compiler writes a plain "id".
uint32_t WidgetIdValue(const cxml::Element& node) {
    // Returns 0 for a node without an "id". Callers read 0 as "no id", so such a layout is not
    // recorded for morphing and such a widget matches no entry of an init event table. The second
    // attribute form is tried only when the first reports failure.
    cxml::Attribute attr;
    if (node.GetAttribute("id", &attr) < 0) return 0;
    uint32_t value = 0;
    if (attr.GetHash(&value) < 0) attr.GetIDHash(&value);
    return value;
}

// A null text gives false, so an element's name can be passed without a check. The prefix must not
// be null.
bool StartsWith(const char* text, const char* prefix) {
    return text && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Null when no host is current, which leaves FindStyle with the plugin's own styles only.
Plugin* CommonResource() {
    const PluginHost* host = PluginHost::Current();
    return host ? host->GetCommonResourcePlugin() : nullptr;
}

}  // namespace

// The record owns the widget's parameter set and whatever set a layout entry holds. Most entries
// may hold null, which delete accepts.
WidgetResourceInfo::~WidgetResourceInfo() {
    delete m_wparam;
    for (LayoutData& layout : m_list_layout) delete layout.m_param;
}

// Looks only at the first user data slot. The null test has to come before the typeid, which
// dereferences the pointer, and user data of an unrelated class ends as null through the
// dynamic_cast.
WidgetResourceInfo* WidgetResourceInfo::Of(const ui::Widget* widget) {
    ui::Widget::UserData* data = widget ? widget->m_user_data2[0] : nullptr;
    if (!data) return nullptr;
    // The plugin's own records, which is what the slot holds, need no search of the hierarchy.
    if (typeid(*data) == typeid(WidgetResourceInfo)) return static_cast<WidgetResourceInfo*>(data);
    return dynamic_cast<WidgetResourceInfo*>(data);
}

// Gives the key that styles are filed and searched under: "button" becomes "style_button".
// CreateStyle and CreateWidget both go through here, so a long type is cut the same way on both
// sides and still matches.
quv::string Plugin::StyleTypeName(const char* widget_type) {
    quv::string text = "style_";
    text.append(widget_type ? widget_type : "");
    if (text.size() > kStyleTypeLimit - 1) text.resize(kStyleTypeLimit - 1);
    return text;
}

// For "style_button" the id is made from "_common_default_style_button". A null style type leaves
// just the prefix.
IDParam Plugin::DefaultStyleId(const char* style_type) {
    quv::string text = "_common_default_";
    text.append(style_type ? style_type : "");
    if (text.size() > kDefaultStyleLimit - 1) text.resize(kDefaultStyleLimit - 1);
    return IDParam(text.c_str());
}

// A failed lookup gives 0, which callers take as "no reference": InstantiateWidget opens no
// template for it, and a style of 0 leads to the default style.
uint32_t Plugin::RefValue(const cxml::Element& node, const char* attr) {
    uint32_t value = 0;
    cxml::Element entity;
    return cxml::util::GetIDHashRef(node, attr, &value, &entity) == 0 ? value : 0;
}

// The plugin's own style hides one with the same type and id in the common resource plugin. The
// test against this keeps the common plugin from searching its own table twice. The result stays
// owned by the manager it was found in.
VersatileParam* Plugin::FindStyle(const char* style_type, const IDParam& style_id) const {
    if (VersatileParam* own = style_param_manager.FindParam(style_type, style_id)) return own;
    const Plugin* common = CommonResource();
    return common && common != this ? common->style_param_manager.FindParam(style_type, style_id)
                                    : nullptr;
}

// The temporary style type string lives until the end of the full expression, so its c_str() is
// valid throughout the call.
ui::Widget* Plugin::CreateWidget(ui::Widget* parent, const char* widget_type,
                                 const IDParam& widget_name, const IDParam& style_id) {
    return CreateWidgetWithStyleType(parent, widget_type, widget_name,
                                     StyleTypeName(widget_type).c_str(), style_id);
}

ui::Widget* Plugin::CreateWidgetWithStyleType(ui::Widget* parent, const char* widget_type,
                                              const IDParam& widget_name, const char* style_type,
                                              const IDParam& style_id) {
    return CreateWidgetFromRecord(FindFactory(widget_type), parent, widget_name, style_type,
                                  style_id);
}

// Everything that can refuse the request, a missing parent, style or factory, is checked before
// the widget is made, so those failures leave nothing to undo. The record may be null, as when
// FindFactory knows no such type. A widget is not created without a style.
ui::Widget* Plugin::CreateWidgetFromRecord(const ui::FactoryFuncTable* record, ui::Widget* parent,
                                           const IDParam& widget_name, const char* style_type,
                                           const IDParam& style_id) {
    if (!parent) return nullptr;
    // An id of 0 is replaced by the default for the style type. This resolved name, not the 0,
    // goes into the widget's record and to its parameter set.
    const IDParam style_name = style_id.GetIDHash() != 0 ? style_id : DefaultStyleId(style_type);
    VersatileParam* style = FindStyle(style_type, style_name);
    if (!style || !record || !record->m_factory_widget) return nullptr;
    ui::Widget* widget = record->m_factory_widget(parent);
    if (!widget) return nullptr;
    widget->m_name = widget_name;
    // The style, the widget parameters and, for a widget built from a resource, its layout set
    // each add a deletion callback: room for all of them at once.
    widget->m_list_delete_cb.reserve(widget->m_list_delete_cb.size() + 3);
    param_bridge::ApplyStyle(style, widget);
    // The allocation may yield null. The widget is still returned then, but without a record
    // WidgetResourceInfo::Of gives null and neither morphing nor writing works on it.
    auto* info = new (std::nothrow) WidgetResourceInfo(this, style_name);
    // The slot owns its object, so whatever the widget's factory put there is deleted before the
    // new record takes its place.
    delete widget->m_user_data2[0];
    widget->m_user_data2[0] = info;
    ui::WidgetParam* made = record->m_factory_param ? record->m_factory_param() : nullptr;
    // A type without a parameter factory, or whose set is not accepted here, gets no m_wparam;
    // InstantiateWidget then skips reading its attributes. With no record to own the set, it is
    // deleted at once.
    if (VersatileParam* wparam = param_bridge::WidgetParam(made)) {
        wparam->m_id = widget_name;
        wparam->AttachPlugin(this);
        param_bridge::AttachWidgetParam(wparam, widget, style_name);
        if (info)
            info->m_wparam = wparam;
        else
            delete wparam;
    }
    return widget;
}

// Files the new style under the key StyleTypeName derives, the one CreateWidget searches for this
// widget type. Returns -1 for a null type or when the factory gives no style. After AddParam the
// manager holds the style.
int32_t Plugin::CreateStyle(const char* widget_type, const IDParam& id) {
    if (!widget_type) return -1;
    VersatileParam* style = param_bridge::StyleParam(CallFactoryStyle(widget_type));
    if (!style) return -1;
    style->m_id = id;
    style->AttachPlugin(this);
    style_param_manager.AddParam(StyleTypeName(widget_type).c_str(), id, style);
    return 0;
}

// Acts only with a resource object loaded with the debug symbol option. The text is replaced only
// when the lookup succeeds; otherwise the id keeps what it had.
void Plugin::ReadIdentifierTexts(IDParam* id) const {
    if (!rscobj || !(option & Option_ResourceLoadWithDebugSymbol)) return;
    quv::string text;
    if (DebugSymbolText(id->GetIDHash(), &text) == 0) id->m_id = text;
}

// Builds one element and, by recursion, its subtree. The order is: widget with style, first
// layout, init callback, children, then the widget's own attributes, and last its place behind the
// sibling. Elements named "layout_..." return at once because InstantiateWidget_Layout reads them
// from their parent.
void Plugin::InstantiateWidget(const cxml::Element& node, ui::Widget* parent_widget,
                               bool is_template, InitEventFunctionEntry2* event_handler_table,
                               ui::Widget* sibling) {
    const char* element_name = node.GetName();
    if (!element_name || !parent_widget || StartsWith(element_name, "layout_")) return;
    // The depth test comes before MarkBuilt, so an element refused for its depth is not recorded
    // as built. The counter runs from 0, so elements at depths 0 to 63 are built and one at 64 is
    // not.
    if (instantiate_depth >= kMaxInstantiateDepth) return;
    // An element already built, recognised by its offset, is skipped together with its subtree.
    if (!MarkBuilt(node.offset)) return;
    ++instantiate_depth;
    if (StartsWith(element_name, "template_ref")) {
        // The depth counter stays raised during TemplateOpen, so widgets this plugin builds inside
        // it count towards the same limit. The event table and the sibling are passed on because
        // the reference itself becomes no widget.
        if (const uint32_t value = RefValue(node, "template"))
            TemplateOpen(parent_widget, IDParam(value), {event_handler_table, sibling});
        // Each way out after the increment has to lower the counter again, or later builds would
        // reach the limit too early.
        --instantiate_depth;
        return;
    }
    IDParam style_id(RefValue(node, "style")), widget_id(WidgetIdValue(node));
    ReadIdentifierTexts(&style_id);
    ReadIdentifierTexts(&widget_id);
    // One record serves the widget, its parameters and its layout set.
    const ui::FactoryFuncTable* record = FindFactory(element_name);
    // When no widget comes back, the children are not visited either: they would have no parent to
    // attach to.
    ui::Widget* widget = CreateWidgetFromRecord(record, parent_widget, widget_id,
                                                StyleTypeName(element_name).c_str(), style_id);
    if (widget) {
        // WriteWidget leaves out widgets with this mark unless it is asked to write templates. The
        // flag is passed down, so the whole subtree carries it.
        if (is_template) widget->m_under_template = true;
        WidgetResourceInfo* info = WidgetResourceInfo::Of(widget);
        // MorphWidgetLayout needs this element later: its name selects the layout factory.
        if (info) info->m_node = node;
        InstantiateWidget_Layout(node, widget, info, record);
        InstantiateWidget_InitEventHandler(widget_id, widget, event_handler_table);
        // Children go under the internal widget, which need not be the widget itself. They get no
        // sibling, since only the root of a build is placed relative to one.
        cxml::util::ForEachChild(node, [&](const cxml::Element& child) {
            InstantiateWidget(child, widget->GetInternalWidget(), is_template, event_handler_table,
                              nullptr);
        });
        // The serializer exists only between Create and Destroy, while the parameter set stays in
        // the record; WriteWidget creates a serializer for it again when writing.
        if (info && info->m_wparam) {
            info->m_wparam->Create(VersatileParam::SERIALIZER);
            info->m_wparam->Read(&node);
            info->m_wparam->Set();
            info->m_wparam->Destroy(VersatileParam::SERIALIZER);
        }
        if (sibling) widget->SetBehind(sibling);
    }
    --instantiate_depth;
}

// Keeps built_elements sorted and free of duplicates. Rising offsets are appended without a
// search. With 10 and 30 stored, 40 goes to the end, 20 is inserted between them, and 30 returns
// false.
bool Plugin::MarkBuilt(int32_t offset) {
    auto at = built_elements.empty() || built_elements.back() < offset
                  ? built_elements.end()
                  : std::lower_bound(built_elements.begin(), built_elements.end(), offset);
    if (at != built_elements.end() && *at == offset) return false;
    built_elements.insert(at, offset);
    return true;
}

// The layout parameter type is complete here, so delete runs its destructor.
void Plugin::DeleteLayout::operator()(ui::WidgetLayoutParam* layout) const {
    delete layout;
}

// Applies only the first layout child; the others just wait in the record for MorphWidgetLayout.
// The record must not be null, which holds because the caller has already built a widget from it.
void Plugin::InstantiateWidget_Layout(const cxml::Element& node, ui::Widget* widget,
                                      WidgetResourceInfo* wri, const ui::FactoryFuncTable* record) {
    cxml::Element first;
    cxml::util::ForEachChild(node, [&](const cxml::Element& child) {
        if (!StartsWith(child.GetName(), "layout_")) return;
        if (!first) first = child;
        const uint32_t value = WidgetIdValue(child);
        // A layout without an id is not recorded, though it is still applied when it comes first.
        // The entry starts without a parameter set, so morphing to it reads the node.
        if (wri && value != 0) wri->m_list_layout.push_back({IDParam(value), child, nullptr});
    });
    if (!first || !record->m_factory_layout) return;
    const uint32_t resolutions = first.GetNumChild();
    // The plain set of a layout without per-resolution entries lists the same fields for every
    // widget: one such set is kept, listed once, and attached to each widget in turn that the
    // same factory serves. A build nested in its work finds none kept and makes its own.
    std::unique_ptr<ui::WidgetLayoutParam, DeleteLayout> layout;
    // Reuse requires the same factory function, since a set made by another factory may be of
    // another type.
    const bool listed =
        resolutions == 0 && kept_layout && record->m_factory_layout == kept_layout_factory;
    if (listed)
        layout = std::move(kept_layout);
    else
        layout.reset(record->m_factory_layout());
    if (!layout) return;
    const ui::WidgetLayoutParam& made = *layout;
    // The exact type is compared, so a class derived from the plain set is never kept for reuse.
    const bool plain = resolutions == 0 && typeid(made) == typeid(ui::WidgetLayoutParam);
    layout->Attach(widget);
    // Attaching left the plain set without per-resolution arrays already.
    if (!plain) layout->InitResolution(static_cast<int32_t>(resolutions));
    // A reused set still has the serializer of its first Create; a second Create would list its
    // fields again.
    if (!listed) layout->Create(VersatileParam::SERIALIZER);
    layout->Read(&first);
    layout->Set();
    if (plain) {
        // The set is detached before it is kept, so it holds on to no widget between builds. If a
        // nested build has stored its own set meanwhile, this one is deleted on return.
        layout->Detach();
        if (!kept_layout) {
            kept_layout = std::move(layout);
            kept_layout_factory = record->m_factory_layout;
        }
        return;
    }
    layout->Destroy(VersatileParam::SERIALIZER);
}

void Plugin::InstantiateWidget_InitEventHandler(const IDParam& id, ui::Widget* widget,
                                                InitEventFunctionEntry2* table) {
    if (table) {
        // The table ends at the entry whose id is 0. The first match wins and GetInitEventHandler
        // is not asked. A widget without an id can't match, because the loop stops before
        // comparing a 0.
        for (const InitEventFunctionEntry2* e = table; e->id.GetIDHash() != 0; ++e) {
            if (e->id.GetIDHash() != id.GetIDHash()) continue;
            widget->AddEventCallback(ui::Handler::CB_STATE_INIT, e->func, e->userdata);
            return;
        }
    }
    widget->AddEventCallback(ui::Handler::CB_STATE_INIT, GetInitEventHandler(id), nullptr);
}

// The attribute's text names the handler. A missing attribute registers nothing.
void Plugin::InstantiateWidget_EventHandler(const cxml::Element& node, ui::Widget* widget,
                                            const char* event_name, int32_t event_type) {
    const char* value = nullptr;
    uint32_t length = 0;
    if (cxml::util::GetString(node, event_name, &value, &length) != 0 || !value) return;
    widget->AddEventCallback(event_type, GetEventHandler(value), nullptr);
}

void Plugin::InstantiateWidget_LayoutHandler(const cxml::Element& node, ui::Widget* widget,
                                             const char* layout_name) {
    const char* value = nullptr;
    uint32_t length = 0;
    if (cxml::util::GetString(node, layout_name, &value, &length) != 0 || !value) return;
    // The widget owns its layouter. The new one is created and bound before the old one is
    // deleted, so a failed allocation leaves the old one working.
    auto* layouter = new (std::nothrow) ui::Layouter(GetLayoutHandler(value), nullptr);
    if (!layouter) return;
    layouter->BindWidget(widget);
    delete widget->m_layouter;
    widget->m_layouter = layouter;
}

// The element's own name serves as the style type here, without StyleTypeName. If no style is
// found, the widget stays as it is.
void Plugin::InstantiateWidget_Style(const cxml::Element& node, ui::Widget* widget) {
    uint32_t value = 0;
    cxml::util::GetIDHash(node, "id", &value);
    if (VersatileParam* style = FindStyle(node.GetName(), IDParam(value)))
        param_bridge::ApplyStyle(style, widget);
}

// The handler set lives only for this call: it reads the element, applies the values to the widget
// and is deleted.
void Plugin::InstantiateWidget_HandlerAll(const cxml::Element& node, ui::Widget* widget) {
    if (!node) return;
    ui::WidgetHandlerParam* handler = CallFactoryHandler(node.GetName());
    if (!handler) return;
    handler->AttachPlugin(this);
    handler->AttachWidget(widget);
    handler->Create(VersatileParam::SERIALIZER);
    handler->Read(&node);
    handler->Set();
    handler->Destroy(VersatileParam::SERIALIZER);
    delete handler;
}

// Returns -1 only for a widget without a plugin record; 0 also covers having nothing to apply. The
// factory is chosen by the widget's element name, not by the layout node. The timer is given
// before Set, which applies the values.
int32_t Plugin::MorphWidgetLayout(ui::Widget* widget, const cxml::Element& node, Timer* timer) {
    WidgetResourceInfo* info = WidgetResourceInfo::Of(widget);
    if (!info) return -1;
    if (!info->m_node || !node) return 0;
    ui::WidgetLayoutParam* layout = CallFactoryLayout(info->m_node.GetName());
    if (!layout) return 0;
    layout->Attach(widget);
    layout->Create(VersatileParam::SERIALIZER);
    layout->Read(&node);
    layout->SetTimer(timer);
    layout->Set();
    layout->Destroy(VersatileParam::SERIALIZER);
    delete layout;
    return 0;
}

// The index counts recorded layouts, those with an id. If the first layout child has none and the
// second has one, index 0 is the second child.
int32_t Plugin::MorphWidgetLayout(ui::Widget* widget, uint32_t index, Timer* timer) {
    WidgetResourceInfo* info = WidgetResourceInfo::Of(widget);
    if (!info || index >= info->m_list_layout.size()) return -1;
    WidgetResourceInfo::LayoutData& entry = info->m_list_layout[index];
    // An entry that holds a parameter set is applied again without reading its node.
    if (auto* kept = static_cast<ui::WidgetLayoutParam*>(entry.m_param)) {
        kept->SetTimer(timer);
        kept->Set();
        return 0;
    }
    return entry.m_node ? MorphWidgetLayout(widget, entry.m_node, timer) : 0;
}

// Compares hashes only, so ids without text match too. With duplicate ids the first recorded
// layout is used. An unknown id gives -1.
int32_t Plugin::MorphWidgetLayout(ui::Widget* widget, const IDParam& id, Timer* timer) {
    WidgetResourceInfo* info = WidgetResourceInfo::Of(widget);
    if (!info) return -1;
    for (uint32_t i = 0; i < info->m_list_layout.size(); ++i)
        if (info->m_list_layout[i].m_id.GetIDHash() == id.GetIDHash())
            return MorphWidgetLayout(widget, i, timer);
    return -1;
}

}  // namespace quv
