// The text box's caret: the wrapped caret operations with their callbacks, the looping blink
// (500 shown, 100 fading out, 500 hidden, 100 fading in) and the 100-millisecond scroll that
// keeps the caret inside the visible window.
#include "widget/w_text_box.h"

namespace quv::ui {

using graph::TextLayoutAttribute_VisiblePos;
using math::v2;
using math::v4;

namespace {

// Each wrapped caret operation runs through CaretOp, which stops the blink, calls the base Text
// operation, restarts the scroll on success and restarts the blink in any case. Blink and scroll
// are separate animation queues, built from the one-shot linear timers made here, whose tick
// functions receive the widget as a void pointer. The scroll's two end points live in
// m_scrollSrcPos and m_scrollDstPos, which SetCaretScroll fills and OnCaretScrollPos reads on
// every tick. The Set functions do nothing while their queue exists, so a restart needs the
// matching Kill first.
AnimListener* LinearStep(Widget* w, float msec, AnimCB tick) {
    return new AnimListener(new Timer(msec, Timer::FUNC_LINEAR, Timer::REPEAT_NONE, -1, nullptr), w,
                            tick, nullptr, nullptr);
}

// Moves `dst` so that the span lo .. hi of the window stays around the caret, never before the
// text's start: a caret in the window's first half pulls it back to centre it, one past its end
// pushes it just far enough.
float FollowCaret(float dst, float lo, float hi) {
    // With a 200 wide window, a caret 2 wide at 300 gives lo 200 and hi 102: dst 250 drops to 200,
    // dst 0 rises to 102, and dst 150 stays.
    if (dst > lo)
        dst = lo;
    else if (dst < hi)
        dst = hi;
    // Near the text's start lo is negative: a caret at 30 in a 200 wide window gives -70, which
    // becomes 0 here.
    return dst < 0.0f ? 0.0f : dst;
}

}  // namespace

template <class Op>
int32_t TextBox::CaretOp(Op op, int32_t callback, bool notify) {
    // Killing the blink also restores full alpha, so the caret is solid while it moves.
    KillCaretBlink();
    const int32_t r = op();
    if (r == 0) {
        // An older scroll must go first, because SetCaretScroll returns early while one exists and
        // the window would keep heading for the old target.
        KillCaretScroll();
        // Listener and callback run before the scroll is set up, so the target is computed from
        // wherever they leave the caret.
        if (notify && m_editing && m_pEditListener) m_pEditListener->NotifyCaretMove(this);
        if (callback != 0) RaiseCallback(callback);
        SetCaretScroll();
    }
    // This runs after a failed operation too, since the blink was stopped before its result was
    // known.
    SetCaretBlink();
    return r;
}

int32_t TextBox::MoveCaretUp() {
    // The Text:: qualifier is essential here and in the wrappers below: without it the lambda
    // would call this same function again without end.
    return CaretOp([this] { return Text::MoveCaretUp(); }, CB_TEXT_BOX_CARET_UP, false);
}
int32_t TextBox::MoveCaretDown() {
    return CaretOp([this] { return Text::MoveCaretDown(); }, CB_TEXT_BOX_CARET_DOWN, false);
}
int32_t TextBox::MoveCaretLeft() {
    return CaretOp([this] { return Text::MoveCaretLeft(); }, CB_TEXT_BOX_CARET_LEFT, false);
}
int32_t TextBox::MoveCaretRight() {
    return CaretOp([this] { return Text::MoveCaretRight(); }, CB_TEXT_BOX_CARET_RIGHT, false);
}
int32_t TextBox::SetCaretPos(const v2& pos) {
    return CaretOp([&] { return Text::SetCaretPos(pos); }, CB_TEXT_BOX_CARET_POS_CHANGED, true);
}
int32_t TextBox::SetCaretIndex(uint32_t index) {
    // Callback 0 means none is raised; the scroll and the blink still restart as for the other
    // moves.
    return CaretOp([&] { return Text::SetCaretIndex(index); }, 0, false);
}

int32_t TextBox::SetCaretVisible(bool visible) {
    // The blink is killed while the old visibility still holds: KillCaretBlink skips a hidden
    // caret, so hiding first would leave the queue running.
    KillCaretBlink();
    const int32_t r = Text::SetCaretVisible(visible);
    SetCaretBlink();
    return r;
}

int32_t TextBox::SetSelectionMode(bool on) {
    m_selectMode = on;
    return 0;
}

int32_t TextBox::SetCaretAlpha(float a) {
    if (!m_pTextObj) return kNoTextObject;
    v4 color(0, 0, 0, 0);
    // The current colour is read first so that only its w changes and the other components
    // survive.
    m_pTextObj->GetCaretColor(color);
    m_pTextObj->SetCaretColor(color.insert_w(a));
    return 0;
}

int32_t TextBox::SetCaretBlink() {
    if (!m_pTextObj) return kNoTextObject;
    bool visible = false;
    m_pTextObj->GetCaretVisible(visible);
    // Without the queue check a second call would push four more steps onto the running loop.
    if (!visible || FindAnim(ANIM_CARET_BLINK)) return 0;
    SetCaretAlpha(1.0f);
    // The idle steps need no tick: each holds the alpha that the step before it left, 1 after a
    // fade-in and 0 after a fade-out. One round takes 500 + 100 + 500 + 100 = 1200 milliseconds.
    const struct {
        float msec;
        AnimCB tick;
    } steps[] = {
        {c_caretBlinkIdleMsec, nullptr},
        {c_caretBlinkFadeMsec, &TextBox::OnCaretBlinkFadeOut},
        {c_caretBlinkIdleMsec, nullptr},
        {c_caretBlinkFadeMsec, &TextBox::OnCaretBlinkFadeIn},
    };
    for (const auto& step : steps)
        SetAnimListener(static_cast<int>(ANIM_CARET_BLINK) | ANIM_OPTION_LOOP,
                        LinearStep(this, step.msec, step.tick), TIMER_QUEUE_PUSH);
    return 0;
}

int32_t TextBox::KillCaretBlink() {
    if (!m_pTextObj) return kNoTextObject;
    bool visible = false;
    m_pTextObj->GetCaretVisible(visible);
    if (visible && FindAnim(ANIM_CARET_BLINK)) {
        KillAnim(ANIM_CARET_BLINK);
        // The kill can land in mid-fade or in the hidden phase, so the alpha is put back to 1.
        SetCaretAlpha(1.0f);
    }
    return 0;
}

void TextBox::OnCaretBlinkFadeOut(Timer* t, AnimListener*, void* widget, void*, void*) {
    // At timer value 0.25 the alpha is 0.75; the fade-in mirrors this with 0.25.
    static_cast<TextBox*>(widget)->SetCaretAlpha(1.0f - t->GetValueX());
}

void TextBox::OnCaretBlinkFadeIn(Timer* t, AnimListener*, void* widget, void*, void*) {
    static_cast<TextBox*>(widget)->SetCaretAlpha(t->GetValueX());
}

int32_t TextBox::SetCaretScroll() {
    if (FindAnim(ANIM_CARET_SCROLL)) return 0;
    if (!m_pTextObj) return kNoTextObject;
    v2 visible(0, 0);
    GetVisibleSize(visible);
    uint32_t index = 0;
    GetCaretIndex(index);
    graph::TextLayoutCharInfo c;
    GetCharInfo(index, c);
    graph::TextLayoutLineInfo l;
    GetLineInfo(c.line, l);
    m_pTextObj->GetLayoutAttribute(TextLayoutAttribute_VisiblePos, m_scrollSrcPos);
    const float line_y = l.frame.extract_y();
    m_scrollDstPos = v2(FollowCaret(m_scrollSrcPos.extract_x(), c.x - visible.extract_x() * 0.5f,
                                    c.x + c_caretWidth - visible.extract_x()),
                        FollowCaret(m_scrollSrcPos.extract_y(), line_y - visible.extract_y() * 0.5f,
                                    line_y + l.frame.extract_w() - visible.extract_y()));
    // FollowCaret returns its input unchanged when the caret is already well placed, so exact
    // float comparison is enough to skip a pointless animation.
    if (m_scrollDstPos.extract_x() == m_scrollSrcPos.extract_x() &&
        m_scrollDstPos.extract_y() == m_scrollSrcPos.extract_y())
        return 0;
    SetAnimListener(ANIM_CARET_SCROLL,
                    LinearStep(this, c_caretScrollPosMsec, &TextBox::OnCaretScrollPos),
                    TIMER_QUEUE_PUSH);
    return 0;
}

int32_t TextBox::KillCaretScroll() {
    if (FindAnim(ANIM_CARET_SCROLL)) KillAnim(ANIM_CARET_SCROLL);
    return 0;
}

void TextBox::OnCaretScrollPos(Timer* t, AnimListener*, void* widget, void*, void*) {
    TextBox* box = static_cast<TextBox*>(widget);
    // Interpolates from the stored start rather than the current position: from 0 to 120, value
    // 0.25 gives 30.
    box->SetVisiblePos(box->m_scrollSrcPos +
                       (box->m_scrollDstPos - box->m_scrollSrcPos) * t->GetValueX());
}

}  // namespace quv::ui
