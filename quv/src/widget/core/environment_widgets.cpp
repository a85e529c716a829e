// The environment's registrations that follow widgets: layer roots and their scenes, the
// focused widgets, the modal widgets and the hit stack.
#include <algorithm>

#include "widget/core/environment.h"
#include "widget/core/widget.h"

namespace quv::ui {

namespace {
constexpr float kFocusMoveAnimated = 100.0f;  // any positive value animates the move
}  // namespace

Widget* Environment::GetLayerRoot(int entry) {
    auto it = m_map_root_widget.find(entry);
    return it == m_map_root_widget.end() ? nullptr : it->second;
}

Widget* Environment::MakeLayerRoot(int entry) {
    Widget*& root = m_map_root_widget[entry];
    if (!root) {
        root = new Widget(nullptr, nullptr);
        root->m_name = IDParam("root_widget");
        root->SetEnvironment(this);
    }
    return root;
}

int32_t Environment::RegisterScene(int entry, Widget* scene, Widget* sibling) {
    if (!scene || entry > 0xFFFF) return -1;
    scene->SetParent_core(MakeLayerRoot(entry), sibling);
    m_dirty_scene_struct = true;
    return 0;
}

int32_t Environment::RemoveScene(int entry, Widget* scene) {
    Widget* root = GetLayerRoot(entry);
    if (!root) return -1;
    m_dirty_scene_struct = true;
    return root->RemoveChild(scene) ? 1 : 0;
}

int32_t Environment::GetSceneNum(int entry) {
    Widget* root = GetLayerRoot(entry);
    return root ? static_cast<int32_t>(root->m_children.size()) : -1;
}

void Environment::PostDo(int32_t dotype, Widget* target) {
    Event e;
    e.Do(static_cast<uint32_t>(dotype), target);
    EventDoPushBack(e);
}

void Environment::DropEventsFor(const Handler* target) {
    m_ev_queue.DropTarget(target);
    auto named = [target](const Event& e) { return e.GetTarget() == target; };
    m_ev_subrouting.remove_if(named);
    m_ev_doevent.remove_if(named);
}

void Environment::ReleaseRecord(int index) {
    FocusInfo& f = m_focus_info[index];
    Widget* old = f.focused_widget;
    old->m_focused = false;
    f.focused_widget = nullptr;
    PostDo(Handler::CB_FOCUS_OUT, old);
}

int32_t Environment::RegisterFocusedWidget(Widget* w, int focus_id) {
    if (focus_id < 0) focus_id = 0;
    if (focus_id >= MAX_FOCUS) return -1;
    if (Widget* old = m_focus_info[focus_id].focused_widget) {
        // The first record that holds the old widget is the one cleared.
        for (int i = 0; i < MAX_FOCUS; ++i) {
            if (m_focus_info[i].focused_widget == old) {
                ReleaseRecord(i);
                break;
            }
        }
    }
    m_focus_info[focus_id].focused_widget = w;
    if (w) {
        w->m_focused = true;
        UpdateFocusView(kFocusMoveAnimated, -1);
        PostDo(Handler::CB_FOCUS_IN, w);
    }
    return 0;
}

int32_t Environment::ReleaseFocusedWidget(int focus_id) {
    if (focus_id < 0) focus_id = 0;
    if (focus_id >= MAX_FOCUS || !m_focus_info[focus_id].focused_widget) return -1;
    ReleaseRecord(focus_id);
    return 0;
}

int32_t Environment::ReleaseFocusedWidget(Widget* w) {
    if (!w) return -1;
    for (int i = 0; i < MAX_FOCUS; ++i) {
        if (m_focus_info[i].focused_widget == w) {
            ReleaseRecord(i);
            return 0;
        }
    }
    return -1;
}

int32_t Environment::RegisterModalWidget(Widget* w, uint32_t mode) {
    if (!w || mode >= MODAL_TYPE_MAX || !w->m_scene) return -1;
    Widget* scene = w->m_scene;
    Widget* root = scene->m_parent;
    auto layer = std::find_if(m_map_root_widget.begin(), m_map_root_widget.end(),
                              [&](const auto& entry) { return root && entry.second == root; });
    if (layer == m_map_root_widget.end() || root->m_children.empty()) return -1;
    auto from_last = std::find(root->m_children.rbegin(), root->m_children.rend(), scene);
    if (from_last == root->m_children.rend()) return -1;
    uint32_t position = static_cast<uint32_t>(std::distance(root->m_children.rbegin(), from_last));
    uint32_t base = static_cast<uint32_t>(layer->first) * 0x10000 + position * 0x100;
    for (uint32_t index = 255;; --index) {
        auto it = m_map_modal_info.find(base + index);
        if (it == m_map_modal_info.end()) {
            m_map_modal_info[base + index] = {w, static_cast<int32_t>(mode), layer->first, position,
                                              index};
            if (m_map_modal_info.begin()->first == base + index)
                w->SetFocus(Widget::FOCUS_SEARCH_CHILDREN, 0);
            return 0;
        }
        if (it->second.m_widget == w || index == 0) return -1;
    }
}

int32_t Environment::ReleaseModalWidget(Widget* w) {
    if (!w) return -1;
    for (auto it = m_map_modal_info.begin(); it != m_map_modal_info.end(); ++it) {
        if (it->second.m_widget == w) {
            m_map_modal_info.erase(it);
            return 0;
        }
    }
    return -1;
}

int32_t Environment::AddHitStack(int hit_id, HitInfo* info) {
    if (!info) return -1;
    info->m_hit_id = static_cast<uint32_t>(hit_id);
    m_hit_stack.push_back(*info);
    for (Widget* p = info->m_widget ? info->m_widget->m_parent : nullptr; p; p = p->m_parent) {
        m_hit_stack_parents.remove(p);
        m_hit_stack_parents.push_back(p);
    }
    return 0;
}

int32_t Environment::GetHitStack(HitInfo* out, Widget* w) {
    for (const HitInfo& h : m_hit_stack) {
        if (h.m_widget == w) {
            if (out) *out = h;
            return 0;
        }
    }
    return -1;
}

int32_t Environment::GetLastHitStack(HitInfo* out) {
    if (m_hit_stack.empty()) return -1;
    if (out) *out = m_hit_stack.back();
    return 0;
}

bool Environment::IsHitStackParent(Widget* w) {
    if (std::find(m_hit_stack_parents.begin(), m_hit_stack_parents.end(), w) !=
        m_hit_stack_parents.end())
        return true;
    return GetHitStack(nullptr, w) == 0;
}

void Environment::ClearHitStack() {
    m_hit_stack.clear();
    m_hit_stack_parents.clear();
}

}  // namespace quv::ui
