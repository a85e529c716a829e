// Animation listeners, their property records and the three-slot animation queue.
#include "widget/core/anim_listener.h"

#include <algorithm>
#include <cmath>

#include "graphics/drawobj/plane_obj.h"
#include "math/hux/quaternion.h"
#include "widget/core/widget.h"

namespace quv::ui {

namespace {

using math::v4;

const v4 kZero(0, 0, 0, 0);

// Cubic Hermite curve from p0 to p1 with tangents m0 and m1, written as a polynomial in t. It
// gives p0 at t = 0 and p1 at t = 1 whatever the tangents are. From 0 to 10 with zero tangents, t
// = 0.5 gives 7.5 - 2.5 = 5; with m0 = 8 it gives 4 + 3.5 - 1.5 = 6. Tangents are in units of the
// whole run, not per second.
template <class T>
T Hermite(T p0, T m0, T p1, T m1, float t) {
    return p0 + m0 * t + (p0 * -3.0f - m0 * 2.0f + p1 * 3.0f - m1) * (t * t) +
           (p0 * 2.0f + m0 - p1 * 2.0f + m1) * (t * t * t);
}

// Straight blend that does not clamp: a t outside 0 to 1 runs past the end points.
float Lerp(float a, float b, float t) {
    return a * (1.0f - t) + b * t;
}

// A listener without a timer counts as done, so it can't block a chain or a loop that waits for
// its first listener.
bool TimerDone(const TimerListener* l) {
    return !l->m_timer || l->m_timer->IsFinished();
}

// No null check here: the property callbacks below need a listener with a widget.
// AnimListenerV4::OnTick and AnimQueue::DoTick test m_widget before they use them.
Widget* W(AnimListener* l) {
    return l->m_widget;
}

// Property records: the core setters with the listener's layout notification.
void PosSet(AnimListener* l, const v4& v) {
    W(l)->SetPos_core(v, l->NotifyFor(Widget::LAYOUT_FACTOR_POS));
}
v4 PosGet(AnimListener* l) {
    return W(l)->GetPos(Widget::GET_CURRENT, nullptr, kZero);
}
// Unlike position or size, colour passes no layout notification.
void ColorSet(AnimListener* l, const v4& v) {
    W(l)->SetColor_core(v);
}
v4 ColorGet(AnimListener* l) {
    return W(l)->m_color;
}
void SizeSet(AnimListener* l, const v4& v) {
    W(l)->SetSize_core(v, l->NotifyFor(Widget::LAYOUT_FACTOR_SIZE));
}
v4 SizeGet(AnimListener* l) {
    return W(l)->GetSize(Widget::GET_CURRENT);
}
void ScaleSet(AnimListener* l, const v4& v) {
    W(l)->SetScale_core(v, l->NotifyFor(Widget::LAYOUT_FACTOR_SCALE));
}
v4 ScaleGet(AnimListener* l) {
    return W(l)->GetScale(Widget::GET_CURRENT);
}
// The rotation is applied in YXZ order; the start value comes from RotGet, so setter and getter
// have to agree on what the three angles mean.
void RotSet(AnimListener* l, const v4& v) {
    W(l)->SetRot_core(v, Widget::ROTATE_ORDER_YXZ, l->NotifyFor(Widget::LAYOUT_FACTOR_ROT));
}
v4 RotGet(AnimListener* l) {
    return W(l)->GetRot(Widget::GET_CURRENT, nullptr, kZero, 0);
}
// Quaternions travel through the listener as a v4; OnTick blends them with Slerp and hands over a
// unit quaternion.
void QuatSet(AnimListener* l, const v4& v) {
    W(l)->SetQuat_core(math::quaternion(v), l->NotifyFor(Widget::LAYOUT_FACTOR_QUAT));
}
v4 QuatGet(AnimListener* l) {
    return W(l)->GetQuat(Widget::GET_CURRENT, nullptr, math::quaternion()).tov4();
}
void AlignSet(AnimListener* l, const v4& v) {
    W(l)->SetAlignOffset_core(v, l->NotifyFor(Widget::LAYOUT_FACTOR_ALIGN));
}
v4 AlignGet(AnimListener* l) {
    return W(l)->GetAlignOffsetToCenter(Widget::GET_CURRENT);
}
void OriginSet(AnimListener* l, const v4& v) {
    W(l)->SetOriginOffset_core(v, l->NotifyFor(Widget::LAYOUT_FACTOR_ORIGIN));
}
v4 OriginGet(AnimListener* l) {
    return W(l)->GetOriginOffset(Widget::GET_CURRENT);
}
void AnchorSet(AnimListener* l, const v4& v) {
    W(l)->SetAnchorOffset_core(v, l->NotifyFor(Widget::LAYOUT_FACTOR_ANCHOR));
}
v4 AnchorGet(AnimListener* l) {
    return W(l)->GetAnchorOffset(Widget::GET_CURRENT);
}
void MetaAlphaSet(AnimListener* l, float v) {
    W(l)->SetMetaAlpha_core(v);
}
float MetaAlphaGet(AnimListener* l) {
    return W(l)->m_meta_alpha;
}
void ShowAlphaSet(AnimListener* l, float v) {
    W(l)->SetShowAlpha(v, true);
}
float ShowAlphaGet(AnimListener* l) {
    return W(l)->m_show_alpha;
}

// Draw-object property records; only object listeners carry them.
graph::DrawObj* Obj(AnimListener* l) {
    // An unchecked downcast, valid only when the listener really is an AnimListenerObj. Giving one
    // of the object records to a plain AnimListenerV4 would read m_obj from beyond that object.
    // The callbacks below also use the pointer without a null test.
    return static_cast<AnimListenerObj*>(l)->m_obj;
}
void ObjPosSet(AnimListener* l, const v4& v) {
    Obj(l)->SetPos(v.xyz());
}
// The setter passes on xyz alone, so the w filled in here for the start value never reaches the
// object.
v4 ObjPosGet(AnimListener* l) {
    return Obj(l)->GetPos().xyz1();
}
void ObjColorSet(AnimListener* l, const v4& v) {
    Obj(l)->SetColor(v);
}
v4 ObjColorGet(AnimListener* l) {
    return Obj(l)->GetColor();
}
void ObjSizeSet(AnimListener* l, const v4& v) {
    Obj(l)->SetSize(v.xyz());
}
v4 ObjSizeGet(AnimListener* l) {
    return Obj(l)->GetSize().xyz0();
}
// The object's setter creates its rotation vector and marks it dirty outside the safe state.
void ObjRotSet(AnimListener* l, const v4& v) {
    Obj(l)->SetRot(v.xyz());
}
v4 ObjRotGet(AnimListener* l) {
    return Obj(l)->GetRot().xyz0();
}

}  // namespace

// A record ties a type number to its setter and getter. The listener constructor copies the number
// into m_type, which is what EraseType and KillType search by.
AnimPropertyV4 AnimListenerObj::s_prop_obj_move{Widget::ANIM_OBJ_MOVE, &ObjPosSet, &ObjPosGet};
AnimPropertyV4 AnimListenerObj::s_prop_obj_color{Widget::ANIM_OBJ_COLOR, &ObjColorSet,
                                                 &ObjColorGet};
AnimPropertyV4 AnimListenerObj::s_prop_obj_size{Widget::ANIM_OBJ_SIZE, &ObjSizeSet, &ObjSizeGet};
AnimPropertyV4 AnimListenerObj::s_prop_obj_rot{Widget::ANIM_OBJ_ROT, &ObjRotSet, &ObjRotGet};

// The object is kept as a bare pointer that ticks dereference, so the listener has to be killed or
// erased before the object is destroyed.
AnimListenerObj::AnimListenerObj(Timer* t, Widget* w, graph::DrawObj* obj, const v4& from,
                                 const v4& to, AnimPropertyV4* prop, AnimCB cb_fin, void* data)
    : AnimListenerV4(t, w, from, to, prop, cb_fin, data), m_obj(obj) {}

// With no property record, m_type stays 0xFFFF unless the creator sets it, so KillType for some
// other type passes this listener by. The cell sizes divide by the clamped members, not by the
// parameters; that relies on m_column_num and m_row_num being declared before m_unit_u and
// m_unit_v.
TexAnimListenerObj::TexAnimListenerObj(Timer* t, Widget* w, graph::DrawObj* obj, int32_t column_num,
                                       int32_t row_num, int32_t start_frame, int32_t end_frame,
                                       AnimCB cb_fin, void* data)
    : AnimListenerObj(t, w, obj, kZero, kZero, nullptr, cb_fin, data),
      m_column_num(std::max(column_num, 1)),
      m_row_num(std::max(row_num, 1)),
      m_start_frame(start_frame),
      m_end_frame(end_frame),
      m_frame_distance(end_frame - start_frame),
      m_unit_u(1.0f / static_cast<float>(m_column_num)),
      m_unit_v(1.0f / static_cast<float>(m_row_num)) {}

// Replaces the V4 tick altogether: neither m_cb_anim nor a property setter runs here, only the
// texture region changes.
void TexAnimListenerObj::OnTick(void*, void*) {
    if (!IsKilled() && m_timer) TexAnim(m_timer->GetValue());
}

void TexAnimListenerObj::TexAnim(float rate) {
    if (!m_obj) return;
    // The cast drops the fraction, so the last frame appears only once the rate reaches 1. With
    // frames 0 to 8, a rate of 0.5 gives frame 4 and 0.99 gives frame 7.
    int32_t frame =
        m_start_frame + static_cast<int32_t>(rate * static_cast<float>(m_frame_distance));
    static_cast<graph::PlaneObj*>(m_obj)->SetTexRegion(FrameRegion(frame, m_column_num, m_row_num));
}

// Frames count along a row first, then down, and wrap round after the last cell. On a sheet of 4
// by 2, frame 5 is column 1, row 1, so the region is (0.25, 0.5, 0.25, 0.5), offset then size;
// frame 8 is the first cell again. Frames should not be negative, since the remainder would be
// negative too.
v4 TexAnimListenerObj::FrameRegion(int32_t frame, int32_t column_num, int32_t row_num) {
    column_num = std::max(column_num, 1);
    row_num = std::max(row_num, 1);
    const float u = 1.0f / static_cast<float>(column_num), v = 1.0f / static_cast<float>(row_num);
    const int32_t column = frame % column_num, row = (frame / column_num) % row_num;
    return v4(u * static_cast<float>(column), v * static_cast<float>(row), u, v);
}

AnimPropertyV4 AnimListener::s_prop_move{Widget::ANIM_MOVE, &PosSet, &PosGet};
AnimPropertyV4 AnimListener::s_prop_color{Widget::ANIM_COLOR, &ColorSet, &ColorGet};
AnimPropertyV4 AnimListener::s_prop_size{Widget::ANIM_SIZE, &SizeSet, &SizeGet};
AnimPropertyV4 AnimListener::s_prop_scale{Widget::ANIM_SCALE, &ScaleSet, &ScaleGet};
AnimPropertyV4 AnimListener::s_prop_rot{Widget::ANIM_ROT, &RotSet, &RotGet};
AnimPropertyV4 AnimListener::s_prop_quat{Widget::ANIM_QUAT, &QuatSet, &QuatGet};
AnimPropertyV4 AnimListener::s_prop_align{Widget::ANIM_ALIGN, &AlignSet, &AlignGet};
AnimPropertyV4 AnimListener::s_prop_origin{Widget::ANIM_ORIGIN, &OriginSet, &OriginGet};
AnimPropertyV4 AnimListener::s_prop_anchor{Widget::ANIM_ANCHOR, &AnchorSet, &AnchorGet};
AnimPropertyF AnimListener::s_prop_metaalpha{Widget::ANIM_META_ALPHA, &MetaAlphaSet, &MetaAlphaGet};
AnimPropertyF AnimListener::s_prop_showalpha{Widget::ANIM_SHOW_ALPHA, &ShowAlphaSet, &ShowAlphaGet};

// Whether layout factors are reported is settled here, once: a listener created while
// Layouter::IsEnter() holds leaves them out for its whole life, whenever it ticks.
AnimListener::AnimListener(Timer* t, Widget* w, AnimCB cb_anim, AnimCB cb_fin, void* data)
    : TimerListener(t, data),
      m_widget(w),
      m_cb_anim(cb_anim),
      m_cb_finish(cb_fin),
      m_flags(Layouter::IsEnter() ? FLAG_NONE : FLAG_NOTIFY_LAYOUT) {}

// Combines the factor, dropped when the flag is off, with a bit for the kind of change: ON_MODIFY
// on the first tick, RUN_ANIM on later ones or without a timer. The second bit is passed even when
// the factor is left out.
uint32_t AnimListener::NotifyFor(uint32_t factor) const {
    uint32_t f = (m_flags & FLAG_NOTIFY_LAYOUT) ? factor : 0;
    bool first = m_timer && m_timer->IsFirstTick();
    return f | (first ? Widget::LAYOUT_NOTIFY_ON_MODIFY : Widget::LAYOUT_NOTIFY_RUN_ANIM);
}

// The callback gets the user data as fourth argument and null as fifth. The V4 and F1 listeners
// pass their start and target array fourth and the user data fifth, so a callback has to suit the
// kind of listener it is set on.
void AnimListener::OnTick(void*, void*) {
    if (!m_killed && m_cb_anim) m_cb_anim(m_timer, this, m_widget, m_data, nullptr);
}

// Killing a listener also cancels its finish callback, so code that waits for that callback hears
// nothing.
void AnimListener::OnFinish(void*, void*) {
    if (!m_killed && m_cb_finish) m_cb_finish(m_timer, this, m_widget, m_data, nullptr);
}

// Passes no tick callback to the base; m_cb_anim can be set on the listener afterwards and then
// takes the place of the property. m_semantic is what lets the queues downcast to this class
// without a virtual call.
AnimListenerV4::AnimListenerV4(Timer* t, Widget* w, const v4& from, const v4& to,
                               AnimPropertyV4* prop, AnimCB cb_fin, void* data)
    : AnimListener(t, w, nullptr, cb_fin, data), m_anim_data{from, to}, m_prop(prop) {
    if (prop) m_type = prop->m_type;
    m_semantic = SEMANTIC_V4;
}

AnimListenerV4::~AnimListenerV4() {
    delete[] m_herm_data;
}

// The tangent array is created on first use and reused after that. Its mere presence switches
// OnTick from a straight run to a curve, even if both tangents are zero.
void AnimListenerV4::SetHermete(const v4& p_begin, const v4& v_begin, const v4& p_end,
                                const v4& v_end) {
    if (!m_herm_data) m_herm_data = new v4[2];
    m_anim_data[0] = p_begin;
    m_herm_data[0] = v_begin;
    m_anim_data[1] = p_end;
    m_herm_data[1] = v_end;
}

// Absent tangents are reported as zero, which InheritHermete takes as a sign to use the distance
// covered instead.
void AnimListenerV4::GetHermete(v4& p_begin, v4& v_begin, v4& p_end, v4& v_end) const {
    p_begin = m_anim_data[0];
    p_end = m_anim_data[1];
    v_begin = m_herm_data ? m_herm_data[0] : kZero;
    v_end = m_herm_data ? m_herm_data[1] : kZero;
}

void AnimListenerV4::OnTick(void*, void*) {
    if (!m_widget || IsKilled()) return;
    // Has to come before the callback and the blend, as both read the target it may change.
    RetargetToResolution();
    if (m_cb_anim) {
        m_cb_anim(m_timer, this, m_widget, m_anim_data, m_data);
        return;
    }
    if (!m_prop || !m_timer) return;
    // The start given at construction or through SetHermete gives way to the property's value at
    // this moment, so the run begins where the widget is now, even if it waited in a queue behind
    // others.
    if (m_timer->IsFirstTick()) m_anim_data[0] = m_prop->m_cb_get(this);
    // The timer supplies one progress value per component, so x, y, z and w may follow different
    // timings; a quaternion uses the x value for the whole rotation.
    v4 t = m_timer->GetValueV4();
    const v4 &p0 = m_anim_data[0], &p1 = m_anim_data[1];
    // Blending the four components one by one would not keep a rotation of unit length, so Slerp
    // is used and its result normalised. Tangents are ignored for this type.
    if (m_prop->m_type == Widget::ANIM_QUAT) {
        math::quaternion q = math::quaternion::Slerp(math::quaternion(p0), math::quaternion(p1),
                                                     t.extract_x(), 0.0001f);
        m_prop->m_cb_set(this, q.unit().tov4());
        return;
    }
    float r[4];
    for (int i = 0; i < 4; ++i) {
        float ti = t.float_ptr()[i];
        float a = p0.float_ptr()[i], b = p1.float_ptr()[i];
        r[i] = m_herm_data
                   ? Hermite(a, m_herm_data[0].float_ptr()[i], b, m_herm_data[1].float_ptr()[i], ti)
                   : Lerp(a, b, ti);
    }
    m_prop->m_cb_set(this, v4(r[0], r[1], r[2], r[3]));
}

// Moves the target, not the current value: the blend in OnTick then runs from the start towards
// wherever the target lies on this tick. Without a record for the next resolution the target given
// by the creator stays.
void AnimListenerV4::RetargetToResolution() {
    if (m_type != Widget::ANIM_MOVE && m_type != Widget::ANIM_SIZE && m_type != Widget::ANIM_ROT)
        return;
    uint32_t next, pre;
    float time, value;
    bool morphing = m_widget->IsMorphResolution(next, pre, time, value);
    // Outside a morph the target is looked up on the first tick alone, and later changes to the
    // target are left standing.
    if (!morphing && !(m_timer && m_timer->IsFirstTick())) return;
    const ResolutionData* a = m_widget->ResolutionRecord(m_type, next);
    if (!a) return;
    const ResolutionData* b = m_widget->ResolutionRecord(m_type, pre);
    // With no morph timer the target is taken in full. A timer still on standby keeps the source,
    // and a running one eases out between them.
    float rate = 1.0f;
    if (Timer* morph = m_widget->m_resolution_timer)
        rate = morph->GetState() == Timer::STATE_STANDBY
                   ? 0.0f
                   : Timer::DoFuncQuadOut(morph->GetTimeNormal());
    v4 target(a->m_data[0], a->m_data[1], a->m_data[2], 0);
    // Without a record for the previous resolution the blend begins at the listener's own start
    // value. The w component is zero on both sides, since records hold three numbers.
    v4 source = b ? v4(b->m_data[0], b->m_data[1], b->m_data[2], 0) : m_anim_data[0].insert_w(0);
    // Both ends are angles here; without this a morph from 0.1 to 6.2 would turn almost a full
    // circle instead of a little way back.
    if (m_type == Widget::ANIM_ROT && b) normalize_euler_rot(&source, &target);
    // With a source of 100, a target of 200 and a rate of 0.25, this tick aims at 125.
    m_anim_data[1] = source * (1.0f - rate) + target * rate;
}

// The same value serves as start and target, and the first tick replaces the start with the
// current one and the target with the matching record, if there is one. The count is narrowed to
// 16 bits. With auto_delete the array must come from new[], as the destructor releases it with
// delete[].
AnimListenerReso::AnimListenerReso(Timer* t, Widget* w, const v4& value, ResolutionData* data,
                                   int32_t num, AnimPropertyV4* prop, AnimCB cb_fin, void* usrdata,
                                   bool auto_delete)
    : AnimListenerV4(t, w, value, value, prop, cb_fin, usrdata),
      m_reso_data(data),
      m_reso_num(static_cast<uint16_t>(num)),
      m_auto_delete(auto_delete) {}

AnimListenerReso::~AnimListenerReso() {
    if (m_auto_delete) delete[] m_reso_data;
}

void AnimListenerReso::OnTick(void* data1, void* data2) {
    if (!m_widget || IsKilled()) return;
    // Installation waits for the first tick, so a queued listener leaves the widget's records
    // alone until its turn. For types other than these three nothing is installed.
    if (m_timer && m_timer->IsFirstTick() && m_reso_data) {
        switch (m_type) {
            case Widget::ANIM_MOVE:
                m_widget->SetResolutionPos_core(m_reso_data, m_reso_num);
                break;
            case Widget::ANIM_SIZE:
                m_widget->SetResolutionSize_core(m_reso_data, m_reso_num);
                break;
            case Widget::ANIM_ROT:
                m_widget->SetResolutionRot_core(m_reso_data, m_reso_num);
                break;
            default:
                break;
        }
        // A borrowed array may have been the widget's own, which the install replaced.
        if (!m_auto_delete) m_reso_data = nullptr;
    }
    // Runs after the installation because RetargetToResolution looks up the widget's records on
    // this same tick and would otherwise miss the new ones.
    AnimListenerV4::OnTick(data1, data2);
}

// The one-number counterpart of AnimListenerV4; m_semantic keeps the two apart when the queues
// pass tangents on.
AnimListenerF1::AnimListenerF1(Timer* t, Widget* w, float from, float to, AnimPropertyF* prop,
                               AnimCB cb_fin, void* data)
    : AnimListener(t, w, nullptr, cb_fin, data), m_anim_data{from, to}, m_prop(prop) {
    if (prop) m_type = prop->m_type;
    m_semantic = SEMANTIC_FLOAT;
}

AnimListenerF1::~AnimListenerF1() {
    delete[] m_herm_data;
}

void AnimListenerF1::SetHermete(float p_begin, float v_begin, float p_end, float v_end) {
    if (!m_herm_data) m_herm_data = new float[2];
    m_anim_data[0] = p_begin;
    m_herm_data[0] = v_begin;
    m_anim_data[1] = p_end;
    m_herm_data[1] = v_end;
}

void AnimListenerF1::GetHermete(float& p_begin, float& v_begin, float& p_end, float& v_end) const {
    p_begin = m_anim_data[0];
    p_end = m_anim_data[1];
    v_begin = m_herm_data ? m_herm_data[0] : 0.0f;
    v_end = m_herm_data ? m_herm_data[1] : 0.0f;
}

// Same course as the V4 tick, with a single progress value and no resolution records: callback
// first if set, otherwise start value, blend and setter.
void AnimListenerF1::OnTick(void*, void*) {
    if (IsKilled()) return;
    if (m_cb_anim) {
        m_cb_anim(m_timer, this, m_widget, m_anim_data, m_data);
        return;
    }
    if (!m_prop || !m_timer) return;
    if (m_timer->IsFirstTick()) m_anim_data[0] = m_prop->m_cb_get(this);
    float t = m_timer->GetValue();
    float p0 = m_anim_data[0], p1 = m_anim_data[1];
    m_prop->m_cb_set(
        this, m_herm_data ? Hermite(p0, m_herm_data[0], p1, m_herm_data[1], t) : Lerp(p0, p1, t));
}

// Takes the listener's time off m_total before deleting it, as the time is read from the listener.
// With auto_delete off the listeners leave the list alive, and whoever held their pointers has to
// free them.
int32_t AnimQueueBase::EraseType(int32_t type, bool auto_delete) {
    int32_t n = 0;
    for (auto it = m_list.begin(); it != m_list.end();) {
        auto* al = static_cast<AnimListener*>(*it);
        if (al && static_cast<int32_t>(al->m_type) == type) {
            m_total -= al->GetTotalTime();
            if (auto_delete) delete al;
            it = m_list.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}

// Deletes unconditionally, so no pointer to a killed listener may be used after this call.
void AnimQueueBase::EraseKilled() {
    for (auto it = m_list.begin(); it != m_list.end();) {
        auto* al = static_cast<AnimListener*>(*it);
        if (al && al->IsKilled()) {
            m_total -= al->GetTotalTime();
            delete al;
            it = m_list.erase(it);
        } else {
            ++it;
        }
    }
}

// `al` must already be off the list, or GetFront would return `al` itself instead of its
// successor. Nothing changes when there is no successor or the two differ in kind.
void AnimQueueBase::InheritHermete(AnimListener* al) {
    auto* next = static_cast<AnimListener*>(GetFront());
    if (!al || !next) return;
    if (al->m_semantic == AnimListener::SEMANTIC_V4 &&
        next->m_semantic == AnimListener::SEMANTIC_V4) {
        v4 p0, m0, p1, e;
        static_cast<AnimListenerV4*>(al)->GetHermete(p0, m0, p1, e);
        auto* n = static_cast<AnimListenerV4*>(next);
        v4 t = *n->GetTargetV4();
        // A segment that had no end tangent is taken to have moved by its whole distance.
        v4 d = e != kZero ? e : p1 - p0;
        // The new start tangent is mostly the old direction, bent a little towards the new target.
        // For a segment from 0 to 10 without tangents and a next target of 20, it is 10 * 0.85 +
        // 10 * 0.3 = 11.5, and the end tangent becomes 20 - 21.5 = -1.5.
        v4 v = d * 0.85f + (t - p1) * 0.3f;
        n->SetHermete(p1, v, t, t - (p1 + v));
    } else if (al->m_semantic == AnimListener::SEMANTIC_FLOAT &&
               next->m_semantic == AnimListener::SEMANTIC_FLOAT) {
        float p0, m0, p1, e;
        static_cast<AnimListenerF1*>(al)->GetHermete(p0, m0, p1, e);
        auto* n = static_cast<AnimListenerF1*>(next);
        float t = *n->GetTargetF();
        float d = e != 0.0f ? e : p1 - p0;
        float v = d * 0.85f + (t - p1) * 0.3f;
        n->SetHermete(p1, v, t, t - (p1 + v));
    }
}

// The listener is unlinked without being deleted, because the same object is restarted and queued
// again. Alone in the queue it has no successor, so no tangents are passed on and it simply
// repeats.
void AnimQueueBase::SetFinishedLoopBack(bool hermete) {
    TimerListener* first = GetFront();
    if (!first || !TimerDone(first)) return;
    EraseFront(false);
    if (hermete) InheritHermete(static_cast<AnimListener*>(first));
    first->ResetTimer();
    PushBack(first);
}

AnimQueue::~AnimQueue() {
    for (AnimQueueBase*& q : m_queue) {
        delete q;
        q = nullptr;
    }
}

// The slot's queue is created on demand. For a bad slot the result is -1 and the listener is
// neither stored nor deleted, so it stays with the caller.
int32_t AnimQueue::PushBack(TimerListener* t, uint32_t slot) {
    if (slot >= SLOT_MAX) return -1;
    if (!m_queue[slot]) m_queue[slot] = new AnimQueueBase;
    return m_queue[slot]->PushBack(t);
}

int32_t AnimQueue::PushFront(TimerListener* t, uint32_t slot) {
    if (slot >= SLOT_MAX) return -1;
    if (!m_queue[slot]) m_queue[slot] = new AnimQueueBase;
    return m_queue[slot]->PushFront(t);
}

// Keeps the rule that a slot without listeners is null. It indexes without a range check, so
// callers check the slot first, and a queue pointer they held may be gone afterwards.
void AnimQueue::DropEmpty(uint32_t slot) {
    if (m_queue[slot] && m_queue[slot]->Size() == 0) {
        delete m_queue[slot];
        m_queue[slot] = nullptr;
    }
}

int32_t AnimQueue::EraseFront(bool auto_delete, uint32_t slot) {
    if (slot >= SLOT_MAX || !m_queue[slot]) return -1;
    int32_t rc = m_queue[slot]->EraseFront(auto_delete);
    DropEmpty(slot);
    return rc;
}

// Works in three steps: hand the main run over to a waiting curve, chain finished curve segments,
// then tick the slots in order. `main` and `curve` are references to the array entries, so they
// follow when DropEmpty clears a slot. The result is the largest value the queues return, and
// never below 0.
float AnimQueue::DoTick(void* data1, void* data2) {
    AnimQueueBase*& main = m_queue[SLOT_MAIN];
    AnimQueueBase*& curve = m_queue[SLOT_HERMETE];
    // A running animation hands its speed over to a new curve.
    if (main && curve && main->Size() > 0 && curve->Size() > 0) {
        auto* a = static_cast<AnimListener*>(main->GetFront());
        auto* h = static_cast<AnimListener*>(curve->GetFront());
        float length = a && a->m_timer ? a->GetTotalTime() : 0.0f;
        if (a && a->m_semantic == AnimListener::SEMANTIC_V4 && h &&
            h->m_semantic == AnimListener::SEMANTIC_V4) {
            auto* av = static_cast<AnimListenerV4*>(a);
            // Speed is measured by reading the property, ticking the running animation once more
            // and reading it again.
            v4 c = av->m_prop && av->m_widget ? av->m_prop->m_cb_get(av) : kZero;
            a->DoTick(nullptr, nullptr);
            v4 n = av->m_prop && av->m_widget ? av->m_prop->m_cb_get(av) : kZero;
            // Scales the change of one tick to a tangent by the run's length. A step of 2 in a run
            // of length 100 gives 2 * 8 = 16; starting at 0 with a target of 50, the end tangent
            // is 50 - 9.6 = 40.4.
            v4 v = (n - c) * (length * 0.08f);
            // The target comes from the last listener of the curve slot, so the first curve
            // segment heads straight for the final goal.
            v4 t = *GetTargetV4(SLOT_HERMETE);
            static_cast<AnimListenerV4*>(h)->SetHermete(c, v, t, t - (c + v * 0.6f));
        } else if (a && a->m_semantic == AnimListener::SEMANTIC_FLOAT && h &&
                   h->m_semantic == AnimListener::SEMANTIC_FLOAT) {
            auto* af = static_cast<AnimListenerF1*>(a);
            float c = af->m_prop && af->m_widget ? af->m_prop->m_cb_get(af) : 0.0f;
            a->DoTick(nullptr, nullptr);
            float n = af->m_prop && af->m_widget ? af->m_prop->m_cb_get(af) : 0.0f;
            float v = (n - c) * (length * 0.08f);
            float t = *static_cast<AnimListener*>(curve->GetBack())->GetTargetF();
            static_cast<AnimListenerF1*>(h)->SetHermete(c, v, t, t - (c + v * 0.6f));
        }
        // The main slot is emptied even if the two listeners differ in kind and no speed was
        // passed on; otherwise both would go on setting the property.
        main->ClearAll();
    }
    // Curve segments chain: the next one inherits the tangents of the one that ended.
    if (curve && curve->Size() >= 2) {
        TimerListener* c = curve->GetFront();
        if (c && TimerDone(c)) {
            curve->EraseFront(false);
            curve->InheritHermete(static_cast<AnimListener*>(c));
            // Only now, since InheritHermete reads the end point and tangent from the finished
            // segment.
            delete c;
        }
    }
    float best = 0.0f;
    for (uint32_t slot = 0; slot < SLOT_MAX; ++slot) {
        if (!m_queue[slot]) continue;
        // Set before the tick, so that callbacks running in it can tell which slot they belong to.
        if (auto* first = static_cast<AnimListener*>(m_queue[slot]->GetFront()))
            first->m_slot_type = static_cast<uint8_t>(slot);
        best = std::max(best, m_queue[slot]->DoTick(data1, data2));
        DropEmpty(slot);
    }
    return best;
}

// A slot without a queue counts as finished, so an animation queue that holds nothing is finished
// too.
bool AnimQueue::IsFinished() {
    for (AnimQueueBase* q : m_queue)
        if (q && !q->IsFinished()) return false;
    return true;
}

int32_t AnimQueue::EraseType(int32_t type, bool auto_delete) {
    int32_t n = 0;
    for (uint32_t slot = 0; slot < SLOT_MAX; ++slot) {
        if (!m_queue[slot]) continue;
        n += m_queue[slot]->EraseType(type, auto_delete);
        DropEmpty(slot);
    }
    return n;
}

// Marks without unlinking, so unlike EraseType it leaves lists and queues intact and a callback
// can call it while DoTick is still walking them. Listeners killed earlier are not counted again.
int32_t AnimQueue::KillType(int32_t type) {
    int32_t n = 0;
    for (AnimQueueBase* q : m_queue) {
        if (!q) continue;
        for (TimerListener* t : q->m_list) {
            auto* al = static_cast<AnimListener*>(t);
            if (al && (type < 0 || static_cast<int32_t>(al->m_type) == type) && !al->IsKilled()) {
                al->Kill();
                ++n;
            }
        }
    }
    return n;
}

void AnimQueue::EraseKilled() {
    for (uint32_t slot = 0; slot < SLOT_MAX; ++slot) {
        if (!m_queue[slot]) continue;
        m_queue[slot]->EraseKilled();
        DropEmpty(slot);
    }
}

// The pointer leads into the listener itself: writing through it redirects the run, and it dies
// with the listener. It is null as well for listeners that hold no v4 target.
v4* AnimQueue::GetTargetV4(uint32_t slot) {
    if (slot >= SLOT_MAX || !m_queue[slot]) return nullptr;
    auto* last = static_cast<AnimListener*>(m_queue[slot]->GetBack());
    return last ? last->GetTargetV4() : nullptr;
}

v4* AnimQueue::GetFirstTargetV4(uint32_t slot) {
    if (slot >= SLOT_MAX || !m_queue[slot]) return nullptr;
    auto* first = static_cast<AnimListener*>(m_queue[slot]->GetFront());
    return first ? first->GetTargetV4() : nullptr;
}

void normalize_euler_rot(const v4* src, v4* dst) {
    constexpr float kTwoPi = 6.2831855f;
    float d[4] = {dst->extract_x(), dst->extract_y(), dst->extract_z(), dst->extract_w()};
    float s[3] = {src->extract_x(), src->extract_y(), src->extract_z()};
    for (int i = 0; i < 3; ++i) {
        float here = std::fabs(d[i] - s[i]);
        if (here > std::fabs((d[i] - kTwoPi) - s[i]))
            d[i] -= kTwoPi;
        else if (here > std::fabs((d[i] + kTwoPi) - s[i]))
            d[i] += kTwoPi;
    }
    *dst = v4(d[0], d[1], d[2], d[3]);
}

}  // namespace quv::ui
