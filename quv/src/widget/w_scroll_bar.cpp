// The scroll bar: clamping, the minimum slider length and the slider's place and size.
#include "widget/w_scroll_bar.h"

#include <new>

#include "widget/w_plane.h"

namespace quv::ui {

using math::v4;

// Turns a range, a visible amount and a value into the position and length of a slider plane. The
// setters store their input; those for the range and value go through AdjustParameter, which
// clamps them and computes fractions of the range, and then UpdateSlider places the plane.
// AdjustSliderSize replaces the fractions when the slider would be shorter than its minimum. The
// parts list holds the bar itself first and the slider second.
const char* const ScrollBar::m_widget_type = "scrollbar";

namespace {

// Whether placing the bar's own slider plane at `pos` with `size` at once would leave it as it
// is: no animation to stop, no per-resolution data to drop, the same centre and size. A scroll
// view's range update places it three times a pass, mostly where it already is.
bool SliderStays(Widget* slider, const v4& pos, const v4& size) {
    if (slider->HoldsAnim()) return false;
    if (slider->m_pos_array || slider->m_size_array) return false;
    return slider->CentreFor(pos) == slider->m_pos &&
           slider->SizeFor(size).insert_w(0.0f) == slider->m_size;
}

}  // namespace

ScrollBar::ScrollBar(Widget* parent, CreateParam* param) : PartsWidget(parent, param) {
    EnableEvent(EV_STATE);
    m_hit_find_mode = HIT_FIND_WITH_CHILDREN;
    m_hit_detect_mode = HIT_DETECT_BOX;
    m_hit_detect_b_mode = HIT_DETECT_BOX;
    AddBasePlane();
    CreateParam parts{};
    parts.m_create_drawobj = 1;
    parts.m_parent_protected = 1;
    // The allocation can yield null, which is why UpdateSlider tests the slider first.
    m_partsList = {this, new (std::nothrow) Plane(this, &parts)};
}

Widget* ScrollBar::GetPartsWidget(int32_t obj, int32_t* pChildObj) {
    if (obj < OBJ_BASE || obj >= OBJ_SCROLLBAR_END) return nullptr;
    if (pChildObj) *pChildObj = 0;
    return m_partsList[static_cast<size_t>(obj)];
}

int32_t ScrollBar::SetScrollType(ScrollType type) {
    if (type != SCROLL_TYPE_VERTICAL && type != SCROLL_TYPE_HORIZONTAL) return kInvalidArg;
    m_type = type;
    UpdateSlider(false);
    return 0;
}

int32_t ScrollBar::SetSliderSize(const v4& size) {
    m_sliderSize = size;
    UpdateSlider(false);
    return 0;
}

int32_t ScrollBar::SetSliderMinSize(float size) {
    m_fMinSize = size;
    UpdateSlider(false);
    return 0;
}

int32_t ScrollBar::SetMaxValue(float max) {
    // Written as a negated test so that NaN is refused too; the old value then stays.
    if (!(max > 0)) return kInvalidArg;
    m_max = max;
    AdjustParameter(false);
    return 0;
}

int32_t ScrollBar::SetVisibleAmount(float visible) {
    if (!(visible > 0)) return kInvalidArg;
    m_visible = visible;
    AdjustParameter(false);
    return 0;
}

int32_t ScrollBar::SetValue(float value, bool bWithAnim) {
    m_value = value;
    AdjustParameter(bWithAnim);
    return 0;
}

int32_t ScrollBar::SetSliderAnim(float animTime, int32_t animFunc) {
    if (!(animTime > 0)) return kInvalidArg;
    m_animTime = animTime;
    m_animFunc = animFunc;
    return 0;
}

void ScrollBar::AdjustParameter(bool bWithAnim) {
    // The visible amount is cut to the range first, so the highest value, m_max - m_visible,
    // cannot be negative.
    if (m_max <= m_visible) m_visible = m_max;
    // NaN fails the test and is taken as the minimum.
    if (!(m_value >= 0)) m_value = 0;
    if (m_max - m_visible <= m_value) m_value = m_max - m_visible;
    m_maxAdjust = m_max;
    // With a range of 1000, 200 visible and value 300, the fractions are 0.2, 0.3 and a base of
    // 0.4. On a vertical bar of length 100 the slider is 20 long, centred 10 above the middle, so
    // its top is 30 below the bar's top.
    m_normVisible = m_visible / m_max;
    m_normValue = m_value / m_max;
    m_normBase = (1 - m_visible / m_max) * 0.5f;
    UpdateSlider(bWithAnim);
}

void ScrollBar::AdjustSliderSize() {
    if (!(m_fMinSize > 0)) return;
    const float length = m_type == SCROLL_TYPE_VERTICAL ? m_size.at(1) : m_size.at(0);
    // A bar shorter than 1 sets no minimum, which avoids dividing by zero, and the minimum is
    // capped at half the bar.
    float f = length < 1.0f ? 0.0f : m_fMinSize / length;
    if (f > 0.5f) f = 0.5f;
    if (!(m_visible < f * m_max)) return;
    // The range is stretched so that the longer slider still ends at the bar's edge. With a
    // minimum of 30 on length 100, range 1000 and 200 visible, it becomes about 1143. The highest
    // value, 800, then gives 0.7, and the slider centre lies 35 below the middle, its lower end at
    // 50.
    m_maxAdjust = (m_max - m_visible) / (1 - f);
    m_normVisible = f;
    m_normValue = m_value / m_maxAdjust;
    m_normBase = (1 - m_normVisible) * 0.5f;
}

void ScrollBar::UpdateSlider(bool bWithAnim) {
    Widget* slider = m_partsList[PARTS_SLIDER];
    if (!slider) return;
    // A slide still running is stopped first, so that it neither overrides the new place nor
    // counts as an animation in SliderStays.
    slider->KillAnim(ANIM_MOVE);
    AdjustSliderSize();
    const v4 o = m_origin_offs, s = m_size, k = m_sliderSize;
    const float d = m_normBase - m_normValue;
    v4 pos, size;
    if (m_type == SCROLL_TYPE_VERTICAL) {
        pos = v4(o.at(0), o.at(1) + s.at(1) * d, o.at(2), o.at(3));
        size = v4(k.at(0), s.at(1) * m_normVisible, k.at(2), k.at(3));
    } else {
        // The sign is opposite to the vertical case: a growing value moves the slider down there
        // and to the right here.
        pos = v4(o.at(0) - s.at(0) * d, o.at(1), o.at(2), o.at(3));
        size = v4(s.at(0) * m_normVisible, k.at(1), k.at(2), k.at(3));
    }
    // A slider dimension of zero or less takes the bar's own, so an unset width fills the bar.
    for (int axis = 0; axis < 3; ++axis)
        if (size.at(axis) <= 0) size.set_at(axis, s.at(axis));
    if (!bWithAnim && SliderStays(slider, pos, size)) return;
    if (bWithAnim)
        slider->SetPos(pos, NewPartsTimer(m_animTime, m_animFunc), ANIM_MOVE, TIMER_QUEUE_CLEARALL,
                       0.0f);
    else
        slider->SetPos(pos, nullptr, ANIM_MOVE, TIMER_QUEUE_PUSH, 0.0f);
    // The size changes at once even when the move is animated.
    slider->SetSize(size, nullptr, ANIM_SIZE, TIMER_QUEUE_PUSH, 0.0f);
}

void ScrollBar::UpdateSize() {
    // The sized parts are updated before the slider, which is placed without animation to fit the
    // new size.
    SyncSizedParts();
    UpdateSlider(false);
}

Widget* FactoryScrollBar(Widget* parent) {
    return new (std::nothrow) ScrollBar(parent, nullptr);
}

}  // namespace quv::ui
