// The mochi cursor, its figure and its manager.
#include "widget/w_mochi_cursor.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

#include "misc/timer/timer.h"
#include "widget/core/environment.h"
#include "widget/core/touch_region_listener.h"
#include "widget/w_scene.h"

namespace quv::ui {

using math::v2;
using math::v4;

// Draws a stretched pointer that follows a running mochi gesture. Open goes through the manager,
// which finds or makes the cursor of a port and touch pair and starts it. From then on each Update
// looks the gesture listener up again and lays out head, body and tail from its positions. When
// the listener is gone the cursor stops itself, just as Close would stop it, and it stays in the
// manager's list for the next Open.
const char* const MochiCursor::m_widget_type = "mochi_cursor";
MochiManager MochiManager::s_instance;

namespace {

constexpr float kHalfPi = 1.5707964f;
const v4 kZero(0, 0, 0, 0);

Timer* FadeTimer(float msec) {
    Timer* t = new (std::nothrow) Timer;
    if (t) t->InitTimer(msec, Timer::FUNC_LINEAR, Timer::REPEAT_NONE, -1, nullptr);
    return t;
}

v2 Pos2(Widget* w) {
    const v4 p = w->GetPos(Widget::GET_CURRENT, nullptr, kZero);
    return v2(p.at(0), p.at(1));
}

}  // namespace

MochiCursor::MochiCursor(Widget* parent, CreateParam* param) : Widget(parent, param) {
    // Plain child widgets stand in until SetPartsWidget replaces them. A failed allocation leaves
    // a null part, which UpdateFigure checks for.
    for (Widget*& part : m_parts) part = new (std::nothrow) Widget(this, nullptr);
}

MochiCursor::~MochiCursor() {
    // The manager keeps raw pointers, so a cursor that stayed listed after its destruction would
    // be found and started again.
    MochiManager::GetInstance().Unregister(this);
}

void MochiCursor::Update() {
    if (m_is_started) UpdateCursor();
    Widget::Update();
}

void MochiCursor::Open(uint32_t port_id, uint32_t touch_id, Widget* w) {
    MochiManager::GetInstance().Open(port_id, touch_id, w);
}

void MochiCursor::Close(uint32_t port_id, uint32_t touch_id) {
    MochiManager::GetInstance().Close(port_id, touch_id);
}

void MochiCursor::SetPartsInitCallback(PartsInitCallback cb_func, void* userdata) {
    MochiManager::GetInstance().SetPartsInitCallback(cb_func, userdata);
}

void MochiCursor::SetPartsWidget(PartsType type, Widget* widget) {
    // Passing the current part again must end here, since the code below would destroy the very
    // widget it is about to keep.
    if (type < 0 || type >= PARTS_MAX || widget == m_parts[type]) return;
    if (!widget) widget = new (std::nothrow) Widget(this, nullptr);
    if (!widget) return;
    if (Widget* old = m_parts[type]) {
        // The position is read before the old part is destroyed, and the old part goes only once a
        // replacement is certain to exist.
        widget->SetPos(old->GetPos(GET_CURRENT, nullptr, kZero), nullptr, ANIM_MOVE);
        old->DestroyWidget();
    }
    m_parts[type] = widget;
    // Gives the new part its place, rotation and size at once instead of at the next Update.
    if (m_is_started) UpdateCursor();
}

void MochiCursor::Start(uint32_t port_id, uint32_t touch_id, Widget* w) {
    // Ends an earlier run of this cursor first; on an idle one it does nothing.
    Stop();
    m_port_id = port_id;
    // Has to be set before UpdateCursor, whose failure path calls Stop, and Stop returns early for
    // a cursor that is not started.
    m_is_started = true;
    m_touch_id = touch_id;
    m_data = w;
    // With no matching gesture listener the cursor is never faded in.
    if (UpdateCursor()) Show(FadeTimer(kShowMsec), true, ANIM_SHOW_ALPHA, 2, 0.0f);
}

void MochiCursor::Stop() {
    if (!m_is_started) return;
    m_is_started = false;
    Hide(FadeTimer(kHideMsec), true, ANIM_SHOW_ALPHA, 2, 0.0f);
}

bool MochiCursor::UpdateCursor() {
    inputdevice::InputGestureListener* input = nullptr;
    // Port 0 picks the front panel and port 1 the back. Any other port leaves the input null and
    // ends in Stop below.
    if (m_env && m_port_id <= 1)
        input = static_cast<inputdevice::InputGestureListener*>(
            (m_port_id == 0 ? m_env->m_touch_front_listener : m_env->m_touch_back_listener).get());
    inputdevice::GestureListenerPtr found;
    if (input)
        found = input->GetGestureListener(m_touch_id, Environment::GESTURE_PRIO_MOCHI, m_data);
    // A cast from null gives null, so a missing input, a missing listener and a listener of
    // another kind all take the same exit.
    auto* mochi = dynamic_cast<TouchMochiListener*>(found.get());
    if (!mochi) {
        Stop();
        return false;
    }
    UpdateFigure(mochi->m_mc_info.m_pos_start, mochi->m_mc_info.m_pos_current);
    return true;
}

void MochiCursor::UpdateFigure(const v2& ph, const v2& pt) {
    Widget* head = m_parts[PARTS_TYPE_HEAD];
    Widget* body = m_parts[PARTS_TYPE_BODY];
    Widget* tail = m_parts[PARTS_TYPE_TAIL];
    if (!head || !body || !tail) return;
    v2 a = ph, b = pt, d = b - a;
    // With the finger on the start point there is no direction to use, so the one between the
    // parts' present positions is kept. If those coincide too, the parts are hidden.
    if (d == v2(0, 0)) {
        d = Pos2(tail) - Pos2(head);
        if (d == v2(0, 0)) {
            for (Widget* part : {head, body, tail})
                part->Hide(nullptr, true, ANIM_SHOW_ALPHA, 2, 0.0f);
            return;
        }
    }
    const float len_sq = d.extract_x() * d.extract_x() + d.extract_y() * d.extract_y();
    const float len = len_sq > 0 ? std::sqrt(std::max(len_sq, FLT_MIN)) : 0.0f;
    const v2 dir = len > 0 ? d * (1.0f / len) : v2(0, 0);
    const float hh = head->GetSize(GET_CURRENT).at(1) * 0.5f;
    // The distance at which head and tail just touch. With heights 40 and 20 it is 30: a finger 10
    // away has its tail pushed out to 30 and the stretch is 0. At 100 the stretch is 70 and the
    // body's centre lies 20 + 35 = 55 from the head.
    const float min_len = hh + tail->GetSize(GET_CURRENT).at(1) * 0.5f;
    const v2 ab = b - a;
    float dist = ab == v2(0, 0) ? 0.0f : std::hypot(ab.extract_x(), ab.extract_y());
    if (min_len > dist) {
        dist = min_len;
        b = a + dir * min_len;
    }
    const float stretch = std::max(dist - min_len, 0.0f);
    const v2 centre = a + dir * (hh + stretch * 0.5f);
    // The body grows along its height, so a quarter turn brings that axis onto the direction.
    const float rot = dir.angle() + kHalfPi;
    auto place = [&](Widget* part, const v2& p) {
        // Shown on each layout because the coincident case above may have hidden the parts.
        part->Show(nullptr, true, ANIM_SHOW_ALPHA, 2, 0.0f);
        part->SetPos(v4(p.extract_x(), p.extract_y(), 0, 0), nullptr, ANIM_MOVE, 0, 0.0f);
        part->SetRot(v4(0, 0, rot, 0), 0, nullptr, ANIM_ROT, 0, 0.0f);
    };
    place(head, a);
    place(tail, b);
    place(body, centre);
    const v4 size = body->GetSize(GET_CURRENT);
    body->SetSize(v4(size.at(0), stretch, size.at(2), size.at(3)), nullptr, ANIM_SIZE, 0, 0.0f);
}

MochiCursor* MochiManager::Find(uint32_t port_id, uint32_t touch_id) const {
    for (MochiCursor* c : m_cursor_list)
        if (c->m_port_id == port_id && c->m_touch_id == touch_id) return c;
    return nullptr;
}

void MochiManager::Unregister(MochiCursor* cursor) {
    auto it = std::find(m_cursor_list.begin(), m_cursor_list.end(), cursor);
    if (it != m_cursor_list.end()) m_cursor_list.erase(it);
}

void MochiManager::Open(uint32_t port_id, uint32_t touch_id, Widget* w) {
    MochiCursor* cursor = Find(port_id, touch_id);
    if (!cursor) {
        // These checks guard the making of a cursor only; one already listed is started whatever
        // the widget is.
        Environment* env = w ? w->GetEnvironment() : nullptr;
        Scene* root = env ? env->GetEnvScene() : nullptr;
        if (!root) return;
        cursor = new (std::nothrow) MochiCursor(root, nullptr);
        if (!cursor) return;
        // Found again by its pair before its first start.
        cursor->m_port_id = port_id;
        cursor->m_touch_id = touch_id;
        // Listed before the callback runs, so a callback that looks the pair up finds this cursor.
        // The callback runs once per cursor made, not on reuse.
        Register(cursor);
        if (m_init_func) m_init_func(cursor, m_init_data);
    }
    cursor->Start(port_id, touch_id, w);
}

void MochiManager::Close(uint32_t port_id, uint32_t touch_id) {
    if (MochiCursor* cursor = Find(port_id, touch_id)) cursor->Stop();
}

// A cursor built this way is not registered, so Open and Close do not find it.
Widget* FactoryMochiCursor(Widget* parent) {
    return new (std::nothrow) MochiCursor(parent, nullptr);
}

}  // namespace quv::ui
