// The environment's records, registrations and lookups, and its input listeners' lifetime.
#include "widget/core/environment.h"

#include "misc/inputdevice/touchscreen/touchscreen.h"
#include "widget/core/ui_input_listener.h"
#include "widget/core/widget.h"
#include "widget/screen.h"

namespace quv::ui {
namespace {

// Shared range check for grab, touch and hit slots, which all have MAX_TOUCH entries.
bool ValidSlot(int id) {
    return id >= 0 && id < Environment::MAX_TOUCH;
}

}  // namespace

// The screen has to exist before its viewport is set. If the initial id is not in the table,
// m_resolution_curr is null and the screen keeps its own viewport and scissor.
Environment::Environment(const ResolutionInfo* rinfo, int32_t rnum, uint32_t rini)
    : m_resolution_info(rinfo), m_resolution_num(rnum), m_resolution_id(rini), m_ev_queue(32) {
    Init();
    BuildResolutionPresets();
    SetScreen(new Screen());
    m_resolution_curr = GetResolutionInfo(rini);
    if (m_resolution_curr) {
        m_screen->SetViewport(0, 0, m_resolution_curr->m_virtual_w, m_resolution_curr->m_virtual_h);
        m_screen->SetScissor(0, 0, m_resolution_curr->m_virtual_w, m_resolution_curr->m_virtual_h);
    }

    m_pad_listener = inputdevice::InputListenerPtr(new UIPadListener(this));
    m_touch_front_listener = inputdevice::InputListenerPtr(new UITouchListener(this, 0));
    m_touch_back_listener = inputdevice::InputListenerPtr(new UITouchRearListener(this));
    // The cast requires all three to derive from UIInputGestureListener. Init runs before
    // registration, so no input reaches a listener that is not set up yet.
    for (auto* l : {&m_pad_listener, &m_touch_front_listener, &m_touch_back_listener})
        static_cast<UIInputGestureListener*>(l->get())->Init();
    // Pad keys and gestures become events before touches, the front panel's before the rear's.
    inputdevice::AddInputListener(m_pad_listener);
    inputdevice::AddInputListener(m_touch_front_listener);
    inputdevice::AddInputListener(m_touch_back_listener);
    MakeOwnScene();
    // The own widgets' start-up state notices concern nobody: the first frame starts empty.
    m_ev_queue.Clear();
}

Environment::~Environment() {
    // Widgets are destroyed before (Term); the layer roots and the scene the environment made
    // go with it.
    DeleteOwnScene();
    DropLayerRoots();
    SetScreen(nullptr);
    // The listeners were given a pointer to this environment; left registered, they could be
    // called with it after it is gone.
    inputdevice::DelInputListener(m_pad_listener);
    inputdevice::DelInputListener(m_touch_front_listener);
    inputdevice::DelInputListener(m_touch_back_listener);
    m_ev_doevent.clear();
    m_ev_subrouting.clear();
    m_ev_queue.Clear();
    delete m_resolution_timer;
    delete[] m_resolution_act_rollmorph;
    delete[] m_resolution_act_roll;
    delete[] m_resolution_act_morph;
    delete[] m_resolution_act_none;
    for (GrabInfo& g : m_grab_info) g.reset();
    LeaveFrame();
}

// Scenes are unhooked from their root first, so deleting the root leaves them alone; they are not
// deleted here. The loop relies on RemoveChild taking the scene off m_children, or it would not
// end.
void Environment::DropLayerRoots() {
    for (auto& entry : m_map_root_widget) {
        Widget* root = entry.second;
        while (!root->m_children.empty()) {
            Widget* scene = root->m_children.front();
            root->RemoveChild(scene);
            // Otherwise the scene would keep a pointer to the root deleted below.
            scene->m_parent = nullptr;
        }
        delete root;
    }
    m_map_root_widget.clear();
}

// Builds four tables with one row per resolution, which differ in their two flags alone: roll and
// morph, roll only, morph only, neither. The count is tested before the cast to size_t, where -1
// would turn into a huge size.
void Environment::BuildResolutionPresets() {
    if (!m_resolution_info || m_resolution_num <= 0) return;
    size_t n = static_cast<size_t>(m_resolution_num);
    m_resolution_act_rollmorph = new ResolutionAct[n];
    m_resolution_act_roll = new ResolutionAct[n];
    m_resolution_act_morph = new ResolutionAct[n];
    m_resolution_act_none = new ResolutionAct[n];
    for (size_t i = 0; i < n; ++i) {
        uint32_t id = m_resolution_info[i].m_id;
        m_resolution_act_rollmorph[i] = {id, 1, 1};
        m_resolution_act_roll[i] = {id, 1, 0};
        m_resolution_act_morph[i] = {id, 0, 1};
        m_resolution_act_none[i] = {id, 0, 0};
    }
}

// On an empty list the result is -1 and `e` is left as it was. The event is copied before the pop,
// which ends the life of the list's own element.
int Environment::PopFrom(std::list<Event>& list, Event& e) {
    if (list.empty()) return -1;
    e = list.front();
    list.pop_front();
    return 0;
}

// The screen's viewport counts only if both sides are positive, which also keeps the casts to
// unsigned from wrapping. Otherwise the touch screen's size is used and its position dropped.
void Environment::GetViewportSize(uint32_t& w, uint32_t& h) const {
    if (m_screen && m_screen->vp_w > 0 && m_screen->vp_h > 0) {
        w = static_cast<uint32_t>(m_screen->vp_w);
        h = static_cast<uint32_t>(m_screen->vp_h);
        return;
    }
    int32_t x, y;
    inputdevice::touchscreen::GetScreenViewport(x, y, w, h);
}

Widget* Environment::GetFocusedWidget(int focus_id) {
    return m_focus_info[FocusIndex(focus_id)].focused_widget;
}

Widget* Environment::GetFocusView(int focus_id) {
    return m_focus_info[FocusIndex(focus_id)].focus_view;
}

// A negative id means all focuses; one at or above MAX_FOCUS is ignored. HideFocus reads ids the
// same way.
void Environment::ShowFocus(int focus_id) {
    if (focus_id >= MAX_FOCUS) return;
    for (int i = 0; i < MAX_FOCUS; ++i)
        if (focus_id < 0 || focus_id == i) m_focus_info[i].Show();
}

void Environment::HideFocus(int focus_id) {
    if (focus_id >= MAX_FOCUS) return;
    for (int i = 0; i < MAX_FOCUS; ++i)
        if (focus_id < 0 || focus_id == i) m_focus_info[i].Hide();
}

// The result is the slot number that the calls taking a grab id expect, or -1 for a null widget or
// when no slot can be had.
int32_t Environment::RegisterGrabbedWidget(Widget* w) {
    if (!w) return -1;
    for (int i = 0; i < MAX_TOUCH; ++i) {
        Widget* held = m_grab_info[i].m_grabbed_widget;
        if (held == w) return i;
        if (!held) {
            m_grab_info[i].m_grabbed_widget = w;
            return i;
        }
    }
    return -1;
}

// A null `w` releases the slot whoever holds it; otherwise the slot must belong to `w`, so a
// widget can't end another's grab by a stale id.
int32_t Environment::ReleaseGrabbedWidget(int id, Widget* w) {
    if (!ValidSlot(id)) return -1;
    if (w && m_grab_info[id].m_grabbed_widget != w) return -1;
    m_grab_info[id].reset();
    return 0;
}

int32_t Environment::ReleaseGrabbedWidget(Widget* w) {
    for (GrabInfo& g : m_grab_info) {
        if (g.m_grabbed_widget == w) {
            g.reset();
            return 0;
        }
    }
    return -1;
}

Widget* Environment::GetGrabbedWidget(int id) {
    return ValidSlot(id) ? m_grab_info[id].m_grabbed_widget : nullptr;
}

GrabInfo* Environment::GetGrabInfo(int id) {
    return ValidSlot(id) ? &m_grab_info[id] : nullptr;
}

GrabInfo* Environment::GetGrabInfo(Widget* w) {
    for (GrabInfo& g : m_grab_info)
        if (g.m_grabbed_widget == w) return &g;
    return nullptr;
}

// m_touch_binded holds one bit per touch: a value of 6 binds touches 1 and 2, and touch 2 is
// tested with 1 << 2 = 4. The range check also keeps the shift from being given a negative or
// oversized count.
Widget* Environment::GetGrabbedWidgetByTouch(int touch_id) {
    if (!ValidSlot(touch_id)) return nullptr;
    for (GrabInfo& g : m_grab_info)
        if (g.m_grabbed_widget && (g.m_touch_binded & (1u << touch_id))) return g.m_grabbed_widget;
    return nullptr;
}

// Resets the current counts alone; widgets and their bound touches stay.
void Environment::ClearCounterOfGrabInfo() {
    for (GrabInfo& g : m_grab_info) g.m_grab_num_curr = 0;
}

TouchInfo* Environment::GetTouchInfo(int id) {
    return ValidSlot(id) ? &m_touch_info[id] : nullptr;
}

int32_t Environment::SetTouchInfo(int id, const TouchInfo* info) {
    if (!ValidSlot(id) || !info) return -1;
    m_touch_info[id] = *info;
    return 0;
}

HitInfo* Environment::GetHitInfo(int id) {
    return ValidSlot(id) ? &m_hit_info[id] : nullptr;
}

HitInfo* Environment::GetHitInfoPre(int id) {
    return ValidSlot(id) ? &m_hit_info_pre[id] : nullptr;
}

int32_t Environment::SetHitInfo(int id, const HitInfo* info) {
    if (!ValidSlot(id) || !info) return -1;
    m_hit_info[id] = *info;
    return 0;
}

int32_t Environment::DelHitInfo(int id) {
    if (!ValidSlot(id)) return -1;
    m_hit_info[id].zero();
    return 0;
}

// Drops the widget from the current and the previous hits, so neither array leads to a widget that
// is going away. The rest of each record is kept.
void Environment::ClearHitInfo(Widget* w) {
    for (int i = 0; i < MAX_TOUCH; ++i) {
        if (m_hit_info[i].m_widget == w) m_hit_info[i].m_widget = nullptr;
        if (m_hit_info_pre[i].m_widget == w) m_hit_info_pre[i].m_widget = nullptr;
    }
}

// The entry's bit marks it as taken, even with a null widget, and a widget registered there before
// is replaced.
int32_t Environment::RegisterTouchDeviceRegion(uint32_t entry, Widget* w) {
    if (entry >= MAX_REGION) return -1;
    m_hit_region_entry |= 1u << entry;
    m_hit_region_widget[entry] = w;
    return 0;
}

// Takes the lowest entry whose bit is clear: with entries 0, 1 and 3 taken, that is 2. Success
// returns 0, not the entry number.
int32_t Environment::RegisterTouchDeviceRegion(Widget* w) {
    for (uint32_t i = 0; i < MAX_REGION; ++i)
        if (!(m_hit_region_entry & (1u << i))) return RegisterTouchDeviceRegion(i, w);
    return -1;
}

// Goes through all entries, since a widget may be registered in several.
void Environment::RemoveTouchDeviceRegion(Widget* w) {
    for (uint32_t i = 0; i < MAX_REGION; ++i) {
        if ((m_hit_region_entry & (1u << i)) && m_hit_region_widget[i] == w) {
            m_hit_region_entry &= ~(1u << i);
            m_hit_region_widget[i] = nullptr;
        }
    }
}

// Merely notes the request: the current resolution is untouched here, the id is not checked, and a
// second call replaces the first.
int32_t Environment::ChangeResolution(uint32_t id, uint32_t mode) {
    m_resolution_next = static_cast<int32_t>(id);
    m_roll_mode_next = static_cast<uint8_t>(mode);
    return 0;
}

const ResolutionInfo* Environment::get_resolution_info(const ResolutionInfo* rinfo, int num,
                                                       uint32_t id) {
    if (!rinfo) return nullptr;
    for (int i = 0; i < num; ++i)
        if (rinfo[i].m_id == id) return &rinfo[i];
    return nullptr;
}

// A name may be that of a resolution or of a type; the first row that matches either way wins.
const ResolutionInfo* Environment::get_resolution_info_idparam(const ResolutionInfo* rinfo, int num,
                                                               const IDParam& id) {
    if (!rinfo) return nullptr;
    for (int i = 0; i < num; ++i)
        if (rinfo[i].m_param_id == id || rinfo[i].m_param_type == id) return &rinfo[i];
    return nullptr;
}

// Returns the number of the kind that matched, m_id for a resolution name and m_type for a type
// name. If both match in the row, m_id is preferred.
int32_t Environment::get_resolution_info_idparam2(const ResolutionInfo* rinfo, int num,
                                                  const IDParam& id) {
    const ResolutionInfo* row = get_resolution_info_idparam(rinfo, num, id);
    if (!row) return -1;
    return static_cast<int32_t>(row->m_param_id == id ? row->m_id : row->m_type);
}

// The reverse lookup, from number to name. Row order comes first: with rows (id 5, type 1) and (id
// 1, type 2), looking for 1 gives the type name of the first row. Without a match the result is a
// default IDParam.
IDParam Environment::get_resolution_info_idparam3(const ResolutionInfo* rinfo, int num,
                                                  uint32_t id) {
    if (rinfo) {
        for (int i = 0; i < num; ++i) {
            if (rinfo[i].m_id == id) return rinfo[i].m_param_id;
            if (rinfo[i].m_type == id) return rinfo[i].m_param_type;
        }
    }
    return IDParam();
}

// Mode 0 and unknown modes get roll and morph together. The table has a row per resolution, in the
// order of m_resolution_info, and belongs to the environment, so callers must not free it.
const ResolutionAct* Environment::get_resolution_act_preset(uint32_t mode) const {
    switch (mode) {
        case 1:
            return m_resolution_act_roll;
        case 2:
            return m_resolution_act_morph;
        case 3:
            return m_resolution_act_none;
        default:
            return m_resolution_act_rollmorph;
    }
}

}  // namespace quv::ui
