// Text input into the page field the engine focused: the request, the end, and the pre-edit
// and committed texts sent through the browser component.
#include <cstring>
#include <utility>

#include "common/utf_conversion.h"
#include "widget/w_web.h"

namespace quv::ui {
namespace {

// Keeps a wide copy of the focused field's text in m_web_edit_str and sends changes to the engine
// as UTF-8. initializeIME stores the engine's context and the field's text, and the edit functions
// pass that context with every call. Text changes clear the field and insert it anew instead of
// patching it. A commit also updates the copy, while pre-edit text goes to the field alone.
quv::string Narrow(const wstring& utf16) {
    quv::string out;
    common::Utf16ToUtf8(utf16, &out);
    return out;
}

}  // namespace

void WebView::initializeIME(char* text, uint32_t length, int32_t, uint32_t, int32_t, int32_t,
                            int32_t, int32_t, void* context) {
    m_ime_context = context;
    wstring wide;
    if (text) common::Utf8ToUtf16(quv::string(text, strnlen(text, length)), &wide);
    m_web_edit_str = common::StringUtil(wide);
    // Only an idle view moves to 1; if another field gains focus during an edit, the present state
    // stays.
    if (m_webEditListener && m_web_editing == 0) m_web_editing = 1;
}

void WebView::shutdownIME(void*) {
    EndEdit();
}

void WebView::EndEdit() {
    if (!m_webEditListener || m_web_editing == 0) return;
    // The listener is called while the text and context are still set, so it can read them; they
    // are dropped afterwards.
    m_webEditListener->EndEdit(this);
    m_web_editing = 0;
    m_web_edit_str = common::StringUtil();
    m_ime_context = nullptr;
}

// The caret is taken to be at the end of the kept text, so ReplaceString appends and
// DeleteLastCharacter removes from the end.
uint32_t WebView::GetCaret() const {
    return uint32_t(m_web_edit_str.GetWString().size());
}

void WebView::SliceString(wstring& head, wstring& tail, uint32_t index) const {
    const wstring text = m_web_edit_str.GetWString();
    // substr throws when its start lies past the end, so the index is limited: "abc" with index 5
    // gives "abc" and an empty tail.
    const size_t at = index < text.size() ? index : text.size();
    head = text.substr(0, at);
    tail = text.substr(at);
}

int32_t WebView::CommitField(const wstring& text) {
    if (!m_browser_component) return 0;
    const quv::string utf8 = Narrow(text);
    m_browser_component->clearText(m_ime_context);
    if (int32_t r = m_browser_component->insertText(utf8.c_str(), uint32_t(utf8.size()), 0, 0,
                                                    m_ime_context);
        r != 0)
        return r;
    const int32_t r = m_browser_component->commitText(m_ime_context);
    m_web_edit_str = common::StringUtil(text);
    return r;
}

int32_t WebView::ReplaceString(const wstring& text) {
    wstring head, tail;
    SliceString(head, tail, GetCaret());
    return CommitField(head + text);
}

int32_t WebView::DeleteLastCharacter() {
    wstring head, tail;
    SliceString(head, tail, GetCaret());
    // pop_back on an empty string is undefined; an empty field is simply committed empty again.
    if (!head.empty()) head.pop_back();
    return CommitField(head);
}

int32_t WebView::ReplacePreeditString(uint32_t index, const wstring& text) {
    if (!m_browser_component) return 0;
    wstring head, tail;
    SliceString(head, tail, index);
    // The field shows the composition; the view keeps only what was committed.
    m_browser_component->clearText(m_ime_context);
    int32_t r = 0;
    // With "abcd" kept, index 2 and text "X", the inserts are "ab", "X" and "cd". as_const gives
    // the three pointers one type, which the list needs.
    for (const wstring* part : {&std::as_const(head), &text, &std::as_const(tail)}) {
        const quv::string utf8 = Narrow(*part);
        r = m_browser_component->insertText(utf8.c_str(), uint32_t(utf8.size()), 0, 0,
                                            m_ime_context);
    }
    return r;
}

int32_t WebView::DeleteString() {
    if (!m_browser_component) return 0;
    // The copy is emptied only once the engine has accepted the clearing.
    if (int32_t r = m_browser_component->clearText(m_ime_context); r != 0) return r;
    m_web_edit_str = common::StringUtil();
    return 0;
}

}  // namespace quv::ui
