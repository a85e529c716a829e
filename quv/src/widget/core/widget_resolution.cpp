// Per-resolution records of position, size and rotation, resetting to a resolution and
// morphing to it over a timer.
#include <cstring>

#include "widget/core/environment.h"
#include "widget/core/widget.h"

namespace quv::ui {

namespace {

using math::v4;

const v4 kZero(0, 0, 0, 0);
// One frame in milliseconds at about 60 frames per second. StepResolutionChange adds it to the
// time left, so the animations started there run slightly past the morph timer.
constexpr float kFrameMs = 16.67f;

v4 Value(const ResolutionData* r) {
    return v4(r->m_data[0], r->m_data[1], r->m_data[2], 0);
}

// A type other than move and size counts as rotation, as in ResolutionArray.
AnimPropertyV4* PropertyOf(uint32_t type) {
    switch (type) {
        case Widget::ANIM_MOVE:
            return &AnimListener::s_prop_move;
        case Widget::ANIM_SIZE:
            return &AnimListener::s_prop_size;
        default:
            return &AnimListener::s_prop_rot;
    }
}

// The caller owns the new array. The result is null for a null source or a count of 0, which is
// why callers test the copy before they store a count. The memcpy needs ResolutionData to stay
// trivially copyable.
ResolutionData* CopyOf(const ResolutionData* data, uint32_t num) {
    if (!data || num == 0) return nullptr;
    auto* copy = new ResolutionData[num];
    std::memcpy(copy, data, sizeof(ResolutionData) * num);
    return copy;
}

}  // namespace

// Finds the row of id, then returns the first record tagged with either the row's own id or its
// type. The order of the array therefore decides: a record for the exact id is used only if no
// record for the type stands before it. The result points into array and is valid only as long as
// array is.
const ResolutionData* Widget::get_resolution_data(const ResolutionData* array, uint32_t size,
                                                  uint32_t id) const {
    if (!array || !m_env || size == 0) return nullptr;
    const ResolutionInfo* row = m_env->GetResolutionInfo(id);
    if (!row) return nullptr;
    for (uint32_t i = 0; i < size; ++i)
        if (array[i].m_id == row->m_id || array[i].m_id == row->m_type) return &array[i];
    return nullptr;
}

ResolutionData* Widget::get_resolution_data_local(ResolutionData* array, uint32_t size,
                                                  uint32_t id) const {
    return const_cast<ResolutionData*>(get_resolution_data(array, size, id));
}

// Looks up the records of two resolutions together, first by their own ids, then by their types,
// and returns 0 as soon as both are found. On -1 the outputs may be untouched, null or half
// filled, so they should be read only after a 0.
int32_t Widget::get_resolution_data2(const ResolutionData* array, uint32_t size, uint32_t id0,
                                     uint32_t id1, const ResolutionData** data0,
                                     const ResolutionData** data1) const {
    if (!array || !m_env) return -1;
    *data0 = *data1 = nullptr;
    const ResolutionInfo* r0 = m_env->GetResolutionInfo(id0);
    const ResolutionInfo* r1 = m_env->GetResolutionInfo(id1);
    if (!r0 || !r1) return -1;
    for (int pass = 0; pass < 2; ++pass) {
        uint32_t h0 = (pass == 0 ? r0->m_param_id : r0->m_param_type).GetIDHash();
        uint32_t h1 = (pass == 0 ? r1->m_param_id : r1->m_param_type).GetIDHash();
        for (uint32_t i = 0; i < size; ++i) {
            if (array[i].m_id == h0)
                *data0 = &array[i];
            else if (array[i].m_id == h1)
                *data1 = &array[i];
            if (*data0 && *data1) return 0;
        }
    }
    return -1;
}

// Returns the member itself by reference, so assigning to the result replaces the widget's table.
// count is set to the matching length, and the two must change together. An unlisted type falls to
// the rotation table, whereas ResolutionRecord answers null for it.
ResolutionData*& Widget::ResolutionArray(uint32_t type, uint8_t*& count) {
    switch (type) {
        case ANIM_MOVE:
            count = &m_pos_array_num;
            return m_pos_array;
        case ANIM_SIZE:
            count = &m_size_array_num;
            return m_size_array;
        default:
            count = &m_rot_array_num;
            return m_rot_array;
    }
}

const ResolutionData* Widget::ResolutionRecord(uint32_t type, uint32_t id) const {
    switch (type) {
        case ANIM_MOVE:
            return get_resolution_data(m_pos_array, m_pos_array_num, id);
        case ANIM_SIZE:
            return get_resolution_data(m_size_array, m_size_array_num, id);
        case ANIM_ROT:
            return get_resolution_data(m_rot_array, m_rot_array_num, id);
        default:
            return nullptr;
    }
}

// Pointer and count are reset together, so later lookups find an empty table and not freed memory.
void Widget::FreeResolutionArray(uint32_t type) {
    uint8_t* count;
    ResolutionData*& array = ResolutionArray(type, count);
    delete[] array;
    array = nullptr;
    *count = 0;
}

// The copy is made before the old table is freed, so data may point into the widget's own table.
// Null data or a count of 0 or less empties the table. The length is kept in a byte, so num must
// not exceed 255. The size and rotation versions follow the same order.
void Widget::SetResolutionPos_core(const ResolutionData* data, int32_t num) {
    ResolutionData* copy = CopyOf(data, static_cast<uint32_t>(num > 0 ? num : 0));
    FreeResolutionArray(ANIM_MOVE);
    m_pos_array = copy;
    m_pos_array_num = static_cast<uint8_t>(copy ? num : 0);
}

void Widget::SetResolutionSize_core(const ResolutionData* data, int32_t num) {
    ResolutionData* copy = CopyOf(data, static_cast<uint32_t>(num > 0 ? num : 0));
    FreeResolutionArray(ANIM_SIZE);
    m_size_array = copy;
    m_size_array_num = static_cast<uint8_t>(copy ? num : 0);
}

void Widget::SetResolutionRot_core(const ResolutionData* data, int32_t num) {
    ResolutionData* copy = CopyOf(data, static_cast<uint32_t>(num > 0 ? num : 0));
    FreeResolutionArray(ANIM_ROT);
    m_rot_array = copy;
    m_rot_array_num = static_cast<uint8_t>(copy ? num : 0);
}

// Shared by the array forms of SetPos, SetSize and SetRot. With a timer it animates from the
// current value and leaves the stored table alone. Without one it applies the record of the
// current resolution at once and then stores a copy of the array as the new table.
int32_t Widget::SetResolutionArray(uint32_t type, const ResolutionData* array, uint32_t num,
                                   Timer* t, int32_t id, int32_t opt, float delay, AnimCB cb_fin,
                                   void* usrdata, int option) {
    // A null array skips the drag check, so the timer is deleted here. After a refusal by
    // RefusedWhileDragged this branch leaves the timer alone.
    if (!array || RefusedWhileDragged(t)) {
        if (!array) delete t;
        return -1;
    }
    if (t) {
        v4 start = type == ANIM_MOVE   ? GetPos(GET_CURRENT, nullptr, kZero)
                   : type == ANIM_SIZE ? GetSize(GET_CURRENT)
                                       : GetRot(GET_CURRENT, nullptr, kZero, ROTATE_ORDER_YXZ);
        // The listener gets its own copy of the records, so the caller may free array after this
        // returns.
        auto* l =
            new AnimListenerReso(t, this, start, CopyOf(array, num), static_cast<int32_t>(num),
                                 PropertyOf(type), cb_fin, usrdata, true);
        SetAnimListener_withDelay(AnimKey(id, type), l, delay, opt);
        return 0;
    }
    if (m_env) {
        // Finding no record is no error: the table is stored and the value stays. If a setter
        // fails, the method returns before the old table is replaced.
        if (const ResolutionData* r =
                get_resolution_data(array, num, static_cast<uint32_t>(m_resolution_id))) {
            int32_t rc = type == ANIM_MOVE   ? SetPos(Value(r), nullptr, ANIM_MOVE)
                         : type == ANIM_SIZE ? SetSize(Value(r), nullptr, ANIM_SIZE)
                                             : SetRot(Value(r), option, nullptr, ANIM_ROT);
            if (rc < 0) return rc;
        }
    }
    ResolutionData* copy = CopyOf(array, num);
    FreeResolutionArray(type);
    uint8_t* count;
    ResolutionArray(type, count) = copy;
    *count = static_cast<uint8_t>(copy ? num : 0);
    return 0;
}

int32_t Widget::SetPos(const ResolutionData* array, uint32_t num, Timer* t, int32_t id, int32_t opt,
                       float delay, AnimCB cb_fin, void* usrdata) {
    return SetResolutionArray(ANIM_MOVE, array, num, t, id, opt, delay, cb_fin, usrdata, 0);
}

int32_t Widget::SetSize(const ResolutionData* array, uint32_t num, Timer* t, int32_t id,
                        int32_t opt, float delay, AnimCB cb_fin, void* usrdata) {
    return SetResolutionArray(ANIM_SIZE, array, num, t, id, opt, delay, cb_fin, usrdata, 0);
}

int32_t Widget::SetRot(const ResolutionData* array, uint32_t num, int option, Timer* t, int32_t id,
                       int32_t opt, float delay, AnimCB cb_fin, void* usrdata) {
    return SetResolutionArray(ANIM_ROT, array, num, t, id, opt, delay, cb_fin, usrdata, option);
}

// Only an axis set to ADJUST_SCREEN takes its measure from the resolution row. With a row of 1280
// by 720, a current size of 300 by 200 and only x adjusted, the result is 1280 by 200. Without an
// environment or a row, size stays unchanged.
bool Widget::ScreenSize(uint32_t id, v4& size) {
    const ResolutionInfo* row = m_env ? m_env->GetResolutionInfo(id) : nullptr;
    if (!row) return false;
    const v4& s = GetSize(GET_CURRENT);
    size = v4(m_adjust_x == ADJUST_SCREEN ? static_cast<float>(row->m_rolled_w) : s.extract_x(),
              m_adjust_y == ADJUST_SCREEN ? static_cast<float>(row->m_rolled_h) : s.extract_y(),
              s.extract_z(), s.extract_w());
    return true;
}

// Switches at once and drops a waiting morph; a morph timer already running is left in place. If
// id is already current, it returns before touching the waiting morph or the children. With
// changedata false only the ids change and no value is applied.
int32_t Widget::ResetResolution(uint32_t id, bool recursive, bool changedata) {
    if (static_cast<int32_t>(id) == m_resolution_id) return 0;
    m_resolution_id_next = -1;
    if (m_scene) {
        // The previous id must be settled before m_resolution_id is overwritten. It becomes the
        // present id if the scene morphs for that one; otherwise the older value stays, and a
        // negative one is replaced by the scene's, then by 1.
        if (m_scene->IsResolutionActMorph(m_resolution_id)) m_resolution_id_pre = m_resolution_id;
        if (m_resolution_id_pre < 0) m_resolution_id_pre = m_scene->m_resolution_id_pre;
        if (m_resolution_id_pre < 0) m_resolution_id_pre = 1;
    }
    m_resolution_id = static_cast<int32_t>(id);
    delete m_resolution_timer_next;
    m_resolution_timer_next = nullptr;
    if (changedata && SceneMorphs(static_cast<int32_t>(id))) {
        if (const ResolutionData* r = ResolutionRecord(ANIM_MOVE, id)) SetPos_core(Value(r), 0);
        if (const ResolutionData* r = ResolutionRecord(ANIM_SIZE, id)) SetSize_core(Value(r), 0);
        if (const ResolutionData* r = ResolutionRecord(ANIM_ROT, id))
            SetRot_core(Value(r), ROTATE_ORDER_YXZ, 0);
        v4 screen;
        // Runs after the size record, so on axes set to ADJUST_SCREEN the screen's measure has the
        // last word.
        if (m_scene == this && ScreenSize(id, screen)) SetSize(screen, nullptr, ANIM_SIZE);
        if (m_layouter) m_layouter->SetDirty(1);
    }
    if (recursive)
        for (Widget* c : m_children) c->ResetResolution(id, true, changedata);
    return 0;
}

// Only queues the change; StepResolutionChange starts it. The widget owns t from here on, and a
// newer request deletes the waiting timer and takes its place. If id is already waiting, the
// children are not visited again. A null t means an immediate ResetResolution.
int32_t Widget::MorphResolution(uint32_t id, Timer* t, bool recursive) {
    if (static_cast<int32_t>(id) == m_resolution_id_next) {
        delete t;  // the pending morph keeps its own timer
        return 0;
    }
    if (!t) return ResetResolution(id, recursive, true);
    delete m_resolution_timer_next;
    m_resolution_timer_next = t;
    m_resolution_id_next = static_cast<int32_t>(id);
    if (recursive)
        // Timer's copy gives each child a parameter block of its own.
        for (Widget* c : m_children) c->MorphResolution(id, new Timer(*t), true);
    return 0;
}

// Returns true only while a morph timer runs; otherwise time and value are both 1. If the scene
// does not morph for the current id, next is the remembered previous id and pre is 0xFFFFFFFF.
bool Widget::IsMorphResolution(uint32_t& next, uint32_t& pre, float& time, float& value) {
    if (SceneMorphs(m_resolution_id)) {
        next = static_cast<uint32_t>(m_resolution_id);
        pre = static_cast<uint32_t>(m_resolution_id_pre);
    } else {
        next = static_cast<uint32_t>(m_resolution_id_pre);
        pre = 0xFFFFFFFFu;
    }
    if (m_resolution_timer) {
        time = m_resolution_timer->GetTime();
        value = m_resolution_timer->GetValue();
        return true;
    }
    time = 1.0f;
    value = 1.0f;
    return false;
}

// One step of the morph, to be called repeatedly. It starts a waiting change, ends a finished one,
// ticks the running timer and sees that the stored tables are animated. Starting is tried before
// ending, so a change waiting behind a running morph begins on the call after the one that ends
// it.
void Widget::StepResolutionChange() {
    if (!m_resolution_timer && m_resolution_timer_next) {
        if (m_layouter) m_layouter->SetResolutionDirtyBegin(true);
        m_resolution_timer = m_resolution_timer_next;
        m_resolution_id = m_resolution_id_next;
        // The timer now belongs to the running morph; clearing the waiting pointer keeps a later
        // request from deleting it.
        m_resolution_timer_next = nullptr;
        m_resolution_id_next = -1;
        v4 screen;
        if (m_scene == this && SceneMorphs(m_resolution_id) &&
            ScreenSize(static_cast<uint32_t>(m_resolution_id), screen)) {
            // The scene's size gets a separate timer of the same length and curve, because
            // m_resolution_timer is deleted when the morph ends.
            auto* follow =
                new Timer(m_resolution_timer->GetTotalTime(), m_resolution_timer->GetFunc(),
                          Timer::REPEAT_NONE, -1, nullptr);
            SetSize(screen, follow, ANIM_SIZE);
        }
    }
    // Tested before the tick, so the state reached by the last tick stays readable through
    // IsMorphResolution until the next call. The previous id moves forward only here, when the
    // morph is over.
    if (m_resolution_timer && m_resolution_timer->GetState() == Timer::STATE_FINISHED) {
        delete m_resolution_timer;
        m_resolution_timer = nullptr;
        if (SceneMorphs(m_resolution_id)) m_resolution_id_pre = m_resolution_id;
        if (m_layouter) m_layouter->SetResolutionDirtyEnd(true);
    }
    if (!m_resolution_timer) return;
    m_resolution_timer->DoTick();
    float elapsed = m_resolution_timer->GetTime();
    // With a total of 300 and 100 elapsed this gives 200 + 16.67 = 216.67.
    float remain = m_resolution_timer->GetTotalTime() - elapsed + kFrameMs;
    if (!SceneMorphs(m_resolution_id)) return;
    for (uint32_t type : {uint32_t{ANIM_MOVE}, uint32_t{ANIM_SIZE}, uint32_t{ANIM_ROT}}) {
        uint8_t* count;
        ResolutionData* array = ResolutionArray(type, count);
        // This loop runs on every step, so an animation already present under this key is left
        // alone. One that starts late gets the remaining time, not the full length.
        if (!array || FindAnim(static_cast<int32_t>(type))) continue;
        v4 start = type == ANIM_MOVE   ? GetPos(GET_CURRENT, nullptr, kZero)
                   : type == ANIM_SIZE ? GetSize(GET_CURRENT)
                                       : GetRot(GET_CURRENT, nullptr, kZero, ROTATE_ORDER_YXZ);
        auto* timer = new Timer(remain, Timer::FUNC_LINEAR, Timer::REPEAT_NONE, -1, nullptr);
        // The listener works on the widget's own table here, not on a copy, and gets false where
        // SetResolutionArray passes true.
        SetAnimListener(static_cast<int32_t>(type),
                        new AnimListenerReso(timer, this, start, array, *count, PropertyOf(type),
                                             nullptr, nullptr, false),
                        TIMER_QUEUE_PUSH);
    }
}

}  // namespace quv::ui
