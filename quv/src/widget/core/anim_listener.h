// Animation listeners and queues: a listener owns a timer and moves one property of a widget
// from a start value (read on its first tick) to a target, linearly or along Hermite tangents;
// a queue per animation id holds three slots (main, additional, curve) whose first listeners
// run, with speed handed over and tangents inherited between curve segments.
#pragma once

#include <cstdint>

#include "math/vector.h"
#include "misc/timer/timer_queue.h"

namespace quv::graph {
class DrawObj;
}

namespace quv::ui {

class Widget;
class AnimListener;

// A per-resolution value: the record applies to a resolution id or type (or, for the second
// lookup, to the hash of a resolution's or type's name).
struct ResolutionData {
    uint32_t m_id;
    float m_data[3];
};

using AnimCB = void (*)(Timer*, AnimListener*, void*, void*, void*);

struct AnimPropertyV4 {
    uint32_t m_type;
    void (*m_cb_set)(AnimListener*, const math::v4&);
    math::v4 (*m_cb_get)(AnimListener*);
};

struct AnimPropertyF {
    uint32_t m_type;
    void (*m_cb_set)(AnimListener*, float);
    float (*m_cb_get)(AnimListener*);
};

class AnimListener : public TimerListener {
public:
    enum : uint32_t { FLAG_NONE = 0, FLAG_NOTIFY_LAYOUT = 1 };
    enum : uint8_t { SEMANTIC_NONE = 0, SEMANTIC_V4 = 1, SEMANTIC_FLOAT = 2 };

    // Owns `t`.
    AnimListener(Timer* t, Widget* w, AnimCB cb_anim, AnimCB cb_fin, void* data);

    void OnTick(void* data1, void* data2) override;
    void OnFinish(void* data1, void* data2) override;
    virtual float* GetTargetF() { return nullptr; }
    virtual math::v4* GetTargetV4() { return nullptr; }

    // A killed listener does nothing more; it is removed once its widget's queues have ticked.
    bool IsKilled() const { return m_killed; }
    void Kill() { m_killed = true; }
    // The layout notification its property setter passes on this tick.
    uint32_t NotifyFor(uint32_t factor) const;

    // The widget's animatable properties.
    static AnimPropertyV4 s_prop_move, s_prop_color, s_prop_size, s_prop_scale, s_prop_rot,
        s_prop_quat, s_prop_align, s_prop_origin, s_prop_anchor;
    static AnimPropertyF s_prop_metaalpha, s_prop_showalpha;

    Widget* m_widget;
    AnimCB m_cb_anim;
    AnimCB m_cb_finish;
    uint32_t m_flags;
    uint32_t m_type = 0xFFFF;
    uint8_t m_semantic = SEMANTIC_NONE;
    uint8_t m_slot_type = 0;

private:
    bool m_killed = false;
};

class AnimListenerV4 : public AnimListener {
public:
    AnimListenerV4(Timer* t, Widget* w, const math::v4& from, const math::v4& to,
                   AnimPropertyV4* prop, AnimCB cb_fin, void* data);
    ~AnimListenerV4() override;
    void OnTick(void* data1, void* data2) override;
    math::v4* GetTargetV4() override { return &m_anim_data[1]; }
    void SetHermete(const math::v4& p_begin, const math::v4& v_begin, const math::v4& p_end,
                    const math::v4& v_end);
    void GetHermete(math::v4& p_begin, math::v4& v_begin, math::v4& p_end, math::v4& v_end) const;

    math::v4 m_anim_data[2];
    math::v4* m_herm_data = nullptr;  // start and end tangents, or null for a straight run
    AnimPropertyV4* m_prop;

private:
    // Position, size and rotation follow the widget's records while a resolution morph runs
    // (and on the first tick).
    void RetargetToResolution();
};

// Moves a property towards its record for the widget's resolution; on its first tick it
// installs its resolution data in the widget.
class AnimListenerReso : public AnimListenerV4 {
public:
    AnimListenerReso(Timer* t, Widget* w, const math::v4& value, ResolutionData* data, int32_t num,
                     AnimPropertyV4* prop, AnimCB cb_fin, void* usrdata, bool auto_delete);
    ~AnimListenerReso() override;
    void OnTick(void* data1, void* data2) override;

    ResolutionData* m_reso_data;
    uint16_t m_reso_num;
    bool m_auto_delete;
};

// Moves a property of one of the widget's draw objects (position, size, colour, rotation).
class AnimListenerObj : public AnimListenerV4 {
public:
    AnimListenerObj(Timer* t, Widget* w, graph::DrawObj* obj, const math::v4& from,
                    const math::v4& to, AnimPropertyV4* prop, AnimCB cb_fin, void* data);

    static AnimPropertyV4 s_prop_obj_move, s_prop_obj_color, s_prop_obj_size, s_prop_obj_rot;

    graph::DrawObj* m_obj;  // not owned: the widget's draw part holds it
};

// Steps a plane draw object's texture region through the cells of a sheet of column_num by
// row_num frames, row by row, from start_frame to end_frame over the timer's run.
class TexAnimListenerObj : public AnimListenerObj {
public:
    // `obj` must be a plane draw object; counts below 1 are taken as 1.
    TexAnimListenerObj(Timer* t, Widget* w, graph::DrawObj* obj, int32_t column_num,
                       int32_t row_num, int32_t start_frame, int32_t end_frame, AnimCB cb_fin,
                       void* data);
    void OnTick(void* data1, void* data2) override;
    // Shows the frame for `rate` (0 to 1).
    void TexAnim(float rate);
    // The texture region of `frame` on a sheet of column_num by row_num cells (each at least 1).
    static math::v4 FrameRegion(int32_t frame, int32_t column_num, int32_t row_num);

    int32_t m_column_num, m_row_num;
    int32_t m_start_frame, m_end_frame, m_frame_distance;
    float m_unit_u, m_unit_v;
};

class AnimListenerF1 : public AnimListener {
public:
    AnimListenerF1(Timer* t, Widget* w, float from, float to, AnimPropertyF* prop, AnimCB cb_fin,
                   void* data);
    ~AnimListenerF1() override;
    void OnTick(void* data1, void* data2) override;
    float* GetTargetF() override { return &m_anim_data[1]; }
    void SetHermete(float p_begin, float v_begin, float p_end, float v_end);
    void GetHermete(float& p_begin, float& v_begin, float& p_end, float& v_end) const;

    float m_anim_data[2];
    float* m_herm_data = nullptr;
    AnimPropertyF* m_prop;
};

class AnimQueueBase : public TimerQueue {
public:
    // Removes the listeners of `type`; how many.
    int32_t EraseType(int32_t type, bool auto_delete);
    // Removes the killed listeners.
    void EraseKilled();
    // The next segment (the new first listener) continues smoothly from `al`.
    void InheritHermete(AnimListener* al);
    // A finished first listener goes to the back, restarted.
    void SetFinishedLoopBack(bool hermete);
};

class AnimQueue {
public:
    enum : uint32_t { SLOT_MAIN = 0, SLOT_ADD = 1, SLOT_HERMETE = 2, SLOT_MAX = 3 };

    AnimQueue() = default;
    ~AnimQueue();
    AnimQueue(const AnimQueue&) = delete;
    AnimQueue& operator=(const AnimQueue&) = delete;

    int32_t PushBack(TimerListener* t, uint32_t slot);
    int32_t PushFront(TimerListener* t, uint32_t slot);
    int32_t EraseFront(bool auto_delete, uint32_t slot);
    float DoTick(void* data1, void* data2);
    bool IsFinished();
    int32_t EraseType(int32_t type, bool auto_delete);
    // Marks every listener of `type` killed (or every listener with a negative type); how many.
    int32_t KillType(int32_t type);
    void EraseKilled();
    // The target of the slot's last listener, or null.
    math::v4* GetTargetV4(uint32_t slot);
    math::v4* GetFirstTargetV4(uint32_t slot);

    AnimQueueBase* m_queue[SLOT_MAX] = {nullptr, nullptr, nullptr};

private:
    void DropEmpty(uint32_t slot);
};

// Turns `dst` by whole turns so that an interpolation from `src` goes the short way.
void normalize_euler_rot(const math::v4* src, math::v4* dst);

}  // namespace quv::ui
