// The text box's touches: a press on an idle editable box begins the edit and is dropped, a
// finger during the edit carries the caret, and otherwise a drag scrolls the text within its
// range. Every touch event the box handles is consumed.
#include "widget/w_text_box.h"

namespace quv::ui {

using math::v2;

namespace {

float Clamp(float v, float hi) {
    return v < 0.0f ? 0.0f : v > hi ? hi : v;
}

}  // namespace

int32_t TextBox::HandleTouchPress(Event* e) {
    const int32_t r = Text::HandleTouchPress(e);
    e->Consume();
    return r;
}

int32_t TextBox::HandleTouchMove(Event* e) {
    const int32_t r = Text::HandleTouchMove(e);
    e->Consume();
    return r;
}

int32_t TextBox::HandleTouchRelease(Event* e) {
    const int32_t r = Text::HandleTouchRelease(e);
    e->Consume();
    return r;
}

int32_t TextBox::BeginTouch(const v2& pos) {
    // The press that opens an edit does nothing else.
    if (BeginEdit() >= 0) return kNotThisTouch;
    return Text::BeginTouch(pos);
}

int32_t TextBox::UpdateTouch(const v2& pos) {
    if (!m_pTextObj) return kNoTextObject;
    v2 visible(0, 0);
    m_pTextObj->GetLayoutAttribute(graph::TextLayoutAttribute_VisiblePos, visible);
    if (m_editing) {
        Text::UpdateTouch(pos);
        SetCaretPos(visible + pos);
        return 0;
    }
    const v2 v = m_touchStartPos - pos;
    SetVisiblePos(v2(Clamp(v.extract_x(), m_scrollSize.extract_x()),
                     Clamp(v.extract_y(), m_scrollSize.extract_y())));
    return 0;
}

}  // namespace quv::ui
