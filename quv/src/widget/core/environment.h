// The UI world of one framework instance: the event queue and the lists the event loop drains,
// the focus, grab, touch, hit and touch-region records, the resolution table and the UI input
// listeners.
#pragma once

#include <cstdint>
#include <list>
#include <map>

#include "graphics/surface/surface.h"
#include "misc/inputdevice/inputdevice.h"
#include "misc/timer/timer.h"
#include "widget/core/environment_records.h"
#include "widget/core/event_queue.h"

namespace quv::ui {

class Camera;
class Scene;
class Screen;
class Widget;

// Plays sound `sound_id` of a widget at `volume`; `force` plays it even when sounds are off.
using PlaySoundCB = int32_t (*)(uint32_t sound_id, float volume, bool force, void* usrdata);

class Environment {
public:
    enum : int32_t {
        GESTURE_PRIO_TAP = 10,
        GESTURE_PRIO_LONG_PRESS = 15,
        GESTURE_PRIO_DRAG_PINCH = 20,
        GESTURE_PRIO_REGION_TRACK = 100,
        GESTURE_PRIO_MOCHI = 110,
    };
    enum { MAX_TOUCH = 8, MAX_FOCUS = 2, MAX_REGION = 6 };

    // `rinfo` (not owned) is the resolution table of `rnum` rows; `rini` the resolution in force.
    Environment(const ResolutionInfo* rinfo, int32_t rnum, uint32_t rini);
    virtual ~Environment();
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    // The frame: EventLoop drains the do-event list, then the sub-routing list, then the queue,
    // routing each event by its mode; OnUpdatePre enters queued scenes, restructures, deletes,
    // changes resolution and updates the scenes; OnUpdatePost brings their matrices up to date
    // and programs the touch regions; OnDraw draws.
    void EventLoop();
    void OnUpdatePre();
    void OnUpdatePost();
    void UpdateModalClose(const Event& e);
    void UpdateRestructScene();
    void OnUpdateTouchDeviceRegion();
    void UpdateChangeResolution();
    const std::list<Widget*>& GetScenes() const { return m_scenes_onupdate; }
    // Termination destroys every scene and runs frames until no layer root is left.
    void RequestTerm();
    bool IsTermAvailable() const;
    bool Term();
    bool IsTermRequested() const { return m_term_requested; }
    void SetPlaySoundCallback(PlaySoundCB callback, void* userdata) {
        m_play_sound_callback = callback;
        m_play_sound_userdata = userdata;
    }
    PlaySoundCB GetPlaySoundCallback() const { return m_play_sound_callback; }
    void* GetPlaySoundUserData() const { return m_play_sound_userdata; }

    // Layers: the scenes of a layer are the children of its root widget.
    int32_t RegisterScene(int entry, Widget* scene, Widget* sibling);
    int32_t RemoveScene(int entry, Widget* scene);
    int32_t GetSceneNum(int entry);
    Widget* GetLayerRoot(int entry);
    // Queues `scene` for layer `entry` (applied by the next pre-update); makes the layer's root.
    int32_t SetSceneEntry(int entry, Widget* scene);
    int32_t ShowSceneEntry(int entry);
    int32_t HideSceneEntry(int entry);
    using SceneIterator = std::list<Widget*>::iterator;
    int32_t GetSceneTop(int entry, SceneIterator& it);
    int32_t GetSceneEnd(int entry, SceneIterator& it);

    // The screen the environment draws to. A screen marked auto-delete is owned from now on
    // (destroyed when replaced and with the environment); the mark is cleared either way.
    int32_t SetScreen(Screen* screen);
    Screen* GetScreen() const { return m_screen; }
    // Draws every scene in list order between the screen's target calls; with drawing cut off,
    // only clears the frame.
    int32_t OnDraw();
    void SetDrawCutoff(bool on) { m_draw_cutoff = on; }
    bool IsDrawCutoff() const { return m_draw_cutoff; }
    // Forgets the records, the layer roots (freed; their scenes are not destroyed) and the
    // pending events.
    void Init();

    // Focus: registering posts CB_FOCUS_OUT for the old and CB_FOCUS_IN for the new widget on
    // the do-event list.
    int32_t RegisterFocusedWidget(Widget* w, int focus_id);
    int32_t ReleaseFocusedWidget(int focus_id);
    int32_t ReleaseFocusedWidget(Widget* w);

    // Modal widgets, most prominent first.
    int32_t RegisterModalWidget(Widget* w, uint32_t mode);
    int32_t ReleaseModalWidget(Widget* w);
    const std::map<uint32_t, ModalInfo>& GetModalInfo() const { return m_map_modal_info; }

    // The hit stack of the event being routed.
    int32_t AddHitStack(int hit_id, HitInfo* info);
    int32_t GetHitStack(HitInfo* out, Widget* w);
    int32_t GetLastHitStack(HitInfo* out);
    bool IsHitStackParent(Widget* w);
    void ClearHitStack();

    // Focus records. A negative index reads record 0, as does one past the last.
    Widget* GetFocusedWidget(int focus_id);
    Widget* GetFocusView(int focus_id);
    FocusInfo* GetFocusInfo(int focus_id) { return &m_focus_info[FocusIndex(focus_id)]; }
    void AddFocusHistory(int focus_id, Widget* src, Widget* dst, uint32_t key_code) {
        GetFocusInfo(focus_id)->AddFocusHistory(src, dst, key_code);
    }
    void RemoveFocusHistory(int focus_id, Widget* w) {
        GetFocusInfo(focus_id)->RemoveFocusHistory(w);
    }
    // A negative index applies to both records; an index past the last does nothing.
    void ShowFocus(int focus_id);
    void HideFocus(int focus_id);
    // Places the highlight planes over the focused widgets (animated when `animtime` > 0),
    // fading them in and out; a negative index updates both records.
    void UpdateFocusView(float animtime, int focus_id);
    // The environment's own scene on layer 0 and its camera, which hold the highlights.
    Scene* GetEnvScene() const { return m_clip_root; }
    Camera* GetEnvCamera() const { return m_clip_cam; }

    // Grab records, slots 0 to 7.
    int32_t RegisterGrabbedWidget(Widget* w);
    int32_t ReleaseGrabbedWidget(int id, Widget* w);
    int32_t ReleaseGrabbedWidget(Widget* w);
    Widget* GetGrabbedWidget(int id);
    GrabInfo* GetGrabInfo(int id);
    GrabInfo* GetGrabInfo(Widget* w);
    Widget* GetGrabbedWidgetByTouch(int touch_id);
    void ClearCounterOfGrabInfo();

    // Touch and hit records, slots 0 to 7.
    TouchInfo* GetTouchInfo(int id);
    int32_t SetTouchInfo(int id, const TouchInfo* info);
    HitInfo* GetHitInfo(int id);
    HitInfo* GetHitInfoPre(int id);
    int32_t SetHitInfo(int id, const HitInfo* info);
    int32_t DelHitInfo(int id);
    void ClearHitInfo(Widget* w);

    // Touch-device regions 0 to 5 of the front panel.
    int32_t RegisterTouchDeviceRegion(uint32_t entry, Widget* w);
    int32_t RegisterTouchDeviceRegion(Widget* w);
    void RemoveTouchDeviceRegion(Widget* w);
    uint32_t GetTouchDeviceRegionEntry() const { return m_hit_region_entry; }

    // Resolutions.
    int32_t ChangeResolution(uint32_t id, uint32_t mode);
    static const ResolutionInfo* get_resolution_info(const ResolutionInfo* rinfo, int num,
                                                     uint32_t id);
    static const ResolutionInfo* get_resolution_info_idparam(const ResolutionInfo* rinfo, int num,
                                                             const IDParam& id);
    static int32_t get_resolution_info_idparam2(const ResolutionInfo* rinfo, int num,
                                                const IDParam& id);
    static IDParam get_resolution_info_idparam3(const ResolutionInfo* rinfo, int num, uint32_t id);
    const ResolutionAct* get_resolution_act_preset(uint32_t mode) const;
    const ResolutionInfo* GetResolutionInfo(uint32_t id) const {
        return get_resolution_info(m_resolution_info, m_resolution_num, id);
    }
    const ResolutionInfo* GetResolutionInfoCurr() const { return m_resolution_curr; }
    uint32_t GetResolutionId() const { return m_resolution_id; }
    int32_t GetResolutionInfoNum() const { return m_resolution_num; }
    uint32_t GetRollMode() const { return m_roll_mode; }
    int32_t GetResolutionIdType_FromIDParam(const IDParam& id) const {
        return get_resolution_info_idparam2(m_resolution_info, m_resolution_num, id);
    }
    IDParam GetResolutionIDParam_FromIdType(uint32_t id) const {
        return get_resolution_info_idparam3(m_resolution_info, m_resolution_num, id);
    }

    // Events.
    EventQueue* GetEventQueue() { return &m_ev_queue; }
    int EventPushBack(const Event& e) { return m_ev_queue.PushBack(e); }
    int EventPushFront(const Event& e) { return m_ev_queue.PushFront(e); }
    void EventSubPushBack(const Event& e) { m_ev_subrouting.push_back(e); }
    void EventSubPushFront(const Event& e) { m_ev_subrouting.push_front(e); }
    int EventSubPopFront(Event& e) { return PopFrom(m_ev_subrouting, e); }
    int EventSubNum() const { return static_cast<int>(m_ev_subrouting.size()); }
    void EventSubClear() { m_ev_subrouting.clear(); }
    void EventDoPushBack(const Event& e) { m_ev_doevent.push_back(e); }
    int EventDoPopFront(Event& e) { return PopFrom(m_ev_doevent, e); }
    int EventDoNum() const { return static_cast<int>(m_ev_doevent.size()); }
    // Forgets every queued event addressed to `target`, which is going away.
    void DropEventsFor(const Handler* target);

    // The input listeners' view port: the screen's when there is one, else the touch device's.
    void GetViewportSize(uint32_t& w, uint32_t& h) const;

    inputdevice::InputListenerPtr m_pad_listener;
    inputdevice::InputListenerPtr m_touch_front_listener;
    inputdevice::InputListenerPtr m_touch_back_listener;

protected:
    static int FocusIndex(int focus_id) {
        return focus_id < 0 || focus_id >= MAX_FOCUS ? 0 : focus_id;
    }
    static int PopFrom(std::list<Event>& list, Event& e);
    void BuildResolutionPresets();

    const ResolutionInfo* m_resolution_info;
    const ResolutionInfo* m_resolution_curr = nullptr;
    int32_t m_resolution_num;
    uint32_t m_resolution_id;
    int32_t m_resolution_next = -1;
    uint8_t m_roll_mode = 0;
    uint8_t m_roll_mode_next = 0;
    ResolutionAct* m_resolution_act_rollmorph = nullptr;
    ResolutionAct* m_resolution_act_roll = nullptr;
    ResolutionAct* m_resolution_act_morph = nullptr;
    ResolutionAct* m_resolution_act_none = nullptr;

    // Ends a frame the environment left between its update passes: draw objects touched after
    // it count down as after a post-update pass.
    static void LeaveFrame();
    void PostDo(int32_t dotype, Widget* target);
    void ReleaseRecord(int index);

    Widget* MakeLayerRoot(int entry);
    // Frees the layer roots after detaching their scenes, which stay alive.
    void DropLayerRoots();
    void MakeOwnScene();
    void DeleteOwnScene();
    static void ForgetOwnScene(Widget*, void* env);
    // Enters the queued scenes in their layers (Scene::SetEnvEntry_core).
    void ApplySceneEntries();

    std::map<int32_t, Widget*> m_map_root_widget;
    std::list<RestructInfo> m_list_scene_restruct;
    Screen* m_screen = nullptr;
    Scene* m_clip_root = nullptr;
    Camera* m_clip_cam = nullptr;
    graph::SurfacePtr m_focus_tex;
    bool m_screen_owned = false;
    bool m_draw_cutoff = false;
    std::list<Widget*> m_scenes_onupdate;
    Timer* m_resolution_timer = nullptr;
    bool m_term_requested = false;
    PlaySoundCB m_play_sound_callback = nullptr;
    void* m_play_sound_userdata = nullptr;
    std::map<uint32_t, ModalInfo> m_map_modal_info;
    bool m_dirty_scene_struct = false;
    std::list<HitInfo> m_hit_stack;
    std::list<Widget*> m_hit_stack_parents;
    FocusInfo m_focus_info[MAX_FOCUS];
    EventQueue m_ev_queue;
    std::list<Event> m_ev_subrouting;
    std::list<Event> m_ev_doevent;

    TouchInfo m_touch_info[MAX_TOUCH];
    HitInfo m_hit_info[MAX_TOUCH];
    HitInfo m_hit_info_pre[MAX_TOUCH];
    GrabInfo m_grab_info[MAX_TOUCH];
    uint32_t m_hit_region_entry = 0;
    uint32_t m_hit_region_pre = 0;
    Widget* m_hit_region_widget[MAX_REGION] = {};
};

}  // namespace quv::ui
