// The text box: construction, edits through the listener, the text cut to the maximum length,
// the password mask, readiness and the per-frame update.
#include "widget/w_text_box.h"

#include "widget/wutil.h"

namespace quv::ui {

const char* const TextBox::m_widget_type = "text_box";

TextBox::TextBox(Widget* parent, CreateParam* param) : Text(parent, param) {
    m_pEditListener = wutil::GetEditListener();
    if (!(m_event_enable & EV_FOCUS)) EnableFocusEvent(true);
    EnableEvent(EV_ALLEFFECT);
    // Touches on the box, front and back, are the box's from the press on.
    m_hit_detect_mode = HIT_DETECT_BOX;
    m_hit_detect_b_mode = HIT_DETECT_BOX;
    m_grab_mode = GRAB_AUTO_WITH_PRESS;
}

void TextBox::DestroyWidget() {
    if (IsDestroy()) return;
    EndEdit();
    // A bar outside the box outlives it: its listener must not call a dead box.
    DetachHScrollBar();
    DetachVScrollBar();
    Text::DestroyWidget();
}

int32_t TextBox::BeginEdit() {
    if (!m_pTextObj) return kNoTextObject;
    if (!m_editMode || m_editing || !m_pEditListener) return kNotEditable;
    if (int32_t r = m_pEditListener->BeginEdit(this); r != 0) return r;
    m_editing = true;
    DisableEllipsis();
    SetCaretVisible(true);
    RaiseCallback(CB_TEXT_BOX_EDIT_BEGIN);
    return 0;
}

int32_t TextBox::EndEdit() {
    if (!m_pTextObj) return kNoTextObject;
    if (!m_editMode || !m_editing || !m_pEditListener) return kNotEditable;
    if (int32_t r = m_pEditListener->EndEdit(this); r != 0) return r;
    m_editing = false;
    EnableEllipsis();
    SetCaretVisible(false);
    RaiseCallback(CB_TEXT_BOX_EDIT_END);
    return 0;
}

int32_t TextBox::SetEditMode(bool on) {
    if (on != m_editMode) {
        EndEdit();
        m_editMode = on;
    }
    return 0;
}

int32_t TextBox::SetEditListener(TextBoxEditListener* listener) {
    if (listener != m_pEditListener) {
        EndEdit();  // the old listener ends the edit
        m_pEditListener = listener;
    }
    return 0;
}

int32_t TextBox::DoEventImeOpened() {
    RaiseCallback(CB_TEXT_BOX_IME_OPENED);
    return 0;
}

int32_t TextBox::DoEventEnterPressed() {
    RaiseCallback(CB_TEXT_BOX_ENTER_PRESSED);
    return 0;
}

namespace {

// A positive result of the text is its layout's state bits, not a failure: a change that needed
// no new geometry, or no change while the text thread is still laying out the last one (so the
// same call would otherwise succeed or not by the thread's timing).
int32_t Succeeded(int32_t result) {
    return result > 0 ? 0 : result;
}

}  // namespace

int32_t TextBox::SetString(const wstring& str, int32_t index) {
    const bool cut = m_maxLen != 0 && m_maxLen < str.size();
    const int32_t r = Succeeded(Text::SetString(cut ? str.substr(0, m_maxLen) : str, index));
    if (r == 0) RaiseCallback(CB_TEXT_BOX_STRING_CHANGED);
    return r;
}

int32_t TextBox::ReplaceString(uint32_t index, uint32_t len, const wstring& str) {
    uint32_t n = 0;
    if (int32_t r = GetLength(n); r != 0) return r;
    // Compared without adding, so that a wild index cannot wrap past the test.
    if (index > n || len > n - index) return kRangeBeyondText;
    const uint32_t kept = n - len;
    int32_t r;
    if (m_maxLen != 0 && uint64_t{kept} + str.size() > m_maxLen) {
        // Excess characters are dropped from the end of the insertion.
        const uint32_t room = kept < m_maxLen ? m_maxLen - kept : 0;
        r = Succeeded(Text::ReplaceString(index, len, str.substr(0, room)));
    } else {
        r = Succeeded(Text::ReplaceString(index, len, str));
    }
    if (r == 0) RaiseCallback(CB_TEXT_BOX_STRING_CHANGED);
    return r;
}

int32_t TextBox::SetMaxLength(uint32_t len) {
    if (len == m_maxLen) return 0;
    wstring text;
    const int32_t read = GetString(text, 0);
    m_maxLen = len;
    if (read != 0) return read;
    return SetString(text, 0);
}

int32_t TextBox::SetPasswordMode(bool on) {
    if (on != m_passwordMode) {
        m_passwordMode = on;
        SetStyleAttribute(graph::TextStyleAttribute_Mask, 0, 0, on);
    }
    return 0;
}

uint32_t TextBox::ChangeState(uint32_t state, int32_t ev_type) {
    const uint32_t previous = m_state;
    const uint32_t r = Text::ChangeState(state, ev_type);
    // After every relayout of an edit the caret comes back into view and blinks afresh.
    if (m_pTextObj && state != previous && state == STATE_READY && m_editing) {
        KillCaretBlink();
        KillCaretScroll();
        SetCaretScroll();
        SetCaretBlink();
    }
    return r;
}

void TextBox::Update() {
    if (m_editing && m_pEditListener) m_pEditListener->Update(this);
    Text::Update();
}

}  // namespace quv::ui
