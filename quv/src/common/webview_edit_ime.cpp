// The web view's keyboard bridge: the keyboard session and its event table.
#include "common/webview_edit_ime.h"

#include <new>

#include "webcore/webcore.h"
#include "widget/w_web.h"

namespace quv::ui {

const math::v4 WebViewEditIme::c_normalBackColor(0, 0, 0, 0);
const math::v4 WebViewEditIme::c_preeditBackColor(0, 1, 1, 0.5f);

namespace {

// The keyboard's events beyond those its client names.
enum : uint32_t {
    EVENT_CLOSE_REQUEST = 11,
    EVENT_ENTER = 12,
    EVENT_DELETE_BEFORE_CARET = 259,
    EVENT_CARET_LEFT = 512,
    EVENT_CARET_RIGHT = 513,
};

wstring TextOf(const char16_t* str) {
    return str ? wstring(str) : wstring();
}

}  // namespace

WebViewEditIme::~WebViewEditIme() {
    delete[] m_pImeWorkBuffer;
}

int32_t WebViewEditIme::BeginEdit(WebView* view) {
    if (!m_pImeWorkBuffer) m_pImeWorkBuffer = new (std::nothrow) uint8_t[c_workBufferSize];
    if (!m_pImeWorkBuffer) return kWebErrorNoMemory;
    KivImeTrellParam param{};
    param.size = sizeof param;
    param.arg = this;
    param.handler = &WebViewEditIme::OnImeEvent;
    param.work = m_pImeWorkBuffer;
    if (kivImeTrellOpen(&param) != 0) {
        delete[] m_pImeWorkBuffer;
        m_pImeWorkBuffer = nullptr;
        return kWebErrorNoMemory;
    }
    m_webview = view;
    m_preeditIndex = m_preeditCaretIndex = m_preeditLen = 0;
    return 0;
}

int32_t WebViewEditIme::EndEdit(WebView*) {
    const int32_t r = kivImeTrellClose();
    if (r == 0) {
        delete[] m_pImeWorkBuffer;
        m_pImeWorkBuffer = nullptr;
    }
    m_webview = nullptr;
    m_preeditLen = 0;
    return r;
}

int32_t WebViewEditIme::Update(WebView* view) {
    if (view && view == m_webview) kivImeTrellUpdate();
    return 0;
}

int32_t WebViewEditIme::SetImeCaret(int32_t htmlIndex) {
    if (m_preeditLen == 0) return htmlIndex;
    const int64_t end = int64_t(m_preeditIndex) + m_preeditCaretIndex;
    int32_t c = htmlIndex;
    if (htmlIndex < int64_t(m_preeditLen))
        c = int32_t(m_preeditLen);
    else if (htmlIndex > end)
        c = int32_t(end);
    kivImeTrellSetCaretIndexInPreedit(c);
    return c;
}

void WebViewEditIme::OnImeEvent(void* arg, const KivImeTrellEvent* event) {
    static_cast<WebViewEditIme*>(arg)->HandleImeEvent(event);
}

int32_t WebViewEditIme::HandleImeEvent(const KivImeTrellEvent* event) {
    WebView* view = m_webview;
    if (!view || !event) return 0;
    switch (event->id) {
        case KIV_IME_EVENT_PREEDIT: {
            const wstring text = TextOf(event->param.preedit.str);
            if (m_preeditLen == 0) m_preeditIndex = view->GetCaret();
            view->ReplacePreeditString(m_preeditIndex, text);
            m_preeditLen = uint32_t(text.size());
            m_preeditCaretIndex = event->param.preedit.caretIndex;
            view->SetHtmlCaret(int32_t(m_preeditIndex + m_preeditCaretIndex));
            break;
        }
        case KIV_IME_EVENT_CONFIRMED:
            view->ReplaceString(TextOf(event->param.confirmed));
            m_preeditLen = 0;
            break;
        case KIV_IME_EVENT_CONFIRMED_DONE:
            view->ReplaceString(TextOf(event->param.confirmed));
            break;
        case EVENT_DELETE_BEFORE_CARET:
            view->DeleteLastCharacter();
            break;
        case EVENT_CARET_LEFT:
            view->MoveCaretLeft();
            break;
        case EVENT_CARET_RIGHT:
            view->MoveCaretRight();
            break;
        case EVENT_CLOSE_REQUEST:
        case EVENT_ENTER:
            view->EndEdit();
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace quv::ui
