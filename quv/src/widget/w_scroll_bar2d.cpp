// The two-axis scroll bar: clamping per axis, slider placement and its drag.
#include "widget/w_scroll_bar2d.h"

#include <new>

#include "widget/w_plane.h"

namespace quv::ui {

using math::v2;
using math::v4;

// Turns a maximum, a visible amount and a value per axis into the place and size of a slider on a
// base plate, and turns drags of that slider back into a value. The setters store their input and
// run AdjustParameter, which clamps it, derives shares of the maximum and calls UpdateSlider.
// OnDragSlider goes the other way and ends in SetValue, so a dragged value is clamped like a
// programmed one. Set the maximum first, then the visible amount, then the value, because each is
// cut to what the earlier ones allow.
const char* const ScrollBar2d::m_widget_type = "scrollbar2d";

namespace {
float X(const v2& v) {
    return v.extract_x();
}
float Y(const v2& v) {
    return v.extract_y();
}
// max(0, min(hi, v)); NaN fails both tests and is taken as 0.
float ClampValue(float v, float hi) {
    if (!(v >= 0)) return 0.0f;
    return v < hi ? v : hi;
}
}  // namespace

ScrollBar2d::ScrollBar2d(Widget* parent, CreateParam* param) : PartsWidget(parent, param) {
    EnableEvent(0xF7E0);
    m_hit_find_mode = HIT_FIND_WITH_CHILDREN;
    m_hit_detect_mode = HIT_DETECT_BOX;
    m_hit_detect_b_mode = HIT_DETECT_BOX;
    m_grab_mode = GRAB_MANUAL;
    AddBasePlane();
    CreateParam parts{};
    parts.m_create_drawobj = 1;
    parts.m_parent_protected = 1;
    Widget* slider = new (std::nothrow) Plane(this, &parts);
    if (slider) {
        slider->EnableEvent(0x1380);
        slider->m_grab_mode = GRAB_AUTO_WITH_PRESS;
        slider->SetDragMode(DRAG_MOVE_PLANE_PARENT_XY);
        ListenSliderDrag(slider);
    }
    // The list keeps a null slider when its allocation fails, which is why UpdateSlider and
    // OnDragSlider test it.
    m_partsList = {this, slider};
}

Widget* ScrollBar2d::GetPartsWidget(int32_t obj, int32_t* pChildObj) {
    if (obj < OBJ_BASE || obj >= OBJ_SCROLLBAR2D_END) return nullptr;
    if (pChildObj) *pChildObj = 0;
    return m_partsList[static_cast<size_t>(obj)];
}

int32_t ScrollBar2d::SetMaxValue(const v2& max) {
    // The negated comparison refuses NaN as well as zero and negatives; AdjustParameter divides by
    // the maximum.
    if (!(X(max) > 0 && Y(max) > 0)) return kInvalidArg;
    m_max = max;
    AdjustParameter(false);
    return 0;
}

int32_t ScrollBar2d::SetVisibleAmount(const v2& visible) {
    if (!(X(visible) > 0 && Y(visible) > 0)) return kInvalidArg;
    m_visible = visible;
    AdjustParameter(false);
    return 0;
}

int32_t ScrollBar2d::SetValue(const v2& value, bool bWithAnim) {
    m_value = value;
    AdjustParameter(bWithAnim);
    return 0;
}

int32_t ScrollBar2d::SetSliderAnim(float animTime, int32_t animFunc) {
    if (!(animTime > 0)) return kInvalidArg;
    m_animTime = animTime;
    m_animFunc = animFunc;
    return 0;
}

void ScrollBar2d::AdjustParameter(bool bWithAnim) {
    const v2 r(1.0f / X(m_max), 1.0f / Y(m_max));
    // Cut before the value, so that maximum minus visible cannot be negative as the value's upper
    // bound. The cut is stored: a visible amount of 100 under a maximum of 50 stays 50 when the
    // maximum grows again.
    m_visible = v2(X(m_visible) < X(m_max) ? X(m_visible) : X(m_max),
                   Y(m_visible) < Y(m_max) ? Y(m_visible) : Y(m_max));
    m_value = v2(ClampValue(X(m_value), X(m_max) - X(m_visible)),
                 ClampValue(Y(m_value), Y(m_max) - Y(m_visible)));
    m_normVisible = m_visible * r;
    m_normValue = m_value * r;
    // Half the free share, which is the farthest the slider may lie from the middle of the base.
    // Maximum 400 and visible 100 give 0.25 visible and 0.375 here.
    m_normBase = v2(1 - X(m_normVisible), 1 - Y(m_normVisible)) * 0.5f;
    UpdateSlider(bWithAnim);
}

void ScrollBar2d::UpdateSlider(bool bWithAnim) {
    Widget* slider = m_partsList[PARTS_SLIDER];
    if (!slider) return;
    slider->KillAnim(ANIM_MOVE);
    const v4 o = m_origin_offs, s = m_size;
    const v2 nb = m_normBase, nv = m_normValue;
    slider->SetDragMin(o.at(0) - X(nb) * s.at(0), o.at(1) - Y(nb) * s.at(1), o.at(2));
    slider->SetDragMax(o.at(0) + X(nb) * s.at(0), o.at(1) + Y(nb) * s.at(1), o.at(2));
    // With a base 200 wide, maximum 400, visible 100 and value 300, x is 200 * (0.75 - 0.375) = 75
    // from the origin, which is also the drag limit. The y term has the opposite sign, so a
    // growing value moves the slider down.
    const v4 pos(o.at(0) + s.at(0) * (X(nv) - X(nb)), o.at(1) + s.at(1) * (Y(nb) - Y(nv)), o.at(2),
                 o.at(3));
    if (bWithAnim)
        slider->SetPos(pos, NewPartsTimer(m_animTime, m_animFunc), ANIM_MOVE, TIMER_QUEUE_CLEARALL,
                       0.0f);
    else
        slider->SetPos(pos, nullptr, ANIM_MOVE, TIMER_QUEUE_PUSH, 0.0f);
    slider->SetSize(v4(s.at(0) * X(m_normVisible), s.at(1) * Y(m_normVisible), 0, 0), nullptr,
                    ANIM_SIZE, TIMER_QUEUE_PUSH, 0.0f);
}

void ScrollBar2d::UpdateSize() {
    SyncSizedParts();
    UpdateSlider(false);
}

void ScrollBar2d::OnTouch(Event* e) {
    if (m_hitId < 0) GrabSliderOnPress(e, m_partsList[PARTS_SLIDER]);
}

void ScrollBar2d::OnDragBeginSlider(Event* e) {
    // A non-negative id marks a running drag and keeps OnTouch from handing over another press
    // until the drag ends.
    m_hitId = static_cast<int32_t>(e->GetDetail() & 0xF);
    Raise(CB_SCROLLBAR2D_DRAG_BEGIN, 0);
    OnDragSlider();
}

void ScrollBar2d::OnDragMoveSlider(Event*) {
    OnDragSlider();
}

void ScrollBar2d::OnDragEndSlider(Event*, bool bAbort) {
    m_hitId = -1;
    Raise(CB_SCROLLBAR2D_DRAG_END, bAbort ? 1 : 0);
}

void ScrollBar2d::OnDragSlider() {
    Widget* slider = m_partsList[PARTS_SLIDER];
    if (!slider) return;
    const v4 t = slider->GetPos(GET_CURRENT, nullptr, v4(0, 0, 0, 0)) - m_origin_offs;
    const v4 s = m_size;
    const float ux = s.at(0) < 1.0f ? 0.0f : t.at(0) / s.at(0);
    const float uy = s.at(1) < 1.0f ? 0.0f : t.at(1) / s.at(1);
    const v2 old = m_value;
    // Inverse of the placement in UpdateSlider: an offset of 75 on a width of 200 gives (0.375 +
    // 0.375) * 400 = 300.
    SetValue(v2((X(m_normBase) + ux) * X(m_max), (Y(m_normBase) - uy) * Y(m_max)), false);
    // Compared after clamping, so pushing the slider against an end raises nothing.
    if (!(m_value == old)) Raise(CB_SCROLLBAR2D_CHANGED, 0);
}

Widget* FactoryScrollBar2d(Widget* parent) {
    return new (std::nothrow) ScrollBar2d(parent, nullptr);
}

}  // namespace quv::ui
