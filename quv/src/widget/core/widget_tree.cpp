// The widget tree: attaching, detaching and reordering at once or deferred, propagation of
// scene and environment, child searches and dispatch targets.
#include <algorithm>

#include "widget/core/environment.h"
#include "widget/core/widget.h"

namespace quv::ui {

Widget::w_list_t::iterator Widget::Find(Widget* child) {
    return std::find(m_children.begin(), m_children.end(), child);
}

bool Widget::IsSelfOrAncestor(const Widget* w) const {
    for (const Widget* p = this; p; p = p->m_parent)
        if (p == w) return true;
    return false;
}

void Widget::RegisterChild(Widget* obj, Widget* sibling) {
    auto at = m_children.end();
    if (sibling && sibling->m_parent == this) at = Find(sibling);
    m_children.insert(at, obj);
    HitSweep::TreeChanged();
    if (int32_t n = obj->PrepareContribution()) CountPrepareChildren(n);
    if (int32_t n = obj->FocusContribution()) CountFocusEnableChildren(n);
    UpdateSortOrder();
    if (IsDestroy()) {
        obj->DestroyWidget();
        m_on_destroy = s_base_destroy_count;
    }
}

bool Widget::RemoveChild(Widget* obj) {
    auto it = Find(obj);
    if (it == m_children.end()) return false;
    m_children.erase(it);
    HitSweep::TreeChanged();
    if (int32_t n = obj->PrepareContribution()) CountPrepareChildren(-n);
    if (int32_t n = obj->FocusContribution()) CountFocusEnableChildren(-n);
    if (m_dispatch_target == obj) m_dispatch_target = nullptr;
    UpdateSortOrder();
    return true;
}

bool Widget::ReorderChild(Widget* obj, Widget* sibling) {
    if (obj == sibling) return true;
    auto it = Find(obj);
    if (it == m_children.end()) return false;
    m_children.erase(it);
    auto at = m_children.end();
    if (sibling && sibling->m_parent == this) at = Find(sibling);
    m_children.insert(at, obj);
    HitSweep::TreeChanged();
    UpdateSortOrder();
    return true;
}

int32_t Widget::SetParent_core(Widget* parent, Widget* sibling) {
    if (IsDestroy()) return -1;
    // A parent inside the widget's own subtree would make a cycle that every walk recurses into.
    if (parent && parent->IsSelfOrAncestor(this)) return -1;
    if (parent && parent == m_parent) {
        NotifyLayoutAll();
        m_parent->ReorderChild(this, sibling);
        return 0;
    }
    bool refocus = false;
    if (m_parent) {
        NotifyLayoutAll();
        if (m_focused && m_env) {
            m_env->ReleaseFocusedWidget(this);
            refocus = true;
        }
        m_parent->RemoveChild(this);
    }
    m_parent = parent;
    if (!parent) {
        SetScene_core(nullptr);
        return 0;
    }
    parent->RegisterChild(this, sibling);
    SetScene_core(parent->m_scene);
    SetEnvironment(parent->m_env);
    m_axis_flip = parent->m_axis_flip;
    SetUpdateParam(UPDATE_MATRIX_WORLD);
    if (refocus) SetFocus(FOCUS_DIRECT, 0);
    if (parent->m_resolution_id >= 0)
        ResetResolution(static_cast<uint32_t>(parent->m_resolution_id), true, true);
    NotifyLayoutAll();
    SetMetaAlpha_core(m_meta_alpha);
    SetShowAlpha(m_show_alpha, true);
    return 0;
}

int32_t Widget::SetScene_core(Widget* scene) {
    if (scene == m_scene) return 0;
    m_scene = scene;
    for (Widget* c : m_children) c->SetScene_core(scene);
    return 0;
}

int32_t Widget::SetEnvironment(Environment* env) {
    if (env == m_env) return 0;
    detach_environment();
    m_env = env;
    if (env) {
        SetEventQueue(env->GetEventQueue());
        if (m_touch_device_region && env->RegisterTouchDeviceRegion(this) < 0)
            m_touch_device_region = false;
    }
    for (Widget* c : m_children) c->SetEnvironment(env);
    return 0;
}

void Widget::detach_environment() {
    if (!m_env) return;
    if (m_modal_state != MODAL_OFF) {
        m_env->ReleaseModalWidget(this);
        m_modal_state = MODAL_OFF;
    }
    if (m_dragged < 0 && m_grabbed >= 0 && m_env->ReleaseGrabbedWidget(m_grabbed, nullptr) == 0)
        m_grabbed = -1;
    m_env->ClearHitInfo(this);
    m_env->GetFocusInfo(0)->RemoveFocusHistory(this);
    m_env->ReleaseFocusedWidget(this);
    if (m_touch_device_region) m_env->RemoveTouchDeviceRegion(this);
}

Widget* Widget::ContainingChild(Widget* parent, Widget* target) {
    for (Widget* w = target; w; w = w->m_parent)
        if (w->m_parent == parent) return w;
    return nullptr;
}

int32_t Widget::SetBehind_core(Widget* target) {
    if (!m_parent) return -1;
    Widget* sibling = target ? ContainingChild(m_parent, target) : nullptr;
    if (!sibling) return -1;
    return SetParent_core(m_parent, sibling);
}

int32_t Widget::SetForward_core(Widget* target) {
    if (!m_parent) return -1;
    Widget* sibling = target ? ContainingChild(m_parent, target) : nullptr;
    if (!sibling) return -1;
    auto next = std::next(m_parent->Find(sibling));
    // Before the sibling's successor; the widget itself is not a valid anchor.
    if (next != m_parent->m_children.end() && *next == this) ++next;
    return SetParent_core(m_parent, next == m_parent->m_children.end() ? nullptr : *next);
}

int32_t Widget::SetBehindOneStep_core() {
    if (!m_parent) return -1;
    auto it = m_parent->Find(this);
    if (it == m_parent->m_children.begin()) return 0;
    return SetParent_core(m_parent, *std::prev(it));
}

int32_t Widget::SetForwardOneStep_core() {
    if (!m_parent) return -1;
    auto next = std::next(m_parent->Find(this));
    if (next == m_parent->m_children.end()) return 1;
    return SetForward_core(*next);
}

int32_t Widget::SetBehindMost_core() {
    if (!m_parent) return -1;
    return SetParent_core(m_parent, m_parent->m_children.front());
}

int32_t Widget::SetForwardMost_core() {
    if (!m_parent) return -1;
    return SetParent_core(m_parent, nullptr);
}

int32_t Widget::SetParent(Widget* parent, Widget* sibling, int32_t flag) {
    if (!parent || IsDestroy()) return -1;
    if (parent->IsSelfOrAncestor(this)) return -1;  // a cycle
    RestructList().push_back({parent, this, sibling, flag});
    return 0;
}

int32_t Widget::SetBehind(Widget* target) {
    if (!target || target == this || !m_parent || IsDestroy()) return -1;
    RestructList().push_back({m_parent, this, target, REORDER_BEHIND});
    return 0;
}

int32_t Widget::SetForward(Widget* target) {
    if (!target || target == this || !m_parent || IsDestroy()) return -1;
    RestructList().push_back({m_parent, this, target, REORDER_FORWARD});
    return 0;
}

void Widget::UpdateRestruct() {
    std::list<RestructInfo> records;
    records.swap(RestructList());
    for (const RestructInfo& r : records) {
        Widget* w = r.m_new_sibling;
        Widget* parent = w->m_parent;
        switch (r.m_reorder_flag) {
            case REORDER_BEHIND: {
                Widget* sibling =
                    parent && r.m_tgt_sibling ? ContainingChild(parent, r.m_tgt_sibling) : nullptr;
                if (sibling) w->SetParent_core(parent, sibling);
                break;
            }
            case REORDER_FORWARD:
                w->SetForward_core(r.m_tgt_sibling);
                break;
            case REORDER_BEHIND_ONE_STEP:
                w->SetBehindOneStep_core();
                break;
            case REORDER_FORWARD_ONE_STEP:
                w->SetForwardOneStep_core();
                break;
            case REORDER_BEHIND_MOST:
                if (parent) w->SetBehindMost_core();
                break;
            case REORDER_FORWARD_MOST:
                if (parent) w->SetForwardMost_core();
                break;
            default:
                // SetParent_core refuses a parent that has meanwhile come under the widget.
                w->SetParent_core(r.m_parent, r.m_tgt_sibling);
                break;
        }
    }
}

Widget* Widget::FindChild(const IDParam& id_name, int32_t option) {
    if (id_name.GetIDHash() == 0) return nullptr;
    for (Widget* c : m_children) {
        if (c->IsDestroy()) continue;
        if (c->m_name.GetIDHash() == id_name.GetIDHash()) return c;
        if (option == FIND_DIRECT_ONLY) continue;
        if (Widget* hit = c->FindChild(id_name, option))
            return option == FIND_RECURSIVE_DIRECT ? c : hit;
    }
    return nullptr;
}

Widget* Widget::FindChild(Widget* obj, int32_t option) {
    if (!obj) return nullptr;
    if (option == FIND_DIRECT_ONLY)
        return obj->m_parent == this && !obj->IsDestroy() ? obj : nullptr;
    return obj->IsSelfOrAncestor(this) ? obj : nullptr;
}

Widget* Widget::GetChild(int32_t num) const {
    // Negative indexes name no child.
    if (num < 0 || static_cast<size_t>(num) >= m_children.size()) return nullptr;
    return *std::next(m_children.begin(), num);
}

int32_t Widget::RegisterDispatchTarget(Widget* target, bool recursive) {
    if (!target || target->IsDestroy()) return -1;
    m_dispatch_target = target;
    if (recursive && m_parent) return m_parent->RegisterDispatchTarget(this, true);
    return 0;
}

int32_t Widget::RemoveDispatchTarget(Widget* target) {
    if (target != m_dispatch_target) return -1;
    m_dispatch_target = nullptr;
    return 0;
}

}  // namespace quv::ui
