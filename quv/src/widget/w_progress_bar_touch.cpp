// The touch progress bar: the slider, its drag range, the drag and the slider label.
#include "widget/w_progress_bar_touch.h"

#include <new>

#include "widget/w_plane.h"

namespace quv::ui {

using math::v4;

// Adds a draggable slider to the progress bar and turns its position into values. UpdateBar keeps
// the two in step: a change of the fore bar moves the slider, a change of the back bar resets how
// far it can be dragged. A drag runs through begin, move and end handlers that share OnDragSlider,
// which reports the position and, except at the end, updates the slider label and the fore value.
// m_hitId is negative between drags and holds the pointer's number during one.
const char* const ProgressBarTouch::m_widget_type = "progressbar_touch";

namespace {
// Passes no timer and no delay and clears the queue, so an earlier fade cannot still take effect
// afterwards.
void ShowNow(Widget* w, bool show) {
    if (show)
        w->Show(nullptr, true, Widget::ANIM_SHOW_ALPHA, Widget::TIMER_QUEUE_CLEARALL, 0.0f);
    else
        w->Hide(nullptr, true, Widget::ANIM_SHOW_ALPHA, Widget::TIMER_QUEUE_CLEARALL, 0.0f);
}
}  // namespace

ProgressBarTouch::ProgressBarTouch(Widget* parent, CreateParam* param)
    : ProgressBar(parent, param) {
    EnableEvent(0xF7E0);
    m_hit_find_mode = HIT_FIND_WITH_CHILDREN;
    m_hit_detect_mode = HIT_DETECT_BOX;
    m_hit_detect_b_mode = HIT_DETECT_BOX;
    // The bar does not grab presses by itself; OnTouch decides whether to hand them to the slider.
    m_grab_mode = GRAB_MANUAL;
    CreateParam parts{};
    parts.m_create_drawobj = 1;
    parts.m_parent_protected = 1;
    Widget* slider = new (std::nothrow) Plane(this, &parts);
    // Allocation may fail. The slot then holds null, which is why the methods below test the
    // slider before using it.
    if (slider) {
        slider->EnableEvent(0x1380);
        slider->m_grab_mode = GRAB_AUTO_WITH_PRESS;
        slider->SetDragMode(DRAG_MOVE_LINE_PARENT_X);
        ListenSliderDrag(slider);
    }
    // The base's list has no room for the slider slots. Growing it fills them with null, so the
    // slider label counts as absent until one is attached.
    m_partsList.resize(PARTS_PROGRESSBAR_TOUCH_END, nullptr);
    m_partsList[PARTS_SLIDER] = slider;
}

Widget* ProgressBarTouch::GetPartsWidget(int32_t obj, int32_t* pChildObj) {
    // The slider's number is handled here, and the rest go to the base, which knows only its own
    // objects.
    if (obj != OBJ_SLIDER) return ProgressBar::GetPartsWidget(obj, pChildObj);
    if (pChildObj) *pChildObj = 0;
    return m_partsList[PARTS_SLIDER];
}

int32_t ProgressBarTouch::SetObjSize(const v4& size, int32_t obj) {
    Widget* part = GetPartsWidget(obj, nullptr);
    if (!part) return -1;
    const int32_t rc = part->SetSize(size, nullptr, ANIM_SIZE, TIMER_QUEUE_PUSH, 0.0f);
    // The slider label's place is computed from the slider's size, so it has to be worked out
    // again.
    if (obj == OBJ_SLIDER) SetDirtyFlag(DIRTY_FLAG_LABEL_SLIDER_POS);
    return rc;
}

int32_t ProgressBarTouch::GetObjSize(v4& size, int32_t obj) {
    Widget* part = GetPartsWidget(obj, nullptr);
    if (!part) return -1;
    size = part->GetSize(GET_CURRENT);
    return 0;
}

int32_t ProgressBarTouch::SetSliderMode(SliderMode mode) {
    if (mode != SLIDER_MODE_NORMAL && mode != SLIDER_MODE_LIMITED_BY_BACK) return kInvalidArg;
    m_sliderMode = mode;
    // The limits depend on the mode, so they are renewed at once instead of at the next change of
    // the back bar.
    UpdateSliderDragRange();
    return 0;
}

int32_t ProgressBarTouch::AttachLabelSliderWidget(Widget* pWidget) {
    if (!pWidget) return kInvalidArg;
    m_partsList[PARTS_LABEL_SLIDER] = pWidget;
    // As a child of the slider the label travels with it, and only its offset needs computing. It
    // then stays hidden until a drag shows it.
    if (Widget* slider = m_partsList[PARTS_SLIDER]) pWidget->SetParent(slider, nullptr, 0);
    ShowNow(pWidget, false);
    SetDirtyFlag(DIRTY_FLAG_LABEL_SLIDER_POS);
    return 0;
}

int32_t ProgressBarTouch::DetachLabelSliderWidget() {
    // Only the slot is cleared; the widget keeps its parent and its visibility.
    m_partsList[PARTS_LABEL_SLIDER] = nullptr;
    return 0;
}

int32_t ProgressBarTouch::SetLabelSliderMode(LabelMode mode) {
    if (mode < LABEL_MODE_PERCENTAGE || mode > LABEL_MODE_MANUAL) return kInvalidArg;
    // Needs no dirty flag, because the text is made afresh on each drag step.
    m_labelSliderMode = mode;
    return 0;
}

int32_t ProgressBarTouch::SetLabelSliderPosMode(LabelPosMode mode) {
    if (mode < LABEL_POS_MODE_CENTER || mode > LABEL_POS_MODE_MANUAL) return kInvalidArg;
    m_labelSliderPosMode = mode;
    SetDirtyFlag(DIRTY_FLAG_LABEL_SLIDER_POS);
    return 0;
}

int32_t ProgressBarTouch::SetLabelSliderMargin(float margin) {
    m_labelSliderMargin = margin;
    SetDirtyFlag(DIRTY_FLAG_LABEL_SLIDER_POS);
    return 0;
}

void ProgressBarTouch::UpdateBar(BarId id, bool bWithAnim) {
    ProgressBar::UpdateBar(id, bWithAnim);
    // The base's constructor places nothing, so the slider exists by the first update.
    if (m_partsList.size() <= PARTS_SLIDER) return;
    // The back value can be the upper drag limit, so a change there alters the range and not the
    // slider's place.
    if (id == BAR_FORE)
        UpdateSliderPos(bWithAnim);
    else
        UpdateSliderDragRange();
}

void ProgressBarTouch::UpdateSliderPos(bool bWithAnim) {
    Widget* slider = m_partsList[PARTS_SLIDER];
    if (!slider) return;
    // Ends a move still under way, so that it cannot pull the slider away from the new target.
    slider->KillAnim(ANIM_MOVE);
    const v4 o = m_origin_offs;
    // Positions count from the bar's centre, hence the 0.5: at width 200 a normalized value of
    // 0.75 puts the slider 50 to the right.
    const v4 target(o.at(0) + m_size.at(0) * (m_normValue[BAR_FORE] - 0.5f), o.at(1), o.at(2),
                    o.at(3));
    if (bWithAnim)
        slider->SetPos(target, NewAnimTimer(), ANIM_MOVE, TIMER_QUEUE_CLEARALL, 0.0f);
    else
        slider->SetPos(target, nullptr, ANIM_MOVE, TIMER_QUEUE_PUSH, 0.0f);
}

void ProgressBarTouch::UpdateSliderDragRange() {
    Widget* slider = m_partsList[PARTS_SLIDER];
    if (!slider) return;
    // The back bar limits the drag only if it is in use, so both the slider mode and the double
    // bar mode are required.
    const bool limited =
        m_sliderMode == SLIDER_MODE_LIMITED_BY_BACK && m_barMode == BAR_MODE_DOUBLE;
    const float lo = limited ? m_normMin - 0.5f : -0.5f;
    // At width 200 a back value of 0.6 gives 0.1, so the drag stops 20 right of the centre instead
    // of at 100.
    const float hi = limited ? m_normValue[BAR_BACK] - 0.5f : 0.5f;
    const v4 o = m_origin_offs;
    const float w = m_size.at(0);
    slider->SetDragMin(o.at(0) + w * lo, o.at(1), o.at(2));
    slider->SetDragMax(o.at(0) + w * hi, o.at(1), o.at(2));
}

void ProgressBarTouch::OnTouch(Event* e) {
    // A press that arrives during a drag is ignored, so a second finger cannot take the slider
    // over.
    if (m_hitId < 0) GrabSliderOnPress(e, m_partsList[PARTS_SLIDER]);
}

void ProgressBarTouch::OnDragBeginSlider(Event* e) {
    // The mask leaves 0 to 15, never a negative number, so OnTouch sees the slider as taken.
    m_hitId = static_cast<int32_t>(e->GetDetail() & 0xF);
    OnDragSlider(CB_PROGRESSBAR_DRAG_BEGIN, false);
}

void ProgressBarTouch::OnDragMoveSlider(Event*) {
    OnDragSlider(CB_PROGRESSBAR_DRAG_MOVE, false);
}

void ProgressBarTouch::OnDragEndSlider(Event*, bool bAbort) {
    OnDragSlider(CB_PROGRESSBAR_DRAG_END, bAbort);
    if (Widget* label = m_partsList[PARTS_LABEL_SLIDER]) ShowNow(label, false);
    // Released last, after the end has been reported, so handlers of that event still run with the
    // drag marked as active.
    m_hitId = -1;
}

void ProgressBarTouch::OnDragSlider(int32_t code, bool bAbort) {
    Widget* slider = m_partsList[PARTS_SLIDER];
    if (!slider) return;
    const v4 r = slider->GetPos(GET_CURRENT, nullptr, v4(0, 0, 0, 0)) - m_origin_offs;
    const float w = m_size.at(0);
    // Reverses UpdateSliderPos: 50 right of the centre at width 200 gives 0.75, or 75 with a
    // maximum of 100. The left edge stands for 0 whatever the minimum is, and SetValue clamps the
    // result. A width below 1 gives 0 and avoids dividing by zero.
    const float v = w < 1.0f ? 0.0f : (r.at(0) / w + 0.5f) * m_max;
    Union32 bits;
    // The event field is an integer, so the float travels as its raw bits: 75.0 arrives as
    // 0x42960000. Receivers must reinterpret it, not convert it.
    bits.f = v;
    Event event(EV_COMMAND, Event::MODE_DISPATCH, Event::ROUTE_FORWARD, 0, bits.i, bAbort ? 1 : 0,
                0, 0);
    // The event lives on this stack frame, so a handler must not keep a pointer to it.
    DoEvent(code, &event);
    // The end of a drag reports the place; the value is the last move's.
    if (code == CB_PROGRESSBAR_DRAG_END) return;
    UpdateLabelSlider(v);
    // Compared after SetValue has clamped, so pushing on against a limit raises no change event.
    const float old = GetValue(BAR_FORE);
    SetValue(v, false, BAR_FORE);
    if (GetValue(BAR_FORE) != old) Raise(CB_PROGRESSBAR_CHANGED, 0);
}

void ProgressBarTouch::UpdateLabelSlider(float v) {
    Widget* label = m_partsList[PARTS_LABEL_SLIDER];
    if (!label) return;
    ShowNow(label, true);
    // The percentage is a share of the maximum, not of the span from the minimum: 75 of 150 shows
    // 50%. In manual mode neither branch runs and the text stays as the caller set it.
    if (m_labelSliderMode == LABEL_MODE_PERCENTAGE)
        label->SetString(NumberText(SaturatedInt(v / m_max * 100.0f)) + u'%');
    else if (m_labelSliderMode == LABEL_MODE_VALUE)
        label->SetString(NumberText(SaturatedInt(v)));
}

void ProgressBarTouch::UpdateLabelSliderPos() {
    // Cleared before the early return, so a missing label is not retried at each update; attaching
    // one sets the flag again.
    ClearDirtyFlag(DIRTY_FLAG_LABEL_SLIDER_POS);
    Widget *slider = m_partsList[PARTS_SLIDER], *label = m_partsList[PARTS_LABEL_SLIDER];
    if (!slider || !label || m_labelSliderPosMode == LABEL_POS_MODE_MANUAL) return;
    // Manual mode has been ruled out above; as an index it would fall just past the table's nine
    // rows.
    const LabelPosInfo& row = c_labelPosTable[m_labelSliderPosMode];
    const v4 s = slider->GetSize(GET_CURRENT);
    // Half the slider's size times the row's coefficient, plus the margin in the row's direction.
    // With a width of 40, both x coefficients 1 and a margin of 5, the label lies 20 + 5 = 25 to
    // the right.
    const v4 pos =
        m_origin_offs +
        v4(s.at(0) * row.m_posCoeff.extract_x(), s.at(1) * row.m_posCoeff.extract_y(), 0, 0) *
            0.5f +
        v4(row.m_marginCoeff.extract_x(), row.m_marginCoeff.extract_y(), 0, 0) *
            m_labelSliderMargin;
    label->SetPos(pos, nullptr, ANIM_MOVE, TIMER_QUEUE_PUSH, 0.0f);
    label->SetAlign(row.m_alignX, row.m_alignY, ALIGN_CENTER, nullptr);
}

void ProgressBarTouch::CheckDirtyFlag() {
    // The base handles its own flags first and does not know this class's flag, which is tested
    // separately below.
    ProgressBar::CheckDirtyFlag();
    if (IsDirty(DIRTY_FLAG_LABEL_SLIDER_POS)) UpdateLabelSliderPos();
}

Widget* FactoryProgressBarTouch(Widget* parent) {
    // Returns null when memory runs out.
    return new (std::nothrow) ProgressBarTouch(parent, nullptr);
}

}  // namespace quv::ui
