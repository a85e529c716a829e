// The environment's frame: the event loop with its routing by mode and the modal check, the
// pre- and post-update passes, the scene order, the touch regions, resolution changes and
// termination.
#include <cmath>

#include "graphics/drawobj/drawobj.h"
#include "misc/inputdevice/touchscreen/touchscreen.h"
#include "widget/core/environment.h"
#include "widget/core/widget.h"
#include "widget/screen.h"
#include "widget/w_camera.h"
#include "widget/w_scene.h"

namespace quv::ui {

namespace {

constexpr float kResolutionChangeMs = 500.0f;
constexpr float kRollThreshold = 0.001f;
constexpr uint32_t kFirstStagePriority = 10;
// The draw objects' dirty countdown as each update pass leaves it.
constexpr uint32_t kDirtyAfterUpdate = 2;
constexpr uint32_t kDirtyAfterUpdatePost = 1;

// Both masks are tested with one AND, so either kind of event passes.
bool IsPointOrTouch(const Event& e) {
    return (e.GetType() & (EV_POINT | EV_TOUCH)) != 0;
}

// A touch reaches a scene whose camera rolls the screen in the camera's turned coordinates.
void RollTouch(Widget* scene, Event& e) {
    if (!scene->IsInherit(Scene::TypeName())) return;
    Camera* camera = static_cast<Scene*>(scene)->GetCamera();
    if (!camera) return;
    // The angle is in radians. With a quarter turn, cos is about 0 and sin is 1, so a touch at
    // (100, 20) becomes (-20, 100). Angles under kRollThreshold leave the touch unchanged.
    const float r = camera->GetRollScreen(Widget::GET_CURRENT);
    if (std::fabs(r) < kRollThreshold) return;
    const float x = static_cast<float>(e.data[0]), y = static_cast<float>(e.data[1]);
    const float c = std::cos(r), s = std::sin(r);
    e.data[0] = static_cast<int32_t>(x * c - y * s);
    e.data[1] = static_cast<int32_t>(y * c + x * s);
}

}  // namespace

void Environment::EventLoop() {
    Event e;
    for (;;) {
        // Each pop returns non-zero when its list is empty, so the chain falls through to the next
        // list and the loop ends only when all three are empty. The order is taken anew for every
        // event: what a handler adds to the do-event list runs before the next sub-routed or
        // queued event.
        if (EventDoPopFront(e) != 0 && EventSubPopFront(e) != 0 && m_ev_queue.PopFront(e) != 0) {
            Widget::SetBaseDestroyCount(2);
            return;
        }
        if (e.IsDispatch()) {
            // The top four bits of the detail name the focus record: 0x10000000 selects record 1,
            // and values of 2 or more fall back to record 0. Without a focused widget the event is
            // dropped.
            uint32_t record = e.GetDetail() >> 28;
            Widget* focused = GetFocusedWidget(record < MAX_FOCUS ? static_cast<int>(record) : 0);
            if (!focused) continue;
            e.Term();
            focused->EventExecDispatch(&e);
        } else if (e.IsBroadcast() && !m_scenes_onupdate.empty()) {
            // Front-most scene first; the first that takes the event ends the visit.
            int32_t taken = 0;
            for (auto it = m_scenes_onupdate.rbegin(); it != m_scenes_onupdate.rend(); ++it) {
                // Each scene gets its own copy, so the turn made for one scene's camera doesn't
                // carry over into the next scene's coordinates.
                Event copy = e;
                if (IsPointOrTouch(e)) RollTouch(*it, copy);
                taken = (*it)->EventExecBroadcast(&copy);
                if (taken > 0) break;
            }
            // This must follow the visit to the scenes, because it reads the hit stack and the
            // grabs that the visit may have changed.
            if (IsPointOrTouch(e)) UpdateModalClose(e);
            if (taken == 0 && IsPointOrTouch(e)) {
                // Nobody took the touch: the slot's hover ends on the first scene.
                const int slot = static_cast<int>(e.GetDetail() & 0xF);
                HitInfo none;
                none.clear();
                m_scenes_onupdate.front()->RenewHitInfo(&e, slot, &none, GetHitInfoPre(slot),
                                                        false);
            }
        } else if (e.IsBroadcast()) {
            continue;
        } else if (e.IsDirect()) {
            if (auto* w = static_cast<Widget*>(e.GetTarget())) w->EventExecDirect(&e);
        } else if (e.IsDo()) {
            if (auto* w = static_cast<Widget*>(e.GetTarget())) w->EventExecDo(&e);
        }
    }
}

void Environment::UpdateModalClose(const Event& e) {
    if (m_map_modal_info.empty()) return;
    uint32_t slot = e.GetDetail() & 0xF;
    // A touch bound to a grab isn't treated as outside, wherever it has moved. Slot 3, for
    // instance, is tested as bit 0x8 of each grab's m_touch_binded.
    if (slot < MAX_TOUCH)
        for (const GrabInfo& g : m_grab_info)
            if (g.m_grabbed_widget && (g.m_touch_binded & (1u << slot))) return;  // grabbed
    for (auto& [key, modal] : m_map_modal_info) {
        Widget* w = modal.m_widget;
        // A modal widget that is inactive, or less than 0.95 shown while it fades, neither hears
        // of outside touches nor blocks the widgets behind it.
        if (!w->m_activated || w->m_show_a_sum < 0.95f) continue;
        if (IsHitStackParent(w)) return;  // the touch is on the modal widget
        Event copy = e;
        uint32_t code = e.GetType();
        if (code == EV_POINT_PRESS || code == EV_TOUCH_PRESS)
            w->DoEvent(Handler::CB_MODAL_PRESS_OUTSIDE, &copy);
        else if (code == EV_POINT_RELEASE || code == EV_TOUCH_RELEASE)
            w->DoEvent(Handler::CB_MODAL_RELEASE_OUTSIDE, &copy);
        // A valid-outside widget gets its callback and the walk goes on to the next modal widget;
        // any other type stops the touch here.
        if (modal.m_type == MODAL_VALID_OUTSIDE) continue;
        // Nothing behind an invalid-outside modal widget gets the touch.
        ClearHitStack();
        // Events the scenes queued for sub-routing would be delivered in the loop's next rounds,
        // so they are dropped along with the hit stack and the slot's hit record.
        EventSubClear();
        if (slot < MAX_TOUCH) m_hit_info[slot].zero();
        return;
    }
}

void Environment::UpdateRestructScene() {
    if (!m_dirty_scene_struct) return;
    m_scenes_onupdate.clear();
    // Stages follow the list: the back-most layer's scenes draw first.
    uint32_t priority = kFirstStagePriority;
    // The map is walked from the highest layer number down, so layer 0 ends up last, drawn in
    // front and first to get broadcasts. If layer 2 has two scenes and layer 0 one, all with
    // stages, they get priorities 10, 11 and 12.
    for (auto it = m_map_root_widget.rbegin(); it != m_map_root_widget.rend(); ++it) {
        for (Widget* scene : it->second->m_children) {
            m_scenes_onupdate.push_back(scene);
            if (!scene->IsInherit(Scene::TypeName())) continue;
            if (graph::RenderStage* stage = static_cast<Scene*>(scene)->GetRenderStage())
                stage->_priority = priority++;
        }
    }
    m_dirty_scene_struct = false;
}

void Environment::ApplySceneEntries() {
    std::list<RestructInfo> pending;
    // The swap empties the member list first, so an entry queued while these are applied waits for
    // the next call instead of changing the list being walked.
    pending.swap(m_list_scene_restruct);
    for (const RestructInfo& r : pending)
        if (r.m_new_scene && r.m_new_scene->IsInherit(Scene::TypeName()))
            static_cast<Scene*>(r.m_new_scene)->SetEnvEntry_core(this, r.m_order);
}

void Environment::OnUpdatePre() {
    // This keeps the hits as they stood at this pre-update, so later changes to m_hit_info can be
    // compared with them through GetHitInfoPre.
    for (int i = 0; i < MAX_TOUCH; ++i) m_hit_info_pre[i] = m_hit_info[i];
    // A queued scene's layer root already exists without it. Entering scenes first keeps the loop
    // below from deleting that root as empty.
    ApplySceneEntries();
    Widget::UpdateRestruct();
    // Only a destroyed widget not yet deleted gives the destroy walk anything to do.
    const bool any_destroying = Widget::GetDestroyingCount() > 0;
    for (auto it = m_map_root_widget.begin(); it != m_map_root_widget.end();) {
        Widget* root = it->second;
        if (any_destroying) Widget::UpdateDestroy(root);
        if (root->m_children.empty()) {
            delete root;
            it = m_map_root_widget.erase(it);
            m_dirty_scene_struct = true;
        } else {
            ++it;
        }
    }
    Widget::SetBaseDestroyCount(1);
    // The list is rebuilt after the restructuring and deletions, and before any scene is visited
    // through it.
    UpdateRestructScene();
    UpdateChangeResolution();
    for (Widget* scene : m_scenes_onupdate) scene->OnUpdate();
    graph::DrawObj::SetDirtyCount(kDirtyAfterUpdate);
}

void Environment::OnUpdatePost() {
    UpdateRestructScene();
    // The highlights are placed before the scenes' post-update, so their new positions enter this
    // frame's matrices. The touch regions come after it, as their clip rectangles depend on those
    // matrices.
    UpdateFocusView(0.0f, -1);
    for (Widget* scene : m_scenes_onupdate) scene->OnUpdatePost();
    OnUpdateTouchDeviceRegion();
    LeaveFrame();
}

void Environment::LeaveFrame() {
    graph::DrawObj::SetDirtyCount(kDirtyAfterUpdatePost);
}

void Environment::OnUpdateTouchDeviceRegion() {
    if (m_hit_region_entry == 0 && m_hit_region_pre == 0) return;
    for (uint32_t i = 0; i < MAX_REGION; ++i) {
        // Bit i stands for region i, and a set bit requires a widget in m_hit_region_widget[i].
        // With entry 0b101 and previous 0b011, regions 0 and 2 are programmed, region 1 is
        // switched off and the rest are untouched. Registered regions are programmed again every
        // frame, so they follow moving widgets.
        if (m_hit_region_entry & (1u << i)) {
            math::rect clip = m_hit_region_widget[i]->CalcClipRect();
            inputdevice::touchscreen::SetRegion(0, i, &clip);
            inputdevice::touchscreen::ActivateRegion(0, i, true);
        } else if (m_hit_region_pre & (1u << i)) {
            inputdevice::touchscreen::ActivateRegion(0, i, false);
        }
    }
    m_hit_region_pre = m_hit_region_entry;
}

void Environment::UpdateChangeResolution() {
    // While a change runs, a newer request stays in m_resolution_next. When the timer has
    // finished, the end event is queued and the waiting request can start in the same pass.
    if (m_resolution_timer) {
        if (!m_resolution_timer->IsFinished()) {
            m_resolution_timer->DoTick();
            return;
        }
        delete m_resolution_timer;
        m_resolution_timer = nullptr;
        EventPushBack(Event(EV_SYSTEM_RESOLUTION, Event::MODE_BROADCAST, Event::ROUTE_TERM, 0, 1,
                            static_cast<int32_t>(m_resolution_id), 0, 0));
    }
    int32_t next = m_resolution_next;
    if (next < 0) return;
    m_resolution_next = -1;
    if (!m_resolution_info || static_cast<uint32_t>(next) == m_resolution_id) return;
    // The row is looked up before any state changes, so an unknown id leaves the resolution in
    // force as it was.
    const ResolutionInfo* row = GetResolutionInfo(static_cast<uint32_t>(next));
    if (!row) return;
    uint32_t previous = m_resolution_id;
    m_resolution_id = static_cast<uint32_t>(next);
    m_resolution_curr = row;
    const uint8_t previous_roll_mode = m_roll_mode;
    m_roll_mode = m_roll_mode_next;
    // The start event carries 0, the new id, the previous id and the duration; the end event
    // carries 1 and the id. A change from 2 to 5 gives 0, 5, 2, 500 and later 1, 5, 0, 0.
    EventPushBack(Event(EV_SYSTEM_RESOLUTION, Event::MODE_BROADCAST, Event::ROUTE_TERM, 0, 0, next,
                        static_cast<int32_t>(previous), static_cast<int32_t>(kResolutionChangeMs)));
    m_resolution_timer = new Timer(kResolutionChangeMs);
    // The environment's camera turns the whole screen with roll mode 1, and back without.
    if (m_clip_cam) {
        if (m_roll_mode == 1)
            m_clip_cam->SetRollScreen(row->m_roll,
                                      new Timer(kResolutionChangeMs, Timer::FUNC_ANGULAR));
        else if (previous_roll_mode != 0)
            m_clip_cam->SetRollScreen(0.0f, new Timer(kResolutionChangeMs, Timer::FUNC_ANGULAR));
    }
    // Every scene turns its camera and morphs, or switches at once.
    for (auto it = m_map_root_widget.rbegin(); it != m_map_root_widget.rend(); ++it) {
        // A copy of the children is walked, so a scene that alters the layer's list while
        // switching doesn't upset the loop.
        for (Widget* w : std::list<Widget*>(it->second->m_children)) {
            if (!w->IsInherit(Scene::TypeName())) continue;
            auto* scene = static_cast<Scene*>(w);
            // The environment's camera was turned above, so the scene using it is left out here.
            if (scene->GetCamera() == m_clip_cam) continue;
            scene->ResetCameraRoll(kResolutionChangeMs);
            if (scene->IsResolutionActMorph(next))
                scene->MorphResolution(m_resolution_id,
                                       new Timer(kResolutionChangeMs, Timer::FUNC_ANGULAR), true);
            else
                scene->ResetResolution(m_resolution_id, true, false);
        }
    }
}

bool Environment::IsTermAvailable() const {
    return m_map_root_widget.empty() && m_list_scene_restruct.empty() && m_term_requested;
}

void Environment::RequestTerm() {
    if (IsTermAvailable()) return;
    m_ev_doevent.clear();
    m_ev_subrouting.clear();
    m_ev_queue.Clear();
    // Scenes still queued join their layers now and go with them; left queued, the next
    // pre-update would enter them after the destruction and termination would never end.
    ApplySceneEntries();
    // The children are copied because destroying a scene may change the list. The widgets
    // themselves are deleted later, by the destroy walk in OnUpdatePre.
    for (auto& entry : m_map_root_widget)
        for (Widget* scene : std::list<Widget*>(entry.second->m_children)) scene->DestroyWidget();
    m_term_requested = true;
}

bool Environment::Term() {
    Widget::SetBaseDestroyCount(2);
    RequestTerm();
    // Whole frames are run because layer roots are deleted only in the pre-update, once their
    // children are gone. The call blocks until then.
    while (!IsTermAvailable()) {
        OnUpdatePre();
        OnUpdatePost();
        OnDraw();
        Screen::OnSwap();
    }
    return true;
}

}  // namespace quv::ui
