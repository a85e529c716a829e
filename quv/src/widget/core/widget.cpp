// Widget construction, type test, states, alpha, destruction and rebirth.
#include "widget/core/widget.h"

#include <algorithm>

#include "misc/inputdevice/gesture_listener.h"
#include "thread/cond.h"
#include "widget/core/environment.h"

namespace quv::ui {

const char* const Widget::m_widget_type = "widget_base";
int32_t Widget::s_instance_count = 0;
int32_t Widget::s_base_destroy_count = 1;

namespace {

// The count of destroyed widgets not yet deleted, and the completion that tells a waiting
// thread they are all gone: the count is read under the lock, so what the main thread did
// before it reached 0 is seen by the waiter.
struct DestroyingWidgets {
    thread::Mutex mutex{"quv_widget_destroying"};
    thread::Cond none_left{mutex, "quv_widget_destroyed"};
    int32_t count = 0;
};

// Never destroyed: widgets may still be deleted while the process's statics are torn down.
DestroyingWidgets& Destroying() {
    static DestroyingWidgets* destroying = new DestroyingWidgets;
    return *destroying;
}

}  // namespace

int32_t Widget::GetDestroyingCount() {
    DestroyingWidgets& destroying = Destroying();
    thread::ScopedLock lock(destroying.mutex);
    return destroying.count;
}

void Widget::WaitUntilNoneDestroying() {
    DestroyingWidgets& destroying = Destroying();
    thread::ScopedLock lock(destroying.mutex);
    while (destroying.count > 0) destroying.none_left.Wait();
}

void Widget::ChangeDestroyingCount(int32_t by) {
    DestroyingWidgets& destroying = Destroying();
    thread::ScopedLock lock(destroying.mutex);
    destroying.count += by;
    if (destroying.count <= 0) destroying.none_left.NotifyAll();
}

std::list<Widget::RestructInfo>& Widget::RestructList() {
    static std::list<RestructInfo> s_list_restruct;
    return s_list_restruct;
}

Widget::Widget(Widget* parent, CreateParam* param) : Handler(DEFAULT_EVENT_ENABLE) {
    InitCreateParam(param);
    if (parent)
        SetParent_core(parent, nullptr);
    else
        m_update_flag = 0;
    ChangeState(STATE_INIT, -1);
    SetFocuser(new Focuser(&focuser_space_analysys, nullptr));
    SetDragMode(DRAG_OFF);
    SetPinchMode(PINCH_OFF);
    ++s_instance_count;
}

Widget::~Widget() {
    // Each child's destructor unlinks it from this list.
    while (!m_children.empty()) delete m_children.front();
    // Deleted without DestroyWidget, the widget takes itself out of what would still reach it:
    // a gesture listener's next touch, a grab, hit or focus record, a holder's pointer. A grab
    // still dragging is let go here too.
    if (!m_unhooked) Unhook();
    if (m_env) m_env->ReleaseGrabbedWidget(this);
    // Deferred tree changes that name this widget would otherwise reach it after it is gone.
    RestructList().remove_if([this](const RestructInfo& r) {
        return r.m_new_sibling == this || r.m_parent == this || r.m_tgt_sibling == this;
    });
    // So would the events queued for it (its state changes, listener calls, routed touches, the
    // focus loss of its unhooking).
    if (m_env) m_env->DropEventsFor(this);
    NotifyLayoutAll();
    if (m_parent) m_parent->RemoveChild(this);
    if (m_destroy_counted) ChangeDestroyingCount(-1);
    delete m_layouter;
    delete m_animator;
    delete m_focuser;
    for (auto& entry : m_map_a_listener) delete entry.second;
    m_map_a_listener.clear();
    // Requests queued by callbacks of a tick that never finished.
    for (PendingAnimOp& op : m_pending_anim) delete op.listener;
    for (UserData*& u : m_user_data2) {
        delete u;
        u = nullptr;
    }
    delete m_resolution_timer_next;
    delete m_resolution_timer;
    delete[] m_pos_array;
    delete[] m_size_array;
    delete[] m_rot_array;
    --s_instance_count;
}

void Widget::InitCreateParam(const CreateParam* param) {
    if (!param) return;
    m_parent_protected = param->m_parent_protected;
    m_under_template = param->m_under_template;
}

void Widget::SetFocuser(Focuser* focuser) {
    delete m_focuser;
    m_focuser = focuser;
    if (m_focuser) m_focuser->BindWidget(this);
}

void Widget::EnableFocusEvent(bool on) {
    bool was = IsFocusEnabled();
    Handler::EnableFocusEvent(on);
    if (was != on && m_parent) m_parent->CountFocusEnableChildren(on ? 1 : -1);
}

uint32_t Widget::ChangeState(uint32_t state, int32_t ev_type) {
    if (state == m_state || m_state == STATE_TERM) return 0;
    uint32_t old = m_state;
    m_state = state;
    if ((m_notify_animator_mode & 0xFF) && (m_notify_animator_mode & ANIMATOR_NOTIFY_STATE_CHANGE))
        MarkAnimatorDirty();
    if (m_parent) {
        if (old == STATE_PREPARE)
            m_parent->CountPrepareChildren(-1);
        else if (state == STATE_PREPARE)
            m_parent->CountPrepareChildren(1);
    }
    if (ev_type < 0) {
        switch (state) {
            case STATE_READY:
                ev_type = EV_STATE_READY;
                break;
            case STATE_INIT:
                ev_type = EV_STATE_INIT;
                break;
            case STATE_TERM:
                ev_type = EV_STATE_TERM;
                break;
            case STATE_PREPARE:
                ev_type = EV_STATE_PREPARE;
                break;
            default:
                ev_type = 0;
                break;
        }
    }
    if (m_env && ev_type > 0)
        m_env->EventPushBack(
            Event(static_cast<uint32_t>(ev_type), this, Event::ROUTE_TERM, 0, 0, 0, 0, 0));
    return 0;
}

namespace {

// Adds `diff` to a 16-bit counter up the parent chain, stopping after a root or a scene.
template <class Field>
void CountUp(Widget* w, int32_t diff, Field field) {
    for (; w; w = w->m_parent) {
        uint16_t& counter = w->*field;
        counter = static_cast<uint16_t>(std::clamp<int32_t>(counter + diff, 0, 0xFFFF));
        if (!w->m_parent || w->m_scene == w) break;
    }
}

}  // namespace

void Widget::CountPrepareChildren(int32_t diff) {
    CountUp(this, diff, &Widget::m_prepare_children);
}

void Widget::CountFocusEnableChildren(int32_t diff) {
    CountUp(this, diff, &Widget::m_focusenable_children);
}

void Widget::SetShowAlpha(float alpha, bool recursive) {
    if (alpha >= 0) m_show_alpha = std::min(alpha, 1.0f);
    const bool was_visible = m_show_a_sum >= kVisibleShowAlpha;
    m_show_a_sum = m_show_alpha * (m_parent ? m_parent->m_show_a_sum : 1.0f);
    // The camera leaves out what is nearly transparent: crossing the threshold re-sorts.
    if (was_visible != (m_show_a_sum >= kVisibleShowAlpha)) UpdateSortOrder();
    if (recursive)
        for (Widget* c : m_children) c->SetShowAlpha(-1, true);
}

int32_t Widget::SetMetaAlpha_core(float alpha) {
    // Children that overwrite take the new value through their own setter, which ends their
    // own meta-alpha animations.
    if (alpha >= 0) m_meta_alpha = std::min(alpha, 1.0f);
    bool inherit = (m_meta_a_mode & META_A_INHERIT_SUM) && m_parent;
    m_meta_a_sum = m_meta_alpha * (inherit ? m_parent->m_meta_a_sum : 1.0f);
    for (Widget* c : m_children) {
        if (c->m_meta_a_mode & META_A_INHERIT_OVERWRITE)
            c->SetMetaAlpha(alpha, nullptr, ANIM_META_ALPHA, 0, 0.0f, nullptr, nullptr);
        else
            c->SetMetaAlpha_core(-1.0f);
    }
    return 0;
}

void Widget::NotifyLayoutDirty(uint32_t notify) {
    if (!(notify & m_notify_layout_mode & 0xFF) || !(notify & m_notify_layout_mode & 0xFF00))
        return;
    if (m_parent) MarkLayouterDirty(m_parent);
    if (notify & LAYOUT_FACTOR_SIZE) MarkLayouterDirty(this);
}

void Widget::NotifyAnimatorDirty(uint32_t notify) {
    if ((notify & m_notify_animator_mode & 0xFF) && (notify & m_notify_animator_mode & 0xFF00))
        MarkAnimatorDirty();
}

void Widget::NotifyLayoutAll() {
    if (!(m_notify_layout_mode & 0xFF) || !(m_notify_layout_mode & 0xFF00)) return;
    MarkLayouterDirty(m_parent);
    MarkLayouterDirty(this);
}

void Widget::SetUpdateParam(uint32_t flag) {
    if (flag != UPDATE_MATRIX_LOCAL && flag != UPDATE_MATRIX_WORLD) return;
    if (flag & m_update_flag) return;
    if (flag == UPDATE_MATRIX_LOCAL) {
        m_update_flag |= UPDATE_MATRIX_LOCAL;
        if (m_update_flag & UPDATE_MATRIX_WORLD) return;
    }
    m_update_flag |= UPDATE_MATRIX_WORLD;
    for (Widget* c : m_children) c->SetUpdateParam(UPDATE_MATRIX_WORLD);
}

int32_t Widget::SetModal(uint32_t state) {
    if (!m_env) return -1;
    if (state == m_modal_state) return 0;
    if (state == MODAL_INVALID_OUTSIDE || state == MODAL_VALID_OUTSIDE) {
        m_modal_state = static_cast<uint8_t>(state);
        return m_env->RegisterModalWidget(this, state);
    }
    if (state == MODAL_OFF) {
        m_modal_state = MODAL_OFF;
        return m_env->ReleaseModalWidget(this);
    }
    return -1;
}

void Widget::RemoveDeleteCallback(DeleteCB func, void* data) {
    for (auto it = m_list_delete_cb.begin(); it != m_list_delete_cb.end(); ++it) {
        if (it->func == func && it->data == data) {
            m_list_delete_cb.erase(it);
            return;
        }
    }
}

void Widget::DestroyWidget() {
    if (IsDestroy() || m_on_destroy < 0) return;
    m_on_destroy = -1;
    for (Widget* c : std::vector<Widget*>(m_children.begin(), m_children.end())) c->DestroyWidget();
    NotifyLayoutAll();
    ChangeState(STATE_TERM, -1);
    // Every finger lets go and the grab record is freed while the widget still lives; the end
    // events are delivered before the destroy pass frees it.
    if (IsGrabbed()) GrabRelease_core(-1, false);
    Unhook();
    m_on_destroy = s_base_destroy_count;
    ChangeDestroyingCount(+1);
    m_destroy_counted = true;
}

void Widget::Unhook() {
    m_unhooked = true;
    if (m_parent && m_parent->m_dispatch_target == this) m_parent->m_dispatch_target = nullptr;
    forget_gesture_listeners();
    DropSceneDebugFocus(this);
    detach_environment();
    // A callback may add or remove entries (a group member unhooking itself): walk a snapshot
    // and skip the entries removed meanwhile.
    std::vector<DeleteCBInfo> snapshot = m_list_delete_cb;
    for (const DeleteCBInfo& cb : snapshot) {
        bool still = std::any_of(
            m_list_delete_cb.begin(), m_list_delete_cb.end(),
            [&](const DeleteCBInfo& e) { return e.func == cb.func && e.data == cb.data; });
        if (still && cb.func) cb.func(this, cb.data);
    }
}

void Widget::RebirthWidget(bool recursive) {
    if (!IsDestroy()) return;
    m_on_destroy = 0;
    m_unhooked = false;
    if (m_parent) m_parent->RebirthWidget(false);
    if (recursive)
        for (Widget* c : m_children) c->RebirthWidget(false);
    ChangeState(STATE_INIT, -1);
    NotifyLayoutAll();
    ChangeDestroyingCount(-1);
    m_destroy_counted = false;
}

bool Widget::UpdateDestroy(Widget* w) {
    for (auto it = w->m_children.begin(); it != w->m_children.end();) {
        Widget* c = *it++;  // the child may unlink itself
        UpdateDestroy(c);
    }
    if (!w->IsDestroy()) return false;
    if (--w->m_on_destroy > 0) return false;
    if (!w->m_children.empty()) {
        w->m_on_destroy = 1;  // tried again on the next pass
        return false;
    }
    delete w;  // its destructor takes it out of the destroying count
    return true;
}

}  // namespace quv::ui
