// The radio box: exclusivity at equal depth and the slider's fades and glides.
#include "widget/w_radio_box.h"

#include <new>

#include "misc/timer/timer.h"
#include "widget/w_radio_button.h"

namespace quv::ui {

using math::v4;

// Answers a radio button's state change by unchecking the other radio buttons at its depth and
// moving the slider to the checked one. RadioButton::SetCheck reports to OnValueChanged, which
// picks the tracked button and fades the slider; Update then compares the slider with that button
// and starts a glide when they differ. m_checked is a plain pointer kept valid by a delete
// callback, so the two are set and dropped together.
const char* const RadioBox::m_widget_type = "radio_box";

namespace {

// Visits the descendants exactly `depth` + 1 levels below `w`, in child order.
void DoForEachDepth(Widget* w, int depth, void (*func)(Widget*, void*), void* userdata) {
    // The loop runs over a copy of the child list, so it stays valid if func adds or removes
    // children. Depth 0 visits the direct children, depth 1 the grandchildren.
    for (Widget* child : std::vector<Widget*>(w->m_children.begin(), w->m_children.end())) {
        if (depth == 0)
            func(child, userdata);
        else
            DoForEachDepth(child, depth - 1, func, userdata);
    }
}

void DoUncheckFunc(Widget* w, void* userdata) {
    if (w && w->IsInherit(RadioButton::TypeName()) && w != userdata)
        static_cast<RadioButton*>(w)->Uncheck();
}

Timer* SliderTimer(int32_t func) {
    Timer* t = new (std::nothrow) Timer;
    // A one-shot timer of 100 ms. If the allocation fails, null goes to the setter, the same value
    // the calls without animation pass.
    if (t) t->InitTimer(RadioBox::kSliderMsec, func, Timer::REPEAT_NONE, -1, nullptr);
    return t;
}

}  // namespace

RadioBox::RadioBox(Widget* parent, CreateParam* param) : Widget(parent, param) {
    m_hit_find_mode = HIT_FIND_WITH_CHILDREN;
    m_hit_detect_mode = HIT_DETECT_PASSTHROUGH;
    m_hit_detect_b_mode = HIT_DETECT_PASSTHROUGH;
}

RadioBox::~RadioBox() {
    ReleaseChecked();
}

void RadioBox::ReleaseChecked() {
    if (!m_checked) return;
    // Removal needs the same function and data pair that OnValueChanged registered.
    m_checked->RemoveDeleteCallback(CBDestroyChecked, this);
    m_checked = nullptr;
}

void RadioBox::DestroyWidget() {
    ReleaseChecked();
    Widget::DestroyWidget();
}

int32_t RadioBox::SendEvent(int32_t type, int32_t d0, int32_t d1, int32_t d2, int32_t d3) {
    Event event(EV_COMMAND, Event::MODE_DISPATCH, Event::ROUTE_FORWARD, 0, d0, d1, d2, d3);
    return DoEvent(type, &event);
}

void RadioBox::SetSlider(Widget* widget) {
    if (!widget) return;
    m_slider = widget;
    // Besides hiding the widget, alpha 0 makes the first check place it at once instead of gliding
    // it from wherever it was.
    m_slider->SetMetaAlpha(0.0f, nullptr, ANIM_META_ALPHA, 0, 0.0f);
}

// Needs both m_checked and m_slider. Each lane is the dot product of the button's world position
// with one axis of the slider's world matrix: axis (1,0,0,0) and position (120,40,0,1) give 120
// for x.
v4 RadioBox::SliderTarget() {
    m_slider->UpdateMatrix();
    const v4 p = m_checked->UpdateMatrix().w();
    const math::matrix& w = m_slider->UpdateMatrix();
    // The fourth lane stays the slider's own: it is no coordinate.
    return v4(w.x().dot(p).f(), w.y().dot(p).f(), w.z().dot(p).f(),
              m_slider->GetPos(GET_ANIMTARGET, nullptr, v4(0, 0, 0, 0)).at(3));
}

void RadioBox::OnValueChanged(RadioButton* radio_button) {
    if (!radio_button) return;
    ReleaseChecked();
    if (!radio_button->IsChecked()) {
        if (m_slider) {
            m_slider->KillAnim(ANIM_META_ALPHA);
            m_slider->SetMetaAlpha(0.0f, SliderTimer(Timer::FUNC_QUAD_OUT), ANIM_META_ALPHA, 0,
                                   0.0f);
        }
        return;
    }
    int depth = 0;
    // Counts the widgets between button and box: 0 for a direct child, 1 with one container
    // between, which matches the depth DoForEachDepth expects.
    for (Widget* w = radio_button->m_parent; w && w != this; w = w->m_parent) ++depth;
    DoForEachDepth(this, depth, DoUncheckFunc, radio_button);
    // Set only after the uncheck pass: an Uncheck that goes through SetCheck re-enters
    // OnValueChanged, whose ReleaseChecked would drop the new button again. The fade-out started
    // there is likewise replaced by the fade-in below.
    m_checked = radio_button;
    m_checked->AddDeleteCallback(CBDestroyChecked, this);
    if (!m_slider) return;
    // A fully faded slider jumps to the button; one still visible is left for Update to glide.
    if (m_slider->m_meta_alpha == 0.0f) {
        m_slider->SetSize(radio_button->GetSize(GET_CURRENT), nullptr, ANIM_SIZE);
        m_slider->SetPos(SliderTarget(), nullptr, ANIM_MOVE);
    }
    m_slider->KillAnim(ANIM_META_ALPHA);
    m_slider->SetMetaAlpha(1.0f, SliderTimer(Timer::FUNC_QUAD_OUT), ANIM_META_ALPHA, 0, 0.0f);
}

void RadioBox::Update() {
    if (m_checked && m_slider) {
        const v4 size = m_checked->GetSize(GET_ANIMTARGET);
        // Comparing animation targets, not current values, keeps a glide that is already heading
        // for the right size from restarting at each update.
        if (!(m_slider->GetSize(GET_ANIMTARGET) == size)) {
            m_slider->KillAnim(ANIM_SIZE);
            m_slider->SetSize(size, SliderTimer(Timer::FUNC_QUAD_OUT), ANIM_SIZE, 0, 0.0f);
        }
        const v4 target = SliderTarget();
        if (!(m_slider->GetPos(GET_ANIMTARGET, nullptr, v4(0, 0, 0, 0)) == target)) {
            m_slider->KillAnim(ANIM_MOVE);
            m_slider->SetPos(target, SliderTimer(Timer::FUNC_QUAD_OUT), ANIM_MOVE, 0, 0.0f);
        }
    }
    Widget::Update();
}

void RadioBox::OnDestroyChecked(Widget*) {
    // The button is going away along with its callback list, so the pointer is dropped without
    // removing the callback.
    m_checked = nullptr;
    if (m_slider) m_slider->Hide(SliderTimer(Timer::FUNC_LINEAR), true, ANIM_SHOW_ALPHA, 2, 0.0f);
}

void RadioBox::CBDestroyChecked(Widget* widget, void* data) {
    static_cast<RadioBox*>(data)->OnDestroyChecked(widget);
}

Widget* FactoryRadioBox(Widget* parent) {
    return new (std::nothrow) RadioBox(parent, nullptr);
}

}  // namespace quv::ui
