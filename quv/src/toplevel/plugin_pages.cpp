// Pages and templates: resource pages opened, faded, activated and closed, pages created by
// code, the draw order of a plugin's pages, and templates built into existing widgets.
#include <algorithm>
#include <cstring>
#include <new>

#include "misc/timer/timer.h"
#include "resource/cxml/library/cxml_util.h"
#include "resource/resource/library/resource_obj.h"
#include "toplevel/plugin.h"
#include "toplevel/plugin_host.h"
#include "toplevel/plugin_param_bridge.h"
#include "versatileparam/resource_param.h"
#include "widget/screen.h"
#include "widget/w_camera.h"
#include "widget/w_scene.h"

namespace quv {
namespace {

// In milliseconds: a fade asked for without a timer still fades, over this time, instead of
// switching at once.
constexpr float kDefaultFadeMs = 200.0f;
constexpr int32_t kShowHideOption = 2;

bool IsPage(const cxml::Element& node) {
    const char* element_name = node.GetName();
    return element_name && std::strcmp(element_name, "page") == 0;
}

// The lookup's result is not checked because value starts at 0, and PageOpen treats 0 as a page
// without an id and leaves the scene's name unset.
uint32_t IdValue(const cxml::Element& node) {
    uint32_t value = 0;
    cxml::util::GetIDHash(node, "id", &value);
    return value;
}

// Separate lookups give separate Element objects, so sameness means the same offset in the same
// document.
bool SameElement(const cxml::Element& a, const cxml::Element& b) {
    return a.doc == b.doc && a.offset == b.offset;
}

// Fade duration in milliseconds: the timer's total, or the default without a timer. A timer
// holds at least one tick, so a total of one tick or less is a fade of 0: at once.
float FadeMs(const Timer* timer) {
    if (!timer) return kDefaultFadeMs;
    const float ms = timer->GetTotalTime();
    // The tick unit is scaled by 1000 to match a total in milliseconds. With a tick of 1/60 s the
    // limit is about 16.7, so a total of 16 gives 0 and a total of 100 stays 100.
    return ms <= Timer::GetTickUnit() * 1000.0f ? 0.0f : ms;
}

// Scenes without a screen of their own draw on the root screen.
void AttachRootScreen(ui::Scene* scene) {
    if (scene && !scene->GetScreen()) scene->SetScreen(ui::Screen::GetRootScreen());
}

}  // namespace

// Builds only the bare scene of a page made by code; PageOpen files it and gives it a camera.
// Without a host the scene is made with a null environment.
ui::Scene* Plugin::MakePageScene(const IDParam& id, int32_t overwrite_draw_priority) {
    const PluginHost* host = PluginHost::Current();
    ui::Environment* env = host ? host->GetEnvironmentInstance() : nullptr;
    // Zero is a valid override and only a negative value falls back: 0 gives 0, -1 gives the
    // plugin's draw_priority.
    const int priority = overwrite_draw_priority >= 0 ? overwrite_draw_priority : draw_priority;
    auto* scene = new (std::nothrow) ui::Scene(env, priority, nullptr);
    if (!scene) return nullptr;
    AttachRootScreen(scene);
    if (id.GetIDHash() != 0) scene->m_name = id;
    // The hash of the plugin's name marks the scene as this plugin's; GetOpenedPages compares it
    // to pick its own pages out of the shared environment.
    scene->SetNotation(IDParam::ID2IDHash(name));
    return scene;
}

// The page is first hidden without a timer, so that the Show has a hidden state to start from.
void Plugin::FadeIn(ui::Scene* scene, const Timer* timer) {
    scene->Hide(nullptr, true, ui::Widget::ANIM_SHOW_ALPHA, kShowHideOption, 0.0f, nullptr);
    const float ms = FadeMs(timer);
    // The caller's timer gives only the length. The fade runs on a new linear timer, and a length
    // of 0 passes none.
    Timer* fade = ms != 0.0f ? new (std::nothrow)
                                   Timer(ms, Timer::FUNC_LINEAR, Timer::REPEAT_NONE, -1, nullptr)
                             : nullptr;
    scene->Show(fade, true, ui::Widget::ANIM_SHOW_ALPHA, kShowHideOption, 0.0f, nullptr);
}

ui::Scene* Plugin::PageOpen(const IDParam& id, const PageOpenParam& open_param) {
    if (!(open_param.option & PageOption_Create)) {
        cxml::Element node;
        if (!rscobj || rscobj->GetPage(id.GetIDHash(), node) != 0) return nullptr;
        return PageOpen(node, open_param);
    }
    // Created and resource pages share widget_table by hash, so an id the resource already holds
    // is refused; otherwise the two could claim one entry.
    if (rscobj && rscobj->IsRegisteredID(id.GetIDHash())) return nullptr;
    // Creating a page that is already open gives null, unlike opening a resource page twice, which
    // returns the open scene.
    if (GetNodeEntity_Widget(id)) return nullptr;
    ui::Scene* scene = MakePageScene(id, open_param.overwrite_draw_priority);
    if (!scene) return nullptr;
    // Filed twice: widget_table answers PageRoot, while create_page_table tells PageClose that
    // this page has no resource element. Created pages do not enter draw_order.
    SetNodeEntity_Widget(id, scene);
    SetNodeEntity_CreatePage(id, scene);
    ui::Widget::CreateParam camera_param{1, 1, 0, 0};
    new (std::nothrow) ui::Camera(scene, &camera_param);
    if (open_param.fade) FadeIn(scene, open_param.timer);
    return scene;
}

ui::Scene* Plugin::PageOpen(const cxml::Element& node, const PageOpenParam& open_param) {
    if (!initialized || !IsPage(node)) return nullptr;
    const uint32_t value = IdValue(node);
    // An open page is returned as it stands; the handlers, priority and fade of this call are not
    // applied to it.
    if (ui::Scene* open = PageRoot(IDParam(value))) return open;
    IDParam page_id(value);
    const uint32_t style_value = RefValue(node, "style");
    IDParam style_id(style_value);
    ReadIdentifierTexts(&page_id);
    ReadIdentifierTexts(&style_id);
    // The default applies only when the page names no style. A named style that is not found
    // leaves style null, and the page opens without one.
    if (style_value == 0) style_id = IDParam("_common_default_style_page");
    VersatileParam* style = FindStyle("style_page", style_id);

    const PluginHost* host = PluginHost::Current();
    ui::Environment* env = host ? host->GetEnvironmentInstance() : nullptr;
    const int priority = open_param.overwrite_draw_priority >= 0
                             ? open_param.overwrite_draw_priority
                             : draw_priority;
    auto* scene = new (std::nothrow) ui::Scene(env, priority, nullptr);
    if (!scene) return nullptr;
    AttachRootScreen(scene);
    InstantiateWidget_InitEventHandler(page_id, scene, open_param.event_handler_table);
    // From here on PageRoot returns this scene for the id, also while its children are still being
    // built.
    SetNodeEntity_Widget(node, scene);
    if (value != 0) scene->m_name = page_id;
    if (style) param_bridge::ApplyStyle(style, scene);
    scene->SetNotation(IDParam::ID2IDHash(name));
    ui::Widget::CreateParam camera_param{1, 1, 0, 0};
    new (std::nothrow) ui::Camera(scene, &camera_param);

    const int32_t* origin = nullptr;
    uint32_t count = 0;
    // The array may be shorter than three and missing values count as 0: "10, 20" gives (10, 20,
    // 0). An origin of all zeros makes no call.
    if (cxml::util::GetIntArray(node, "origin", &origin, &count) == 0 && origin) {
        const int32_t x = count > 0 ? origin[0] : 0, y = count > 1 ? origin[1] : 0,
                      z = count > 2 ? origin[2] : 0;
        if (x != 0 || y != 0 || z != 0) scene->SetOrigin(x, y, z, nullptr);
    }
    // Lives until the function returns, so it spans both the template and the page's own children.
    ResourceParam::RoomReuse room_reuse;
    // The template's widgets are built before the page's own children. Its result is ignored, so a
    // template that cannot be opened does not stop the page from opening.
    if (const uint32_t template_value = RefValue(node, "template"))
        TemplateOpen(scene, IDParam(template_value), {open_param.event_handler_table, nullptr});
    BuildOnce([&] {
        cxml::util::ForEachChild(node, [&](const cxml::Element& child) {
            InstantiateWidget(child, scene->GetInternalWidget(), false,
                              open_param.event_handler_table, nullptr);
        });
    });
    AdjustPageDrawOrder(scene, page_id, open_param.overwrite_draw_priority);
    // Comes last, so the page is hidden and shown with its contents already in place.
    if (open_param.fade) FadeIn(scene, open_param.timer);
    return scene;
}

void Plugin::EndFades() {
    // A page still fading out would outlive the tables and pool it draws from: its
    // destruction starts now, and the unload's exit step waits for it to end.
    while (!fading_pages.empty()) {
        ui::Widget* page = fading_pages.back();
        fading_pages.pop_back();
        // The entry is already popped, so the callback has nothing left to erase. Removing it also
        // keeps `this` out of a destruction that may end later.
        page->RemoveDeleteCallback(FadingPageDeleted, this);
        page->DestroyWidget();
    }
}

// `data` is the plugin that registered the callback. A page no longer in the list is simply not
// found.
void Plugin::FadingPageDeleted(ui::Widget* w, void* data) {
    auto& pages = static_cast<Plugin*>(data)->fading_pages;
    pages.erase(std::remove(pages.begin(), pages.end(), w), pages.end());
}

void Plugin::OnAnimPageHideFin(Timer*, ui::AnimListener*, void* data1, void*, void*) {
    auto* scene = static_cast<ui::Widget*>(data1);
    if (!scene) return;
    // The fade is over: the page no longer needs its plugin to destroy it.
    for (const ui::Widget::DeleteCBInfo& cb : scene->m_list_delete_cb) {
        if (cb.func != FadingPageDeleted) continue;
        // Copied out because cb refers to the entry that RemoveDeleteCallback drops. The break is
        // needed for the same reason: the list being walked has changed.
        void* plugin = cb.data;
        FadingPageDeleted(scene, plugin);
        scene->RemoveDeleteCallback(FadingPageDeleted, plugin);
        break;
    }
    scene->DestroyWidget();
}

// Ends a page in one of three ways: destroyed directly without a fade, hidden and destroyed at
// once for a fade of length 0, or kept in fading_pages until OnAnimPageHideFin or EndFades
// destroys it.
void Plugin::CloseScene(ui::Widget* scene, const PageCloseParam& close_param) {
    if (!close_param.fade) {
        scene->DestroyWidget();
        return;
    }
    const float ms = FadeMs(close_param.timer);
    if (ms == 0.0f) {
        scene->Hide(nullptr, true, ui::Widget::ANIM_SHOW_ALPHA, kShowHideOption, 0.0f, nullptr);
        scene->DestroyWidget();
        return;
    }
    auto* fade = new (std::nothrow) Timer(ms, Timer::FUNC_LINEAR, Timer::REPEAT_NONE, -1, nullptr);
    // The page is listed and hooked before Hide starts, so the end-of-fade handler finds the
    // callback that leads back to this plugin.
    fading_pages.push_back(scene);
    scene->AddDeleteCallback(FadingPageDeleted, this);
    scene->Hide(fade, true, ui::Widget::ANIM_SHOW_ALPHA, kShowHideOption, 0.0f, OnAnimPageHideFin);
}

void Plugin::PageClose(const cxml::Element& node, const PageCloseParam& close_param) {
    if (!initialized || !IsPage(node)) return;
    const uint32_t value = IdValue(node);
    ui::Scene* scene = PageRoot(IDParam(value));
    if (!scene) return;
    // Must precede the close: SetDrawOrder_Insert hands listed pages to SetBehind, so a destroyed
    // scene may not stay in draw_order.
    SetDrawOrder_Remove(scene);
    CloseScene(scene, close_param);
    // Cleared even while a fade is still running, so the same id can be opened again as a new
    // scene while the old one fades out.
    ClearNodeEntity_ForEachWidget(node);
    if (SameElement(last_active_page_node, node)) last_active_page_node = cxml::Element();
}

// Pages made by code are looked up first, as they have no element in the resource. Any other id is
// resolved to its element and closed through the overload above.
void Plugin::PageClose(const IDParam& id, const PageCloseParam& close_param) {
    if (ui::Widget* created = GetNodeEntity_CreatePage(id)) {
        CloseScene(created, close_param);
        // Both entries are set to null rather than erased; readers of these tables treat null like
        // a missing entry.
        SetNodeEntity_Widget(id, nullptr);
        SetNodeEntity_CreatePage(id, nullptr);
        return;
    }
    cxml::Element node;
    if (rscobj && rscobj->GetPage(id.GetIDHash(), node) == 0) PageClose(node, close_param);
}

void Plugin::PageCloseAll() {
    if (rscobj) {
        const cxml::Element table = rscobj->GetTableElement(resource::TableType_Page);
        cxml::util::ForEachChild(table,
                                 [&](const cxml::Element& e) { PageClose(e, PageCloseParam()); });
    }
    // The ids are collected first because PageClose writes to create_page_table, which should not
    // happen while it is being walked.
    std::vector<quv::string> created;
    for (const auto& [text, page] : create_page_table)
        if (page) created.push_back(text);
    for (const quv::string& text : created) PageClose(IDParam(text.c_str()), PageCloseParam());
    // Comes last because the closes above may have started fades, which would leave pages waiting
    // in fading_pages.
    EndFades();
}

void Plugin::PageActivate(const cxml::Element& node) {
    // Only an open page can become the last active one; for a closed page the earlier choice
    // stays.
    if (initialized && PageRoot(node)) last_active_page_node = node;
}

void Plugin::PageActivate(const IDParam& id) {
    cxml::Element node;
    if (rscobj && rscobj->GetPage(id.GetIDHash(), node) == 0) PageActivate(node);
}

// Takes effect only for the page that is currently the last active one, so a late call for another
// page does not clear it.
void Plugin::PageInactivate(const cxml::Element& node) {
    if (initialized && SameElement(last_active_page_node, node))
        last_active_page_node = cxml::Element();
}

void Plugin::PageInactivate(const IDParam& id) {
    cxml::Element node;
    if (rscobj && rscobj->GetPage(id.GetIDHash(), node) == 0) PageInactivate(node);
}

ui::Scene* Plugin::PageRoot(const IDParam& id) const {
    // The cast relies on widget_table holding page scenes, which is what both forms of PageOpen
    // file there.
    return static_cast<ui::Scene*>(GetNodeEntity_Widget(id));
}

void Plugin::SetNodeEntity_Widget(const IDParam& id, ui::Widget* widget) {
    widget_table[id.GetIDHash()] = widget;
}

void Plugin::SetNodeEntity_Widget(const cxml::Element& node, ui::Widget* widget) {
    SetNodeEntity_Widget(IDParam(IdValue(node)), widget);
}

ui::Widget* Plugin::GetNodeEntity_Widget(const IDParam& id) const {
    // Uses find rather than operator[], so asking for an unknown id adds no entry. Null means
    // either never opened or already closed.
    const auto found = widget_table.find(id.GetIDHash());
    return found != widget_table.end() ? found->second : nullptr;
}

ui::Widget* Plugin::GetNodeEntity_Widget(const cxml::Element& node) const {
    return GetNodeEntity_Widget(IDParam(IdValue(node)));
}

void Plugin::ClearNodeEntity_ForEachWidget(const cxml::Element& node) {
    SetNodeEntity_Widget(node, nullptr);
}

void Plugin::SetNodeEntity_CreatePage(const IDParam& id, ui::Widget* widget) {
    // Keyed by the identifier's text, not its hash, so that PageCloseAll and the page listings can
    // get the id back.
    create_page_table[id.GetID()] = widget;
}

ui::Widget* Plugin::GetNodeEntity_CreatePage(const IDParam& id) const {
    const auto found = create_page_table.find(id.GetID());
    return found != create_page_table.end() ? found->second : nullptr;
}

ui::Scene* Plugin::PageRoot(const cxml::Element& node) const {
    return static_cast<ui::Scene*>(GetNodeEntity_Widget(node));
}

// Gives a page its rank from its place in the resource's page table: the first page gets 0, the
// second -1, the third -2. A page that is not in the table gets no place in draw_order.
void Plugin::AdjustPageDrawOrder(ui::Scene* page, const IDParam& id, int overwrite_draw_priority) {
    if (!rscobj) return;
    const cxml::Element table = rscobj->GetTableElement(resource::TableType_Page);
    int page_priority = 0;
    cxml::util::FirstChild(table, [&](const cxml::Element& e) {
        if (IdValue(e) != id.GetIDHash()) {
            --page_priority;
            return false;
        }
        SetDrawOrder_Insert(page,
                            overwrite_draw_priority >= 0 ? overwrite_draw_priority : draw_priority,
                            page_priority);
        return true;
    });
}

// Keeps draw_order sorted from high to low, by view priority and then page priority. With (5,0),
// (5,-2), (3,0) listed, a page of (5,-1) goes before (5,-2). Equal entries keep their order of
// arrival.
void Plugin::SetDrawOrder_Insert(ui::Scene* page, int view_priority, int page_priority) {
    const auto before = std::find_if(draw_order.begin(), draw_order.end(), [&](const auto& e) {
        return e.view_priority < view_priority ||
               (e.view_priority == view_priority && e.page_priority < page_priority);
    });
    if (before == draw_order.end()) {
        draw_order.emplace_back(page, view_priority, page_priority);
        return;
    }
    // Done ahead of the insert, which can invalidate `before`.
    page->SetBehind(before->page);
    draw_order.insert(before, DrawOrderElement(page, view_priority, page_priority));
}

void Plugin::SetDrawOrder_Remove(ui::Scene* page) {
    const auto found = std::find_if(draw_order.begin(), draw_order.end(),
                                    [&](const auto& e) { return e.page == page; });
    if (found != draw_order.end()) draw_order.erase(found);
}

template <typename Build>
void Plugin::BuildOnce(Build build) {
    // Each build starts with an empty built_elements and the outer list is put back afterwards, so
    // a template opened while a page is being built does not disturb the page's own record.
    std::vector<int32_t> outer = std::move(built_elements);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    built_elements.clear();
    build();
    built_elements = std::move(outer);
}

int32_t Plugin::TemplateOpen(ui::Widget* parent, const IDParam& template_id,
                             const TemplateOpenParam& template_param) {
    if (rscobj) {
        const cxml::Element tmpl =
            cxml::util::FindChildElement(rscobj->GetTableElement(resource::TableType_Template),
                                         "template", "id", template_id.GetIDHash());
        if (tmpl) {
            // A template that refers to itself, directly or through others, is built once.
            const uint32_t value = template_id.GetIDHash();
            // If A contains B and B contains A, the inner request for A ends here with -1, without
            // trying the common resource.
            if (std::find(opening_templates.begin(), opening_templates.end(), value) !=
                opening_templates.end())
                return -1;
            opening_templates.push_back(value);
            ResourceParam::RoomReuse room_reuse;
            BuildOnce([&] {
                cxml::util::ForEachChild(tmpl, [&](const cxml::Element& child) {
                    InstantiateWidget(child, parent, true, template_param.event_handler_table,
                                      template_param.sibling);
                });
            });
            // Only nesting is blocked: once closed here, the same template can be opened again,
            // for instance for the next widget beside this one.
            opening_templates.pop_back();
            return 0;
        }
    }
    // The plugin's own template wins over a common one of the same id. The test keeps the common
    // plugin from passing the request to itself without end.
    if (!IsCommonResource()) {
        const PluginHost* host = PluginHost::Current();
        if (Plugin* common = host ? host->GetCommonResourcePlugin() : nullptr)
            return common->TemplateOpen(parent, template_id, template_param);
    }
    return -1;
}

}  // namespace quv
