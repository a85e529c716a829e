// Page debug editing: hiding a page's widgets, and the debug focus whose layout, style and
// widget parameter sets the overlay shows and edits every frame. One focus for the program.
#include <algorithm>

#include "graphics/gutils/hux/gutil.h"
#include "toplevel/plugin.h"
#include "toplevel/plugin_page_debug.h"
#include "toplevel/widget_resource_info.h"
#include "versatileparam/widget_layout_param.h"
#include "widget/w_scene.h"

namespace quv {
namespace {

struct FocusState {
    ui::WidgetLayoutParam* layout = nullptr;  // owned
    VersatileParam* style = nullptr;          // the style manager's
    VersatileParam* widget_param = nullptr;   // the widget's resource info's
    // The plugin whose style and widget the sets belong to.
    const Plugin* owner = nullptr;
};

FocusState& focus() {
    static FocusState s;
    return s;
}

}  // namespace

namespace page_debug {

void ReleaseFocusState() {
    FocusState& s = focus();
    if (s.layout) {
        s.layout->Destroy(VersatileParam::VISUALIZER);
        delete s.layout;
    }
    if (s.style) s.style->Destroy(VersatileParam::VISUALIZER);
    if (s.widget_param) s.widget_param->Destroy(VersatileParam::VISUALIZER);
    s = FocusState();
}

VersatileParam* FocusedLayout() {
    return focus().layout;
}
VersatileParam* FocusedStyle() {
    return focus().style;
}
VersatileParam* FocusedWidgetParam() {
    return focus().widget_param;
}

void End() {
    gutil::debug::RemoveDebugGuiFuncs(Plugin::DrawVisualParams);
    ReleaseFocusState();
}

}  // namespace page_debug

int32_t Plugin::SetPageDebugMode(const IDParam& id, PageDebugMode mode, bool on) {
    ui::Scene* scene = PageRoot(id);
    if (!scene) return -1;
    if (mode == PageDebugMode_PageHide) {
        scene->SetDebugMode(on ? ui::Scene::DEBUG_AUTH_HIDEALL : ui::Scene::DEBUG_OFF);
    } else if (mode == PageDebugMode_PageVisual) {
        if (on) {
            scene->SetDebugMode(ui::Scene::DEBUG_AUTH_LAYOUT);
            scene->SetDebugFocusFunc(PageDebugFocusCB);
            gutil::debug::AddDebugGuiFunc(DrawVisualParams, this);
        } else {
            gutil::debug::RemoveDebugGuiFunc(DrawVisualParams, this);
            page_debug::ReleaseFocusState();
            scene->SetDebugFocusFunc(nullptr);
            scene->SetDebugMode(ui::Scene::DEBUG_OFF);
        }
    }
    return 0;
}

void Plugin::PageDebugFocusCB(ui::Widget* curr, ui::Widget* pre, void*) {
    if (!curr) return;
    if (pre) {
        auto& list = pre->m_list_delete_cb;
        const auto first = std::find_if(
            list.begin(), list.end(), [](const auto& e) { return e.func == WidgetDebugDeleteCb; });
        if (first != list.end()) list.erase(first);
    }
    if (curr->m_list_delete_cb.size() == curr->m_list_delete_cb.capacity())
        curr->m_list_delete_cb.reserve(curr->m_list_delete_cb.size() + 10);
    curr->AddDeleteCallback(WidgetDebugDeleteCb, nullptr);

    FocusState& s = focus();
    const char* type = curr->GetTypeName();
    if (s.layout) {
        s.layout->Destroy(VersatileParam::VISUALIZER);
        delete s.layout;
    }
    s.layout = CallFactoryLayout(type);
    if (s.layout) {
        s.layout->Attach(curr);
        if (curr->m_pos_array_num) s.layout->InitResolution(curr->m_pos_array_num);
        s.layout->Create(VersatileParam::VISUALIZER);
        s.layout->Get();
    }
    if (s.style) s.style->Destroy(VersatileParam::VISUALIZER);
    s.style = nullptr;
    if (s.widget_param) s.widget_param->Destroy(VersatileParam::VISUALIZER);
    s.widget_param = nullptr;
    s.owner = nullptr;
    if (WidgetResourceInfo* info = WidgetResourceInfo::Of(curr)) {
        s.owner = info->m_plugin;
        if (info->m_plugin) {
            s.style = info->m_plugin->style_param_manager.FindParam(StyleTypeName(type).c_str(),
                                                                    info->m_style_id);
            if (s.style) s.style->Create(VersatileParam::VISUALIZER);
        }
        s.widget_param = info->m_wparam;
        if (s.widget_param) s.widget_param->Create(VersatileParam::VISUALIZER);
    }
}

void Plugin::DrawVisualParams(void*) {
    FocusState& s = focus();
    for (VersatileParam* set : {static_cast<VersatileParam*>(s.layout), s.style, s.widget_param}) {
        if (!set) continue;
        set->OnUpdate();
        set->OnDraw();
    }
}

void Plugin::WidgetDebugDeleteCb(ui::Widget*, void*) {
    page_debug::ReleaseFocusState();
}

void Plugin::ReleaseDebugState() {
    gutil::debug::RemoveDebugGuiFunc(DrawVisualParams, this);
    // The focus sets point into this plugin's styles and widgets, which go with it.
    if (focus().owner == this) page_debug::ReleaseFocusState();
}

}  // namespace quv
