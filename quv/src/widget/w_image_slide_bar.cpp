// The image slide bar: step values from the finger and the keys, base and bar texture regions.
#include "widget/w_image_slide_bar.h"

#include <cmath>
#include <new>

#include "graphics/drawobj/plane_obj.h"
#include "misc/timer/timer.h"
#include "widget/core/environment.h"
#include "widget/core/environment_records.h"
#include "widget/w_plane.h"

namespace quv::ui {

using math::v4;

// Turns touches and keys into a whole-number value and shows it as a bar over a base plane. Value
// changes go through SetValue, where AdjustParameter clamps the value and derives its share of the
// maximum, and UpdateBar then sets the bar's width, texture region and the hit box from them.
// OnTouch follows one finger at a time through m_hitId and raises the begin, changed and end
// callbacks around those updates.
const char* const ImageSlideBar::m_widget_type = "image_slidebar";

void image_slidebar::TexRegionAnimListener::OnTick(void*, void*) {
    if (!m_pObj) return;
    const float t = m_timer->GetValue();
    // A straight blend: at t = 0.25 the region is three quarters source and one quarter target.
    m_pObj->SetTexRegion(m_dst * t + m_src * (1.0f - t));
}

ImageSlideBar::ImageSlideBar(Widget* parent, CreateParam* param) : PartsWidget(parent, param) {
    if (!IsEnableEvent(EV_FOCUS)) EnableFocusEvent(true);
    EnableEvent(EV_ALLEFFECT);
    m_hit_find_mode = HIT_FIND_WITH_CHILDREN;
    m_hit_detect_mode = HIT_DETECT_BOX;
    m_hit_detect_b_mode = HIT_DETECT_BOX;
    m_grab_mode = GRAB_AUTO_WITH_PRESS;
    AddBasePlane();
    CreateParam parts{};
    parts.m_create_drawobj = 1;
    parts.m_parent_protected = 1;
    Widget* bar = new (std::nothrow) Plane(this, &parts);
    // Aligned left so that a change of width moves the right edge alone; UpdateBar places the bar
    // at the track's left end to match.
    if (bar) bar->SetAlign(ALIGN_LEFT, bar->m_align_y, bar->m_align_z);
    // Indexed by part id, with this widget itself as the base. The bar entry is null if its
    // allocation failed, so users of the list have to test it.
    m_partsList = {this, bar};
    // Step mode asks for regions wider than 1, which need the texture to repeat horizontally.
    for (int32_t obj : {OBJ_BASE, OBJ_BAR}) {
        graph::DrawObj* o = GetDrawObj(obj);
        if (o && o->IsInherit(graph::PlaneObj::DrawObjType()))
            static_cast<graph::PlaneObj*>(o)->SetForceRepeatS();
    }
}

Widget* ImageSlideBar::GetPartsWidget(int32_t obj, int32_t* pChildObj) {
    if (obj < OBJ_BASE || obj >= OBJ_IMAGE_SLIDEBAR_END) return nullptr;
    if (pChildObj) *pChildObj = 0;
    return m_partsList[static_cast<size_t>(obj)];
}

int32_t ImageSlideBar::SetBaseMode(BaseMode mode) {
    if (mode != BASE_MODE_ZERO_BASED && mode != BASE_MODE_ONE_BASED) return kInvalidArg;
    m_baseMode = mode;
    // Setting the same value again clamps it under the new mode and rebuilds the hit box, which
    // depends on the mode.
    SetValue(m_value, false);
    return 0;
}

int32_t ImageSlideBar::SetTextureMode(TextureMode mode) {
    if (mode != TEXTURE_MODE_WHOLE && mode != TEXTURE_MODE_STEP) return kInvalidArg;
    m_textureMode = mode;
    UpdateBase();
    UpdateBar(false);
    return 0;
}

int32_t ImageSlideBar::SetMaxValue(int32_t max) {
    // A maximum of at least 1 is required because AdjustParameter and UpdateBar divide by it.
    if (max < 1) return kInvalidArg;
    m_max = max;
    // Comes before UpdateBar, which reads the share computed here. Lowering the maximum from 10 to
    // 5 with a value of 8 gives a value of 5 and a share of 1.
    AdjustParameter();
    UpdateBase();
    UpdateBar(false);
    return 0;
}

// An out-of-range value is clamped, not refused, and no callback is raised from here;
// OnTouchUpdateValue does that itself.
int32_t ImageSlideBar::SetValue(int32_t val, bool bWithAnim) {
    m_value = val;
    AdjustParameter();
    UpdateBar(bWithAnim);
    return 0;
}

int32_t ImageSlideBar::SetBarAnim(float animTime, int32_t animFunc) {
    // The negated test turns away NaN along with zero and negative times.
    if (!(animTime > 0)) return kInvalidArg;
    m_animTime = animTime;
    m_animFunc = animFunc;
    return 0;
}

// Takes over pTimer on every path: it is deleted when the part is no plane or no listener can be
// made, and otherwise goes to the listener. Without a timer the region changes at once.
void ImageSlideBar::SetTexRegion(int32_t obj, const v4& texRegion, Timer* pTimer, int32_t option) {
    graph::DrawObj* o = GetDrawObj(obj);
    if (!o || !o->IsInherit(graph::PlaneObj::DrawObjType())) {
        delete pTimer;
        return;
    }
    auto* plane = static_cast<graph::PlaneObj*>(o);
    if (!pTimer) {
        plane->SetTexRegion(texRegion);
        return;
    }
    // The blend starts from the region the plane has now, so a change made during an animation
    // continues from what is shown.
    auto* listener = new (std::nothrow) image_slidebar::TexRegionAnimListener(
        pTimer, this, plane, plane->GetTexRegion(), texRegion);
    if (!listener) {
        delete pTimer;
        plane->SetTexRegion(texRegion);
        return;
    }
    SetAnimListener(ANIM_WIDGET_EXT, listener, option);
}

void ImageSlideBar::AdjustParameter() {
    const int32_t lo = Smallest();
    if (m_value < lo) m_value = lo;
    if (m_value > m_max) m_value = m_max;
    m_normValue = static_cast<float>(m_value) / static_cast<float>(m_max);
}

void ImageSlideBar::UpdateBase() {
    const float repeat = m_textureMode == TEXTURE_MODE_STEP ? static_cast<float>(m_max) : 1.0f;
    SetTexRegion(OBJ_BASE, v4(0, 0, repeat, 1), nullptr, 0);
}

void ImageSlideBar::UpdateBar(bool bWithAnim) {
    const float w = m_size.at(0), n = m_normValue;
    const v4 o = m_origin_offs;
    if (m_baseMode == BASE_MODE_ONE_BASED) {
        m_hit_box_mode = HIT_BOX_ADJUST_SIZE;
        m_hit_box_size = v4(1, 1, 1, 0);
        m_hit_box_offs = v4(0, 0, 0, 0);
    } else {
        // Half a step beyond the left end, so that a touch there can choose 0.
        const float step = 1.0f / static_cast<float>(m_max);
        // With a width of 200 and a maximum of 4, a step is 0.25: the box becomes 1.125 times as
        // wide, 225, and its centre moves by -12.5. It then spans -125 to 100, adding 25 on the
        // left and nothing on the right.
        m_hit_box_mode = HIT_BOX_ADJUST_SIZE_SCALE;
        m_hit_box_size = v4(1 + 0.5f * step, 1, 1, 1);
        m_hit_box_offs = v4(-0.25f * w * step, 0, 0, 0);
    }
    Widget* bar = m_partsList[PARTS_BAR];
    if (!bar) return;
    // An earlier size animation is stopped first, or it could go on changing the width set below.
    bar->KillAnim(ANIM_SIZE);
    bar->SetPos(v4(o.at(0) - w * 0.5f, o.at(1), o.at(2), o.at(3)), nullptr, ANIM_MOVE,
                TIMER_QUEUE_PUSH, 0.0f);
    const v4 size(n * w, m_size.at(1), m_size.at(2), m_size.at(3));
    // The region grows with the width, so the texture is uncovered and not stretched. In step mode
    // a value of 3 out of 4 shows three tiles on three quarters of the track, in line with the
    // base's four.
    const v4 region(0, 0, m_textureMode == TEXTURE_MODE_STEP ? static_cast<float>(m_value) : n, 1);
    if (bWithAnim) {
        // Size and region each get a timer of their own, because each call takes one; equal length
        // and curve keep them in step.
        bar->SetSize(size, NewPartsTimer(m_animTime, m_animFunc), ANIM_SIZE, TIMER_QUEUE_CLEARALL,
                     0.0f);
        SetTexRegion(OBJ_BAR, region, NewPartsTimer(m_animTime, m_animFunc), TIMER_QUEUE_CLEARALL);
    } else {
        bar->SetSize(size, nullptr, ANIM_SIZE, TIMER_QUEUE_PUSH, 0.0f);
        SetTexRegion(OBJ_BAR, region, nullptr, 0);
    }
}

void ImageSlideBar::UpdateSize() {
    SyncSizedParts();
    // The bar's width and offset are computed from the control's width, so they must be worked out
    // again after a resize.
    UpdateBar(false);
}

void ImageSlideBar::OnTouch(Event* e) {
    const int32_t finger = static_cast<int32_t>(e->GetDetail() & 0xF);
    // While one finger holds the bar, events of other fingers are ignored and left unconsumed.
    if (m_hitId >= 0 && m_hitId != finger) return;
    switch (e->GetType()) {
        case EV_POINT_PRESS:
        case EV_TOUCH_PRESS:
            // Set before the value is updated, since OnTouchUpdateValue looks up the touch by this
            // id.
            m_hitId = finger;
            Raise(CB_IMAGE_SLIDEBAR_DRAG_BEGIN, 0);
            OnTouchUpdateValue();
            e->Consume();
            break;
        case EV_POINT_MOVE:
        case EV_TOUCH_MOVE:
            // A move without a press before it does not drag the bar.
            if (m_hitId < 0) return;
            OnTouchUpdateValue();
            e->Consume();
            break;
        case EV_POINT_RELEASE:
        case EV_TOUCH_RELEASE:
            OnDragEnd(false);
            e->Consume();
            break;
        case EV_POINT_ABORT:
        case EV_TOUCH_ABORT:
            OnDragEnd(true);
            e->Consume();
            break;
        default:
            break;
    }
}

void ImageSlideBar::OnTouchUpdateValue() {
    if (!m_env) return;
    v4 p;
    const HitInfo* hit = m_env->GetHitInfo(m_hitId);
    if (hit && hit->m_widget == this) {
        p = hit->m_pos_local;
    } else {
        // A finger off the control still sets the value along the control's line.
        const TouchInfo* touch = m_env->GetTouchInfo(m_hitId);
        if (!touch) return;
        HitInfo on_plane;
        CalcHitLineToPlane(touch->m_pos_camera, touch->m_pos_world, v4(0, 0, 0, 0), v4(0, 0, 1, 0),
                           &on_plane);
        p = on_plane.m_pos_local;
    }
    const float w = m_size.at(0);
    // The local position is measured from the centre: at a width of 200, x = -50 gives 0.25. A
    // control narrower than 1 gives 0 and avoids dividing by almost nothing.
    float n = w >= 1.0f ? p.at(0) / w + 0.5f : 0.0f;
    // Kept to the track before the step is counted, so the conversion cannot overflow.
    n = n > 0 ? (n < 1 ? n : 1.0f) : 0.0f;
    const int32_t old = m_value;
    // Rounded up, so a touch anywhere inside a step picks that step: 0.3 of 4 is 1.2 and gives 2.
    // Zero needs a touch at or beyond the left end, which the widened hit box allows for.
    SetValue(SaturatedInt(std::ceil(n * static_cast<float>(m_max))), false);
    // Compared after clamping, so movement within one step raises nothing.
    if (m_value != old) Raise(CB_IMAGE_SLIDEBAR_CHANGED, 0);
}

void ImageSlideBar::OnDragEnd(bool bAbort) {
    if (m_hitId < 0) return;
    // Raised before the id is cleared, so m_hitId still names the finger during the callback. The
    // argument is 1 for an aborted drag and 0 for a normal release.
    Raise(CB_IMAGE_SLIDEBAR_DRAG_END, bAbort ? 1 : 0);
    m_hitId = -1;
}

int32_t ImageSlideBar::HandleKeycodeEvent(Event* e) {
    int32_t to = 0;
    if (KeyStep(e, m_value, Smallest(), m_max, &to)) SetValue(to, true);
    // The base handler runs whether or not the key moved the bar, and its result is the one
    // returned.
    return Widget::HandleKeycodeEvent(e);
}

Widget* FactoryImageSlideBar(Widget* parent) {
    return new (std::nothrow) ImageSlideBar(parent, nullptr);
}

}  // namespace quv::ui
