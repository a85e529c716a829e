// The slide bar: value stepping, slider and bar placement, drag, keys and labels.
#include "widget/w_slide_bar.h"

#include <cmath>
#include <new>

#include "widget/w_plane.h"

namespace quv::ui {

using math::v4;

// Keeps an integer value, its normalised form and the geometry of the bar and slider in step. A
// value set by code or by a key goes through SetValue, AdjustParameter and UpdateSlider, which
// place the parts. A drag goes the other way: OnDragSlider reads the slider's position, derives
// the value from it and raises CB_SLIDEBAR_CHANGED if it differs. Parts and labels share
// m_partsList, where a slot may be null, so users of a slot test it first.
const char* const SlideBar::m_widget_type = "slidebar";

namespace {
const v4 kZero(0, 0, 0, 0);
bool ValidLabel(int32_t id) {
    return id >= 0 && id <= 2;
}
}  // namespace

SlideBar::SlideBar(Widget* parent, CreateParam* param) : PartsWidget(parent, param) {
    if (!IsEnableEvent(EV_FOCUS)) EnableFocusEvent(true);
    EnableEvent(EV_ALLEFFECT);
    m_hit_find_mode = HIT_FIND_WITH_CHILDREN;
    m_hit_detect_mode = HIT_DETECT_BOX;
    m_hit_detect_b_mode = HIT_DETECT_BOX;
    // The track does not grab by itself; OnTouch passes a press on it to the slider, which has its
    // own grab mode below.
    m_grab_mode = GRAB_MANUAL;
    AddBasePlane();
    CreateParam parts{};
    parts.m_create_drawobj = 1;
    parts.m_parent_protected = 1;
    Widget* bar = new (std::nothrow) Plane(this, &parts);
    Widget* slider = new (std::nothrow) Plane(this, &parts);
    // With left alignment the bar's position is its left end, so a new value changes its width and
    // not its position.
    if (bar) bar->SetAlign(ALIGN_LEFT, bar->m_align_y, bar->m_align_z);
    if (slider) {
        slider->EnableEvent(0x1380);
        slider->m_grab_mode = GRAB_AUTO_WITH_PRESS;
        slider->SetDragMode(DRAG_MOVE_LINE_PARENT_X);
        ListenSliderDrag(slider);
    }
    // The order must match the PARTS_ constants, since the list is indexed with them. The label
    // slots stay null until AttachLabelWidget fills them.
    m_partsList = {this, bar, slider, nullptr, nullptr, nullptr};
}

Widget* SlideBar::GetPartsWidget(int32_t obj, int32_t* pChildObj) {
    // The bound ends before the label slots, so labels cannot be reached by object number although
    // they are in the same list.
    if (obj < OBJ_BASE || obj >= OBJ_SLIDEBAR_END) return nullptr;
    if (pChildObj) *pChildObj = 0;
    return m_partsList[static_cast<size_t>(obj)];
}

int32_t SlideBar::SetObjSize(const v4& size, int32_t obj) {
    Widget* part = GetPartsWidget(obj, nullptr);
    if (!part) return -1;
    const int32_t rc = part->SetSize(size, nullptr, ANIM_SIZE, TIMER_QUEUE_PUSH, 0.0f);
    // The slider's label sits above or below it by half the slider's height, so a new size moves
    // the label.
    if (obj == OBJ_SLIDER) UpdateLabelPos(LABEL_SLIDER);
    return rc;
}

int32_t SlideBar::GetObjSize(v4& size, int32_t obj) {
    Widget* part = GetPartsWidget(obj, nullptr);
    if (!part) return -1;
    size = part->GetSize(GET_CURRENT);
    return 0;
}

int32_t SlideBar::SetTouchMode(TouchMode mode) {
    if (mode != TOUCH_MODE_ALL && mode != TOUCH_MODE_SLIDER) return kInvalidArg;
    m_touchMode = mode;
    return 0;
}

int32_t SlideBar::SetMaxValue(int32_t max) {
    // A maximum of at least 1 keeps the division in AdjustParameter away from zero.
    if (max < 1) return kInvalidArg;
    m_max = max;
    // Setting the same value again clamps it to the new maximum and moves the parts: value 80
    // becomes 50 when the maximum drops from 100 to 50.
    SetValue(m_value, false);
    UpdateLabel(LABEL_MAX);
    return 0;
}

int32_t SlideBar::SetValue(int32_t val, bool bWithAnim) {
    m_value = val;
    AdjustParameter();
    UpdateSlider(bWithAnim);
    return 0;
}

int32_t SlideBar::SetSliderAnim(float animTime, int32_t animFunc) {
    // Written as a negated comparison so that NaN is refused along with zero and negative times.
    if (!(animTime > 0)) return kInvalidArg;
    m_animTime = animTime;
    m_animFunc = animFunc;
    return 0;
}

int32_t SlideBar::AttachLabelWidget(Widget* pWidget, LabelId id) {
    if (!pWidget || !ValidLabel(id)) return kInvalidArg;
    m_partsList[static_cast<size_t>(PARTS_LABEL_SLIDER + static_cast<int>(id))] = pWidget;
    // As a child of the slider this label follows it without being repositioned for a new value.
    // The other two labels keep the parent they have.
    if (id == LABEL_SLIDER)
        if (Widget* slider = m_partsList[PARTS_SLIDER]) pWidget->SetParent(slider, nullptr, 0);
    UpdateLabel(id);
    UpdateLabelPos(id);
    return 0;
}

int32_t SlideBar::DetachLabelWidget(LabelId id) {
    if (!ValidLabel(id)) return kInvalidArg;
    // Only the slot is cleared; the widget itself is neither deleted nor given another parent
    // here.
    m_partsList[static_cast<size_t>(PARTS_LABEL_SLIDER + static_cast<int>(id))] = nullptr;
    return 0;
}

Widget* SlideBar::GetLabelWidget(LabelId id) const {
    return ValidLabel(id)
               ? m_partsList[static_cast<size_t>(PARTS_LABEL_SLIDER + static_cast<int>(id))]
               : nullptr;
}

int32_t SlideBar::SetLabelMode(LabelMode mode, LabelId id) {
    if (mode < LABEL_MODE_VALUE || mode > LABEL_MODE_MANUAL || !ValidLabel(id)) return kInvalidArg;
    m_labelMode[id] = mode;
    UpdateLabel(id);
    return 0;
}

int32_t SlideBar::SetLabelPosMode(LabelPosMode mode, LabelId id) {
    if (mode < LABEL_POS_MODE_CENTER || mode > LABEL_POS_MODE_MANUAL || !ValidLabel(id))
        return kInvalidArg;
    m_labelPosMode[id] = mode;
    UpdateLabelPos(id);
    return 0;
}

int32_t SlideBar::SetLabelMargin(float margin, LabelId id) {
    if (!ValidLabel(id)) return kInvalidArg;
    m_labelMargin[id] = margin;
    UpdateLabelPos(id);
    return 0;
}

int32_t SlideBar::GetLabelMode(LabelMode& mode, LabelId id) const {
    if (!ValidLabel(id)) return kInvalidArg;
    mode = m_labelMode[id];
    return 0;
}

int32_t SlideBar::GetLabelPosMode(LabelPosMode& mode, LabelId id) const {
    if (!ValidLabel(id)) return kInvalidArg;
    mode = m_labelPosMode[id];
    return 0;
}

int32_t SlideBar::GetLabelMargin(float& margin, LabelId id) const {
    if (!ValidLabel(id)) return kInvalidArg;
    margin = m_labelMargin[id];
    return 0;
}

void SlideBar::AdjustParameter() {
    if (m_value < 0) m_value = 0;
    if (m_value > m_max) m_value = m_max;
    // Computed after the clamp, so the result lies between 0 and 1; 25 of 100 gives 0.25.
    m_normValue = static_cast<float>(m_value) / static_cast<float>(m_max);
    UpdateLabel(LABEL_SLIDER);
}

void SlideBar::UpdateSlider(bool bWithAnim) {
    const float w = m_size.at(0), n = m_normValue;
    const v4 o = m_origin_offs;
    Widget* slider = m_partsList[PARTS_SLIDER];
    const float sw = slider ? slider->GetSize(GET_CURRENT).at(0) : 0.0f;
    const uint32_t opt = bWithAnim ? TIMER_QUEUE_CLEARALL : TIMER_QUEUE_PUSH;
    if (slider) {
        // A move still in progress would otherwise compete with the position set below.
        slider->KillAnim(ANIM_MOVE);
        // The slider's centre can travel the track width less its own width. For a track of 200
        // and a slider of 20 that is 180, so with no origin offset x runs from -90 to 90 and a
        // normalised value of 0.25 puts it at -45.
        const float d = w - sw;
        slider->SetDragMin(o.at(0) - d * 0.5f, o.at(1), o.at(2));
        slider->SetDragMax(o.at(0) + d * 0.5f, o.at(1), o.at(2));
        const v4 target(o.at(0) + (n - 0.5f) * d, o.at(1), o.at(2), o.at(3));
        slider->SetPos(target, bWithAnim ? NewAnimTimer() : nullptr, ANIM_MOVE, opt, 0.0f);
    }
    if (Widget* bar = m_partsList[PARTS_BAR]) {
        bar->KillAnim(ANIM_SIZE);
        bar->SetPos(v4(o.at(0) - w * 0.5f, o.at(1), o.at(2), o.at(3)), nullptr, ANIM_MOVE,
                    TIMER_QUEUE_PUSH, 0.0f);
        // This width takes the bar from the left end to the slider's centre. In the same example
        // it is 50 + 5 = 55, which is the distance from -100 to -45.
        const v4 size(n * w - sw * (n - 0.5f), m_size.at(1), m_size.at(2), m_size.at(3));
        bar->SetSize(size, bWithAnim ? NewAnimTimer() : nullptr, ANIM_SIZE, opt, 0.0f);
    }
    UpdateLabelPos(LABEL_SLIDER);
}

void SlideBar::UpdateSize() {
    SyncSizedParts();
    UpdateSlider(false);
    UpdateLabelPos(LABEL_MIN);
    UpdateLabelPos(LABEL_MAX);
}

void SlideBar::OnTouch(Event* e) {
    // A non-negative m_hitId means a drag is in progress, and another press on the track must not
    // take the slider over.
    if (m_touchMode == TOUCH_MODE_SLIDER || m_hitId >= 0) return;
    GrabSliderOnPress(e, m_partsList[PARTS_SLIDER]);
}

void SlideBar::OnDragBeginSlider(Event* e) {
    // The mask keeps the number between 0 and 15, so it cannot be mistaken for the -1 that stands
    // for no drag.
    m_hitId = static_cast<int32_t>(e->GetDetail() & 0xF);
    Raise(CB_SLIDEBAR_DRAG_BEGIN, 0);
    // Runs after the begin callback, so a listener hears of the drag before the first change of
    // value.
    OnDragSlider();
}

void SlideBar::OnDragMoveSlider(Event*) {
    OnDragSlider();
}

void SlideBar::OnDragSlider() {
    Widget* slider = m_partsList[PARTS_SLIDER];
    if (!slider) return;
    const float w = m_size.at(0);
    const v4 r = slider->GetPos(GET_CURRENT, nullptr, kZero) - m_origin_offs;
    if (Widget* bar = m_partsList[PARTS_BAR])
        bar->SetSize(v4(r.at(0) + w * 0.5f, m_size.at(1), m_size.at(2), m_size.at(3)), nullptr,
                     ANIM_SIZE, TIMER_QUEUE_PUSH, 0.0f);
    const float d = w - slider->GetSize(GET_CURRENT).at(0);
    // The inverse of the placement in UpdateSlider: -45 / 180 + 0.5 gives 0.25, or 25 for a
    // maximum of 100. A travel below one unit gives 0 instead of dividing by almost nothing.
    const float n = d < 1.0f ? 0.0f : r.at(0) / d + 0.5f;
    const int32_t old = m_value;
    // Saturating: a value far outside the track clamps below anyway.
    const float stepped = std::round(n * static_cast<float>(m_max));
    // As a float the limit is 2 to the power 31, so a number that gets past both tests fits the
    // integer cast.
    m_value = stepped >= 2147483647.0f ? m_max : (stepped <= 0 ? 0 : static_cast<int32_t>(stepped));
    // UpdateSlider is not called here, so the slider stays where the finger holds it and not on
    // the rounded step.
    AdjustParameter();
    if (m_value != old) Raise(CB_SLIDEBAR_CHANGED, 0);
}

void SlideBar::OnDragEndSlider(Event*, bool bAbort) {
    m_hitId = -1;
    // Moves the slider from where the finger left it to the exact place of the rounded value. An
    // aborted drag keeps the value it reached; the callback's argument tells the two endings
    // apart.
    UpdateSlider(true);
    Raise(CB_SLIDEBAR_DRAG_END, bAbort ? 1 : 0);
}

int32_t SlideBar::HandleKeycodeEvent(Event* e) {
    int32_t to = 0;
    if (KeyStep(e, m_value, 0, m_max, &to)) SetValue(to, true);
    // The event goes on to the base handler whether or not it stepped the value.
    return Widget::HandleKeycodeEvent(e);
}

void SlideBar::UpdateLabel(LabelId id) {
    Widget* label = m_partsList[static_cast<size_t>(PARTS_LABEL_SLIDER + static_cast<int>(id))];
    if (!label) return;
    if (m_labelMode[id] == LABEL_MODE_MANUAL) {
        // A manual label gets no text here; the listener is told which label is due and supplies
        // it.
        Raise(CB_SLIDEBAR_IMMEDIATE_UPDATE_LABEL, id);
        return;
    }
    label->SetString(NumberText(id == LABEL_SLIDER ? m_value : (id == LABEL_MAX ? m_max : 0)));
}

void SlideBar::UpdateLabelPos(LabelId id) {
    Widget* label = m_partsList[static_cast<size_t>(PARTS_LABEL_SLIDER + static_cast<int>(id))];
    const LabelPosMode mode = m_labelPosMode[id];
    if (!label || mode == LABEL_POS_MODE_MANUAL) return;
    const float m = m_labelMargin[id];
    v4 pos = kZero;
    uint32_t ax = ALIGN_CENTER, ay = ALIGN_CENTER;
    if (id == LABEL_SLIDER) {
        v4 s = kZero;
        // The offsets in this branch are relative to the slider, the label's parent, so the origin
        // offset is not added. A slider 30 high with margin 5 puts the label 20 above or below;
        // the centre mode ignores the margin.
        GetObjSize(s, OBJ_SLIDER);
        if (mode == LABEL_POS_MODE_UP) pos = v4(0, s.at(1) * 0.5f + m, 0, 0), ay = ALIGN_BOTTOM;
        if (mode == LABEL_POS_MODE_DOWN) pos = v4(0, -s.at(1) * 0.5f - m, 0, 0), ay = ALIGN_TOP;
    } else {
        const v4 s = m_size, o = m_origin_offs;
        const float side = id == LABEL_MIN ? -1.0f : 1.0f;
        const float end = o.at(0) + side * s.at(0) * 0.5f;
        // Beside the track, the alignment makes the label grow outwards. With a track of 200 and
        // margin 5 the minimum label has its right edge at -105.
        if (mode == LABEL_POS_MODE_CENTER) {
            pos = v4(end + side * m, o.at(1), o.at(2), o.at(3));
            ax = id == LABEL_MIN ? ALIGN_RIGHT : ALIGN_LEFT;
        } else {
            const float up = mode == LABEL_POS_MODE_UP ? 1.0f : -1.0f;
            pos = v4(end, o.at(1) + up * (s.at(1) * 0.5f + m), o.at(2), o.at(3));
            // Above or below the track the label grows inwards from the end instead, so it stays
            // flush with that end.
            ax = id == LABEL_MIN ? ALIGN_LEFT : ALIGN_RIGHT;
            ay = up > 0 ? ALIGN_BOTTOM : ALIGN_TOP;
        }
    }
    label->SetPos(pos, nullptr, ANIM_MOVE, TIMER_QUEUE_PUSH, 0.0f);
    label->SetAlign(ax, ay, ALIGN_CENTER, nullptr);
}

Widget* FactorySlideBar(Widget* parent) {
    return new (std::nothrow) SlideBar(parent, nullptr);
}

}  // namespace quv::ui
