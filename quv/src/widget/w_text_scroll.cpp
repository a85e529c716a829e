// The text widget's automatic scroll: a looping queue of pause, scroll, hidden, fade-in and rest
// under one animation type, and the ellipsis it switches off while the text scrolls.
#include "widget/w_text.h"

namespace quv::ui {

using graph::TextLayoutAttribute_Ellipsis;
using math::v2;
using math::v4;

namespace {
// Shows text that is too long for its window by moving the visible position along it and then
// fading its start back in. StartAutoScroll stores the type, and SetAutoScroll queues the steps,
// whose tick callbacks write position and alpha. When the text object has an ellipsis,
// SetAutoScroll only removes it and measures again, and a later call builds the queue. m_ellipsis
// remembers that the ellipsis has to come back, and m_touching blocks both starting and killing
// while a press lasts.
constexpr float kHiddenMsec = 1000.0f;

Timer* LinearTimer(float msec) {
    return new Timer(msec, Timer::FUNC_LINEAR, Timer::REPEAT_NONE, -1, nullptr);
}
}  // namespace

int32_t Text::StartAutoScroll(ScrollType type) {
    if (!m_pTextObj) return kNoTextObject;
    // Runs before the new type is stored, because KillAutoScroll returns at once when m_scrollType
    // is 0 and SetAutoScroll refuses to start over a queue that still runs.
    KillAutoScroll();
    m_scrollType = type;
    if (IsTextSettled()) SetAutoScroll();
    return 0;
}

int32_t Text::StopAutoScroll() {
    if (!m_pTextObj) return kNoTextObject;
    KillAutoScroll();
    // Cleared only after the kill, which needs a type other than 0. From here on SetAutoScroll
    // does nothing, so the end of a touch does not restart the scroll.
    m_scrollType = 0;
    return 0;
}

int32_t Text::SetAutoScroll() {
    if (m_scrollType == 0 || m_touching || FindAnim(ANIM_AUTO_SCROLL)) return 0;
    if (!m_pTextObj) return kNoTextObject;
    bool ellipsis = false;
    m_pTextObj->GetLayoutAttribute(TextLayoutAttribute_Ellipsis, ellipsis);
    if (ellipsis) {
        // Measured again without the ellipsis; the next ready transition comes back here.
        m_ellipsis = true;
        Relayout(m_pTextObj->SetLayoutAttribute(TextLayoutAttribute_Ellipsis, false));
        return 0;
    }
    v2 layout(0, 0), visible(0, 0);
    GetLayoutSize(layout);
    GetVisibleSize(visible);
    // The whole extent, so that the end of the text leaves the window.
    float distance = 0.0f;
    if (m_scrollType == SCROLL_TYPE_HORIZONTAL && layout.extract_x() > visible.extract_x()) {
        m_scrollDstPos = v2(layout.extract_x(), 0.0f);
        distance = layout.extract_x();
    } else if (m_scrollType == SCROLL_TYPE_VERTICAL && layout.extract_y() > visible.extract_y()) {
        m_scrollDstPos = v2(0.0f, layout.extract_y());
        distance = layout.extract_y();
    }
    // Text that fits along the scroll axis keeps distance 0 and gets no queue. In a window 200
    // wide, a text of 300 scrolls by 300 and one of 180 stays still.
    if (distance == 0.0f) return 0;
    SetAlpha(1.0f);
    SetVisiblePos(v2(0, 0));
    // The scroll step's time grows with the distance, so long and short texts move at the same
    // speed.
    const struct {
        float msec;
        AnimCB tick;
    } steps[] = {
        {c_autoScrollIdleMsec, nullptr},
        {distance * c_autoScrollPosMsecPerPix, &Text::OnAutoScrollPos},
        {kHiddenMsec, nullptr},
        {c_autoScrollAlphaMsec, &Text::OnAutoScrollAlpha},
        {c_autoScrollIdleMsec, nullptr},
    };
    // The steps share one animation type, so they run one after another and a single KillAnim ends
    // them all.
    for (const auto& step : steps)
        SetAnimListener(static_cast<int>(ANIM_AUTO_SCROLL) | ANIM_OPTION_LOOP,
                        new AnimListener(LinearTimer(step.msec), this, step.tick, nullptr, nullptr),
                        TIMER_QUEUE_PUSH);
    return 0;
}

int32_t Text::KillAutoScroll() {
    if (m_scrollType == 0 || m_touching) return 0;
    if (m_ellipsis && m_pTextObj) {
        m_ellipsis = false;
        Relayout(m_pTextObj->SetLayoutAttribute(TextLayoutAttribute_Ellipsis, true));
        SetVisiblePos(v2(0, 0));
    }
    // The queue can be cut off in mid-scroll or while the text is hidden, so alpha and position
    // are both put back.
    if (FindAnim(ANIM_AUTO_SCROLL)) {
        KillAnim(ANIM_AUTO_SCROLL);
        SetAlpha(1.0f);
        SetVisiblePos(v2(0, 0));
    }
    return 0;
}

void Text::OnAutoScrollPos(Timer* t, AnimListener*, void* widget, void*, void*) {
    Text* text = static_cast<Text*>(widget);
    const float x = t->GetValueX();
    if (x < 1.0f) {
        // With a destination of 300 on x, a timer value of 0.25 gives position 75.
        text->SetVisiblePos(text->m_scrollDstPos * x);
    } else {
        // The end has left the window: hidden, back at the start.
        text->SetAlpha(0.0f);
        text->SetVisiblePos(v2(0, 0));
    }
}

void Text::OnAutoScrollAlpha(Timer* t, AnimListener*, void* widget, void*, void*) {
    static_cast<Text*>(widget)->SetAlpha(t->GetValueX());
}

int32_t Text::SetAlpha(float a) {
    if (!m_pTextObj) return kNoTextObject;
    m_pTextObj->SetColor(m_pTextObj->GetColor().insert_w(a));
    return 0;
}

int32_t Text::DisableEllipsis() {
    if (!m_pTextObj) return kNoTextObject;
    bool ellipsis = false;
    m_pTextObj->GetLayoutAttribute(TextLayoutAttribute_Ellipsis, ellipsis);
    if (!ellipsis) return kNothingToDo;
    m_ellipsis = true;
    Relayout(m_pTextObj->SetLayoutAttribute(TextLayoutAttribute_Ellipsis, false));
    return 0;
}

int32_t Text::EnableEllipsis() {
    // Only an ellipsis that was switched off earlier is restored, so a text that never had one
    // does not gain it.
    if (!m_ellipsis) return kNothingToDo;
    if (!m_pTextObj) return kNoTextObject;
    m_ellipsis = false;
    Relayout(m_pTextObj->SetLayoutAttribute(TextLayoutAttribute_Ellipsis, true));
    SetVisiblePos(v2(0, 0));
    return 0;
}

}  // namespace quv::ui
