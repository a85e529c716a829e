// The widget's animation queues and its animated property setters.
#include <algorithm>

#include "widget/core/widget.h"

namespace quv::ui {

namespace {

using math::v4;

const v4 kZero(0, 0, 0, 0);

// The slot is picked by bits 8 to 15 of the option: 0x0100 gives SLOT_ADD, 0x0200 gives
// SLOT_HERMETE, and any other value, zero included, falls to SLOT_MAIN.
uint32_t SlotOf(int32_t option) {
    switch ((option >> 8) & 0xFF) {
        case 1:
            return AnimQueue::SLOT_ADD;
        case 2:
            return AnimQueue::SLOT_HERMETE;
        default:
            return AnimQueue::SLOT_MAIN;
    }
}

}  // namespace

// Compares the low 24 bits of each key, so a queue is found whatever flags its key carries in the
// top byte. The id must come without such flags, or nothing matches. When several keys differ in
// the top byte alone, the first in map order wins.
AnimQueue* Widget::FindAnim(int32_t id) {
    for (auto& [key, queue] : m_map_a_listener)
        if ((key & 0xFFFFFF) == id) return queue;
    return nullptr;
}

// Outside a tick the request is applied at once. During a tick it is put off, because adding or
// deleting queues would pull the map and the lists from under TickAnim's walk. A null listener is
// refused with -1 before anything is touched.
int32_t Widget::SetAnimListener(int32_t id, AnimListener* listener, int32_t option) {
    if (!listener) return -1;
    if (!m_anim_ticking) return ApplyAnimListener(id, listener, option);
    // Mark what the clear would drop so that it runs no more this frame; apply afterwards.
    auto it = m_map_a_listener.find(id);
    uint32_t op = static_cast<uint32_t>(option) & TIMER_QUEUE_MASK;
    if (it != m_map_a_listener.end()) {
        AnimQueue* q = it->second;
        uint32_t slot = SlotOf(option);
        if (op == TIMER_QUEUE_CLEAR && q->m_queue[slot]) {
            // The first non-null entry is spared and the ones after it are killed: with the list
            // null, A, B, the flag stays true past the null, A is left alone and B is killed.
            bool first = true;
            for (TimerListener* t : q->m_queue[slot]->m_list) {
                if (t && !first) static_cast<AnimListener*>(t)->Kill();
                first = first && !t;
            }
        } else if (op == TIMER_QUEUE_CLEARALL) {
            // For the Hermite slot a clear-all drops just the main slot's listeners, since
            // ApplyAnimListener moves the Hermite queue into the main slot and empties the former
            // main one. With no main queue there is nothing to mark, and the loop below skips
            // every slot.
            AnimQueueBase* doomed =
                slot == AnimQueue::SLOT_HERMETE ? q->m_queue[AnimQueue::SLOT_MAIN] : nullptr;
            for (AnimQueueBase* base : q->m_queue) {
                if (!base || (slot == AnimQueue::SLOT_HERMETE && base != doomed)) continue;
                for (TimerListener* t : base->m_list)
                    if (t) static_cast<AnimListener*>(t)->Kill();
            }
        }
    }
    // Requests are kept in call order, and TickAnim replays them in that order. The 0 returned
    // here means accepted, as the result of the push is not known yet.
    m_pending_anim.push_back({PendingAnimOp::SET, id, listener, option});
    return 0;
}

// Creates the queue on first use, makes room as the queue bits of the option demand, then pushes
// the listener. It changes the lists directly, so it must not run while TickAnim walks them;
// SetAnimListener is the way in from elsewhere.
int32_t Widget::ApplyAnimListener(int32_t id, AnimListener* listener, int32_t option) {
    // A reference to the map's own pointer, so that the new queue assigned on the next line is
    // stored in the map.
    AnimQueue*& q = m_map_a_listener[id];
    if (!q) q = new AnimQueue;
    uint32_t slot = SlotOf(option);
    switch (static_cast<uint32_t>(option) & TIMER_QUEUE_MASK) {
        case TIMER_QUEUE_CLEAR:
            if (q->m_queue[slot]) q->m_queue[slot]->Clear();
            break;
        case TIMER_QUEUE_CLEARALL:
            if (slot == AnimQueue::SLOT_HERMETE) {
                // The former curve keeps running in the main slot and hands its speed over.
                std::swap(q->m_queue[AnimQueue::SLOT_MAIN], q->m_queue[AnimQueue::SLOT_HERMETE]);
                if (q->m_queue[AnimQueue::SLOT_HERMETE])
                    q->m_queue[AnimQueue::SLOT_HERMETE]->ClearAll();
            } else {
                for (AnimQueueBase*& base : q->m_queue) {
                    delete base;
                    // The pointer must be nulled as well as deleted, because the push below goes
                    // to this same queue object and would otherwise meet a dangling slot.
                    base = nullptr;
                }
            }
            break;
        case TIMER_QUEUE_FRONT:
            // The listener now at the front is about to wait behind the new one, so its timer is
            // reset before it loses its place.
            if (q->m_queue[slot])
                if (TimerListener* first = q->m_queue[slot]->GetFront()) first->ResetTimer();
            return q->PushFront(listener, slot);
        default:
            break;
    }
    return q->PushBack(listener, slot);
}

int32_t Widget::SetAnimListener_withDelay(int32_t id, AnimListener* listener, float delay,
                                          int32_t opt) {
    opt &= 0xFFFF;
    if (delay > 0 && listener) {
        auto* timer = new Timer;
        timer->InitTimer(delay * 1000.0f, Timer::FUNC_LINEAR, Timer::REPEAT_NONE, -1, nullptr);
        auto* wait = new AnimListener(timer, this, nullptr, nullptr, nullptr);
        // Front pushes go in reverse order: the listener first, then the wait before it, which
        // leaves wait, listener, older entries. The result handed back is the listener's, not the
        // wait's.
        if ((static_cast<uint32_t>(opt) & TIMER_QUEUE_MASK) == TIMER_QUEUE_FRONT) {
            int32_t rc = SetAnimListener(id, listener, opt);
            SetAnimListener(id, wait, opt);
            return rc;
        }
        SetAnimListener(id, wait, opt);
        // The wait has already carried out any clearing that was asked for. The listener keeps the
        // slot bits but changes the operation to a plain push, since a second clear would act on
        // the wait just queued.
        return SetAnimListener(id, listener, (opt & TIMER_SLOT_MASK) | TIMER_QUEUE_PUSH);
    }
    return SetAnimListener(id, listener, opt);
}

// Returns the count reported by the queues. During a tick the listeners are merely marked and the
// real removal is queued for replay, so the map entry being walked stays valid; otherwise they are
// erased here, along with queues that have finished as a result.
int32_t Widget::KillAnimType(int32_t type) {
    if (m_anim_ticking) {
        int32_t n = 0;
        for (auto& entry : m_map_a_listener) n += entry.second->KillType(type);
        m_pending_anim.push_back({PendingAnimOp::KILL_TYPE, type, nullptr, 0});
        return n;
    }
    int32_t n = 0;
    for (auto it = m_map_a_listener.begin(); it != m_map_a_listener.end();) {
        n += it->second->EraseType(type, true);
        if (it->second->IsFinished()) {
            delete it->second;
            // Erasing returns the next iterator, which is why the increment sits in the other
            // branch.
            it = m_map_a_listener.erase(it);
        } else {
            ++it;
        }
    }
    return n;
}

// Drops the whole queue of the first key whose low 24 bits equal the id, whatever types it holds,
// and returns -1 if there is none. During a tick the queue object stays in place until the replay.
int32_t Widget::KillAnim(int32_t id) {
    for (auto it = m_map_a_listener.begin(); it != m_map_a_listener.end(); ++it) {
        if ((it->first & 0xFFFFFF) != id) continue;
        if (m_anim_ticking) {
            it->second->KillType(-1);
            m_pending_anim.push_back({PendingAnimOp::KILL_ID, id, nullptr, 0});
            return 0;
        }
        delete it->second;
        m_map_a_listener.erase(it);
        return 0;
    }
    return -1;
}

void Widget::PauseAnim(bool recursive) {
    if (m_pause_anim < 255) ++m_pause_anim;  // nests at most 255 deep
    if (recursive)
        for (Widget* c : m_children) c->PauseAnim(true);
}

// Undoes one PauseAnim, so two pauses need two starts. The counter stops at zero, and a surplus
// start has no effect on later pauses.
void Widget::StartAnim(bool recursive) {
    if (m_pause_anim > 0) --m_pause_anim;
    if (recursive)
        for (Widget* c : m_children) c->StartAnim(true);
}

// Advances the queues once, then carries out the changes requested meanwhile. While the flag is
// set, SetAnimListener, KillAnimType and KillAnim mark and record instead of altering the map.
void Widget::TickAnim() {
    m_anim_ticking = true;
    for (auto it = m_map_a_listener.begin(); it != m_map_a_listener.end();) {
        AnimQueue* q = it->second;
        if (!q) {
            ++it;
            continue;
        }
        // The loop flag is part of the map key, not of the listener. This step comes before the
        // finished test, so that its effect on a looping queue counts in that test.
        if (it->first & static_cast<int32_t>(ANIM_OPTION_LOOP)) {
            for (uint32_t slot = 0; slot < AnimQueue::SLOT_MAX; ++slot)
                if (q->m_queue[slot])
                    q->m_queue[slot]->SetFinishedLoopBack(slot == AnimQueue::SLOT_HERMETE);
        }
        // Finished queues are removed before they are ticked. A queue that ends in the DoTick
        // below therefore stays in the map until the next tick, unless a kill or clear takes it
        // sooner.
        if (q->IsFinished()) {
            delete q;
            it = m_map_a_listener.erase(it);
            continue;
        }
        q->DoTick(m_event_queue, this);
        ++it;
    }
    // Must be cleared before the replay: with the flag still set, KillAnimType and KillAnim would
    // record their requests again instead of carrying them out.
    m_anim_ticking = false;
    // What the callbacks asked for, now that no walk holds a listener.
    for (auto& entry : m_map_a_listener) entry.second->EraseKilled();
    std::vector<PendingAnimOp> pending;
    // The swap leaves the member empty for the next tick and gives the loop a vector that calls
    // made during the replay cannot grow. Order matters in the replay: a kill followed by a set
    // removes the old listeners and keeps the new one.
    pending.swap(m_pending_anim);
    for (const PendingAnimOp& op : pending) {
        switch (op.kind) {
            case PendingAnimOp::KILL_TYPE:
                KillAnimType(op.id);
                break;
            case PendingAnimOp::KILL_ID:
                KillAnim(op.id);
                break;
            case PendingAnimOp::SET:
                ApplyAnimListener(op.id, op.listener, op.option);
                break;
        }
    }
}

// On refusal the timer is deleted here, so setters take ownership of it even when they return -1,
// and the caller must not use it afterwards. A null timer is fine, as deleting null does nothing.
bool Widget::RefusedWhileDragged(Timer* t) {
    if (m_dragged < 0 || m_drag_mode == DRAG_OFF || m_drag_mode == DRAG_MANUAL) return false;
    delete t;
    return true;
}

// If any of bits 16 to 23 are set, the low 24 bits are replaced by the type and the top byte is
// kept: 0x02030000 becomes 0x02000000 | type. Any other id is used as it stands, and AnimTarget,
// which searches by type, finds such a queue only if its low 24 bits equal the type.
int32_t Widget::AnimKey(int32_t id, uint32_t type) {
    if (id & 0xFF0000) return static_cast<int32_t>((static_cast<uint32_t>(id) & 0xFF000000) | type);
    return id;
}

// Shared tail of the vector setters. The start value is read when the setter is called, not when a
// delay has run out. The 0 returned does not reflect the result of the queueing.
int32_t Widget::QueueV4(int32_t id, uint32_t type, Timer* t, const v4& from, const v4& to,
                        AnimPropertyV4* prop, int32_t opt, float delay, AnimCB cb_fin, void* data) {
    auto* l = new AnimListenerV4(t, this, from, to, prop, cb_fin, data);
    SetAnimListener_withDelay(AnimKey(id, type), l, delay, opt);
    return 0;
}

// The pattern shared by the setters here: without a timer, running animations of this type are
// killed and the value is set at once; with one, a listener is queued from the current value to
// the new one. The kill is needed because a running animation would write over the value on a
// later tick.
int32_t Widget::SetPos(const v4& pos, Timer* t, int32_t id, int32_t opt, float delay, AnimCB cb_fin,
                       void* usrdata) {
    if (RefusedWhileDragged(t)) return -1;
    FreeResolutionArray(ANIM_MOVE);  // explicit values replace per-resolution data
    if (!t) {
        KillAnimType(ANIM_MOVE);
        return SetPos_core(pos, LAYOUT_NOTIFY_ALL | LAYOUT_FACTOR_POS);
    }
    return QueueV4(id, ANIM_MOVE, t, GetPos(GET_CURRENT, nullptr, kZero), pos,
                   &AnimListener::s_prop_move, opt, delay, cb_fin, usrdata);
}

int32_t Widget::SetSize(const v4& size, Timer* t, int32_t id, int32_t opt, float delay,
                        AnimCB cb_fin, void* usrdata) {
    if (RefusedWhileDragged(t)) return -1;
    FreeResolutionArray(ANIM_SIZE);
    if (!t) {
        KillAnimType(ANIM_SIZE);
        return SetSize_core(size, LAYOUT_NOTIFY_ALL | LAYOUT_FACTOR_SIZE);
    }
    return QueueV4(id, ANIM_SIZE, t, m_size, size, &AnimListener::s_prop_size, opt, delay, cb_fin,
                   usrdata);
}

int32_t Widget::SetScale(const v4& scale, Timer* t, int32_t id, int32_t opt, float delay,
                         AnimCB cb_fin, void* usrdata) {
    if (RefusedWhileDragged(t)) return -1;
    if (!t) {
        KillAnimType(ANIM_SCALE);
        return SetScale_core(scale, LAYOUT_NOTIFY_ALL | LAYOUT_FACTOR_SCALE);
    }
    return QueueV4(id, ANIM_SCALE, t, m_scale, scale, &AnimListener::s_prop_scale, opt, delay,
                   cb_fin, usrdata);
}

// The option is used by the immediate path alone. The animated path takes its start angles in YXZ
// order.
int32_t Widget::SetRot(const v4& rot, int option, Timer* t, int32_t id, int32_t opt, float delay,
                       AnimCB cb_fin, void* usrdata) {
    if (RefusedWhileDragged(t)) return -1;
    FreeResolutionArray(ANIM_ROT);
    if (!t) {
        KillAnimType(ANIM_ROT);
        return SetRot_core(rot, option, LAYOUT_NOTIFY_ALL | LAYOUT_FACTOR_ROT);
    }
    return QueueV4(id, ANIM_ROT, t, GetRot(GET_CURRENT, nullptr, kZero, ROTATE_ORDER_YXZ), rot,
                   &AnimListener::s_prop_rot, opt, delay, cb_fin, usrdata);
}

// The animation works on the quaternions as plain four-component vectors, from the local one to
// the target.
int32_t Widget::SetQuat(const math::quaternion& quat, Timer* t, int32_t id, int32_t opt,
                        float delay, AnimCB cb_fin, void* usrdata) {
    if (RefusedWhileDragged(t)) return -1;
    if (!t) {
        KillAnimType(ANIM_QUAT);
        return SetQuat_core(quat, LAYOUT_NOTIFY_ALL | LAYOUT_FACTOR_QUAT);
    }
    return QueueV4(id, ANIM_QUAT, t, m_local_quat.tov4(), quat.tov4(), &AnimListener::s_prop_quat,
                   opt, delay, cb_fin, usrdata);
}

int32_t Widget::SetColor(const v4& col, Timer* t, int32_t id, int32_t opt, float delay,
                         AnimCB cb_fin, void* usrdata) {
    if (!t) {
        KillAnimType(ANIM_COLOR);
        return SetColor_core(col);
    }
    return QueueV4(id, ANIM_COLOR, t, m_color, col, &AnimListener::s_prop_color, opt, delay, cb_fin,
                   usrdata);
}

// The lowest byte is x and the highest is w: 0x80FF0000 gives x 0, y 0, z 1 and w 128/255, about
// 0.502.
int32_t Widget::SetColor32(uint32_t col, Timer* t, int32_t id, int32_t opt, float delay,
                           AnimCB cb_fin, void* usrdata) {
    v4 c(static_cast<float>(col & 0xFF) / 255.0f, static_cast<float>((col >> 8) & 0xFF) / 255.0f,
         static_cast<float>((col >> 16) & 0xFF) / 255.0f,
         static_cast<float>((col >> 24) & 0xFF) / 255.0f);
    return SetColor(c, t, id, opt, delay, cb_fin, usrdata);
}

uint32_t Widget::GetColor32() const {
    auto byte = [](float v) { return static_cast<uint32_t>(static_cast<int32_t>(v * 255.0f)); };
    return byte(m_color.extract_x()) | byte(m_color.extract_y()) << 8 |
           byte(m_color.extract_z()) << 16 | byte(m_color.extract_w()) << 24;
}

// Clamps each channel, so 1.2 is stored as 1 and -0.1 as 0, which keeps GetColor32 within one byte
// per channel.
int32_t Widget::SetColor_core(const v4& col) {
    auto c = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    m_color = v4(c(col.extract_x()), c(col.extract_y()), c(col.extract_z()), c(col.extract_w()));
    return 0;
}

void Widget::set_activate(bool on) {
    m_activated = on;
    for (Widget* c : m_children) c->set_activate(on);
}

int32_t Widget::ShowHide(Timer* t, bool children, bool show, int32_t id, int32_t opt, float delay,
                         AnimCB cb_fin) {
    // Activation changes at once for the whole subtree, even with a timer or delay: a widget being
    // hidden is inactive from the start of its fade.
    set_activate(show);
    float target = show ? 1.0f : 0.0f;
    if (!t) {
        KillAnimType(ANIM_SHOW_ALPHA);
        SetShowAlpha(target, children);
        return 0;
    }
    // The listener's user data is the children flag.
    auto* l = new AnimListenerF1(t, this, m_show_alpha, target, &AnimListener::s_prop_showalpha,
                                 cb_fin, reinterpret_cast<void*>(static_cast<uintptr_t>(children)));
    SetAnimListener_withDelay(AnimKey(id, ANIM_SHOW_ALPHA), l, delay, opt);
    return 0;
}

int32_t Widget::Show(Timer* t, bool children, int32_t id, int32_t opt, float delay, AnimCB cb_fin) {
    return ShowHide(t, children, true, id, opt, delay, cb_fin);
}

int32_t Widget::Hide(Timer* t, bool children, int32_t id, int32_t opt, float delay, AnimCB cb_fin) {
    return ShowHide(t, children, false, id, opt, delay, cb_fin);
}

int32_t Widget::SetMetaAlpha(float alpha, Timer* t, int32_t id, int32_t opt, float delay,
                             AnimCB cb_fin, void* usrdata) {
    if (!t) {
        KillAnimType(ANIM_META_ALPHA);
        return SetMetaAlpha_core(alpha);
    }
    auto* l = new AnimListenerF1(t, this, m_meta_alpha, alpha, &AnimListener::s_prop_metaalpha,
                                 cb_fin, usrdata);
    SetAnimListener_withDelay(AnimKey(id, ANIM_META_ALPHA), l, delay, opt);
    return 0;
}

int32_t Widget::SetAlignOffset(const v4& offs, Timer* t, int32_t id, int32_t opt, float delay,
                               AnimCB cb_fin, void* usrdata) {
    if (RefusedWhileDragged(t)) return -1;
    // Set after the drag check, so a refused call leaves the alignment modes alone, and before the
    // split, so both paths switch to manual.
    m_align_x = m_align_y = m_align_z = ALIGN_MANUAL;
    if (!t) {
        KillAnimType(ANIM_ALIGN);
        return SetAlignOffset_core(offs, LAYOUT_NOTIFY_ALL | LAYOUT_FACTOR_ALIGN);
    }
    return QueueV4(id, ANIM_ALIGN, t, GetAlignOffsetToCenter(GET_CURRENT), offs,
                   &AnimListener::s_prop_align, opt, delay, cb_fin, usrdata);
}

int32_t Widget::SetOriginOffset(const v4& offs, Timer* t, int32_t id, int32_t opt, float delay,
                                AnimCB cb_fin, void* usrdata) {
    m_origin_x = m_origin_y = m_origin_z = ORIGIN_MANUAL;
    return SetOffsetField(m_origin_offs, ANIM_ORIGIN, &AnimListener::s_prop_origin, offs, t, id,
                          opt, delay, cb_fin, usrdata);
}

int32_t Widget::SetAnchorOffset(const v4& offs, Timer* t, int32_t id, int32_t opt, float delay,
                                AnimCB cb_fin, void* usrdata) {
    m_anchor_x = m_anchor_y = m_anchor_z = ANCHOR_MANUAL;
    return SetOffsetField(m_anchor_offs, ANIM_ANCHOR, &AnimListener::s_prop_anchor, offs, t, id,
                          opt, delay, cb_fin, usrdata);
}

// The field is a reference to the member itself: the immediate path writes it and asks for a new
// local matrix, while the animated path just reads it as the start value.
int32_t Widget::SetOffsetField(v4& field, uint32_t type, AnimPropertyV4* prop, const v4& offs,
                               Timer* t, int32_t id, int32_t opt, float delay, AnimCB cb_fin,
                               void* usrdata) {
    if (!t) {
        KillAnimType(static_cast<int32_t>(type));
        field = offs;
        SetUpdateParam(UPDATE_MATRIX_LOCAL);
        return 0;
    }
    return QueueV4(id, type, t, field, offs, prop, opt, delay, cb_fin, usrdata);
}

// Looks in the main slot alone, so animations in the other slots do not show up here. GET_ANIMNEXT
// asks for the first target and any other option for the queue's overall one. Null means that
// callers fall back on the stored value.
v4* Widget::AnimTarget(uint32_t type, int32_t opt) {
    AnimQueue* q = FindAnim(static_cast<int32_t>(type));
    if (!q) return nullptr;
    return opt == GET_ANIMNEXT ? q->GetFirstTargetV4(AnimQueue::SLOT_MAIN)
                               : q->GetTargetV4(AnimQueue::SLOT_MAIN);
}

// Unlike GetScale, this has no test for GET_CURRENT: any option yields the animation's target
// while there is one. The reference may be to the queue's value, so copy it before changing the
// animations.
const v4& Widget::SizeAfterAnim(int32_t opt) {
    if (v4* t = AnimTarget(ANIM_SIZE, opt)) return *t;
    return m_size;
}

const v4& Widget::GetScale(int32_t opt) {
    if (opt != GET_CURRENT)
        if (v4* t = AnimTarget(ANIM_SCALE, opt)) return *t;
    return m_scale;
}

// Options other than GET_ANIMTARGET return the stored offset. Otherwise the offset's own target is
// taken first, because the calculation for a size animation uses it as input together with the
// target size and the three modes.
v4 Widget::OffsetAfterAnim(int32_t opt, const v4& offs, uint32_t type, OffsetCalc calc, uint32_t cx,
                           uint32_t cy, uint32_t cz) {
    v4 r = offs;
    if (opt != GET_ANIMTARGET) return r;
    if (v4* a = AnimTarget(type, GET_ANIMTARGET)) r = *a;
    if (v4* s = AnimTarget(ANIM_SIZE, GET_ANIMTARGET)) r = (this->*calc)(*s, r, cx, cy, cz);
    return r;
}

v4 Widget::GetOriginOffset(int32_t opt) {
    return OffsetAfterAnim(opt, m_origin_offs, ANIM_ORIGIN, &Widget::calc_origin_offset, m_origin_x,
                           m_origin_y, m_origin_z);
}

// A size animation has no influence here, in contrast to GetOriginOffset, which recalculates for
// the target size.
v4 Widget::GetAnchorOffset(int32_t opt) {
    if (opt == GET_ANIMTARGET)
        if (v4* a = AnimTarget(ANIM_ANCHOR, GET_ANIMTARGET)) return *a;
    return m_anchor_offs;
}

}  // namespace quv::ui
