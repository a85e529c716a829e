// What the web view does with the engine's reports: load progress, URL and title, history
// and security state, page dialogs (answered per dialog), and the certificate,
// authentication, navigation, file and download questions.
#include <cstring>

#include "common/utf_conversion.h"
#include "std/stdc/kiv_quv_stdio.h"
#include "webcore/web_policy.h"
#include "widget/w_progress_bar.h"
#include "widget/w_web.h"

namespace quv::ui {

namespace {

// The engine's text: at most `length` bytes, ending at a zero within them.
quv::string Bounded(const char* text, uint32_t length) {
    // A null pointer gives an empty string, so the callbacks pass the engine's pointers on
    // unchecked. The bytes a, b, 0, c with length 4 give "ab"; with length 1 they give "a", even
    // though no zero follows.
    return text ? quv::string(text, strnlen(text, length)) : quv::string();
}

// Page text arrives as UTF-8, while widget text and dialog messages are built from wide strings,
// so it goes through Bounded first and then through here.
wstring Wide(const quv::string& utf8) {
    wstring out;
    common::Utf8ToUtf16(utf8, &out);
    return out;
}

// The type is checked before the cast because any widget can be registered under
// REGISTER_PROGRESSBAR. Null or a widget of another class gives null, and the callers then leave
// the bar alone.
ProgressBar* AsProgressBar(Widget* w) {
    return w && w->IsInherit(ProgressBar::TypeName()) ? static_cast<ProgressBar*>(w) : nullptr;
}

// Only OK and YES count as agreement. Every other result, whatever the reason the dialog ended, is
// passed to the page as a refusal.
bool Positive(int32_t result) {
    return result == WebView::DIALOG_CB_OK || result == WebView::DIALOG_CB_YES;
}

// This is an array and not a pointer, so that sizeof gives the text's size. That size includes the
// closing zero, which requestNavigationWarning subtracts.
constexpr char kNavigationWarningText[] = "The security of this page changes. Continue?";

}  // namespace

// The bar is set before the delegate is told, so a delegate that reads it sees the start value.
// Here the bar moves only at the start and at the end of a load.
void WebView::loadStarted() {
    if (ProgressBar* bar = AsProgressBar(GetRegisterWidget(REGISTER_PROGRESSBAR)))
        bar->SetValue(bar->GetMinValue(), false, ProgressBar::BAR_FORE);
    if (m_delegate) m_delegate->OnStartLoad(this);
}

void WebView::loadFinished() {
    if (ProgressBar* bar = AsProgressBar(GetRegisterWidget(REGISTER_PROGRESSBAR)))
        bar->SetValue(bar->GetMaxValue(), false, ProgressBar::BAR_FORE);
    if (m_delegate) m_delegate->OnFinishLoad(this);
}

void WebView::unsupportedMimeType(const char*, uint32_t, const char* mimeType,
                                  uint32_t mimeLength) {
    reportError(WEBVIEW_ERROR_UNSUPPORTED_MIMETYPE,
                common::StringUtil("Received MimeType:" + Bounded(mimeType, mimeLength)));
}

void WebView::unsupportedScheme(const char* url, uint32_t length) {
    reportError(WEBVIEW_ERROR_UNSUPPORTED_SCHEME,
                common::StringUtil("Received Url:" + Bounded(url, length)));
}

// The view's own address is updated first, then the field, then the delegate, so a delegate that
// asks the view finds the new address already there.
void WebView::currentUrlChanged(const char* url, uint32_t length) {
    const quv::string text = Bounded(url, length);
    m_weburl = Url(text);
    if (Widget* field = GetRegisterWidget(REGISTER_URL_FILED)) field->SetString(Wide(text));
    if (m_delegate) m_delegate->OnUrlChanged(this, Url(m_weburl));
}

void WebView::currentTitleChanged(const char* title, uint32_t length) {
    // The title is converted once and kept. The field and the delegate both get this stored text.
    m_webtitle = common::StringUtil(Wide(Bounded(title, length)));
    if (Widget* field = GetRegisterWidget(REGISTER_TITLE_FILED))
        field->SetString(m_webtitle.GetWString());
    if (m_delegate) m_delegate->OnTitleChanged(this, m_webtitle);
}

// Both flags are only stored; the delegate is not told of a change in the history.
void WebView::historyStackStatusChanged(bool canBack, bool canForward) {
    m_isback = canBack;
    m_isforward = canForward;
}

void WebView::securityStatusChanged(securityStatus status) {
    if (m_delegate) m_delegate->OnSslStatusChanged(this, status);
}

// The count goes to OnProgressChanged as it is, so the delegate receives a number of items and not
// a percentage.
void WebView::pendingDownloadCountChanged(int32_t count) {
    if (m_delegate) m_delegate->OnProgressChanged(this, count);
}

// Both unsupported-content callbacks end here. Without a delegate the error is dropped.
void WebView::reportError(int32_t code, common::StringUtil message) {
    if (m_delegate) m_delegate->OnReceivedError(this, code, message);
}

// --- page dialogs ---

void WebView::OpenPageDialog(int32_t (WebView::*open)(common::StringUtil, void*),
                             const char* message, uint32_t length,
                             MessageDialogListener::DialogCallback callback, void* context) {
    // Set before the dialog opens: if the listener calls back from inside the open call, the id is
    // not in the map yet, and TakeDialogContext falls back on this value.
    m_html_context = context;
    // `open` picks the kind of dialog. The callback travels as void* because the wrappers share
    // one signature; each wrapper casts it back to DialogCallback before use.
    const int32_t id = (this->*open)(common::StringUtil(Wide(Bounded(message, length))),
                                     reinterpret_cast<void*>(callback));
    // The wrappers return 0 when there is no listener, which would pass for a valid id, so the
    // listener is tested as well. A negative id means that no dialog opened and nothing is
    // recorded.
    if (m_messageDialogListener && id >= 0) m_dialog_contexts[id] = context;
}

// The entry is removed when it is taken, so a later dialog that gets the same id cannot pick up an
// old context.
void* WebView::TakeDialogContext(int32_t dialogId) {
    auto it = m_dialog_contexts.find(dialogId);
    // A dialog the program opened itself answers for the latest page dialog.
    if (it == m_dialog_contexts.end()) return m_html_context;
    // Copied before the erase, which makes the iterator invalid.
    void* context = it->second;
    m_dialog_contexts.erase(it);
    return context;
}

// The context identifies the page's question. It waits in m_dialog_contexts until the listener
// calls replyWindowAlert with the dialog's id, and answerAlert then hands it back to the engine.
void WebView::requestWindowAlert(char* message, uint32_t length, void* context) {
    OpenPageDialog(&WebView::DialogOKOpenWrapper, message, length, &WebView::replyWindowAlert,
                   context);
}

void WebView::requestWindowConfirm(char* message, uint32_t length, void* context) {
    OpenPageDialog(&WebView::DialogOKCanselOpenWrapper, message, length,
                   &WebView::replyWindowConfirm, context);
}

void WebView::requestWindowPrompt(char* message, uint32_t length, char* defaultText,
                                  uint32_t defaultLength, void* context) {
    // Keyed by context, since the dialog's id is not known before the dialog opens. It is stored
    // only when there is a listener, because replyWindowPrompt is what removes it.
    if (m_messageDialogListener) m_prompt_defaults[context] = Bounded(defaultText, defaultLength);
    OpenPageDialog(&WebView::DialogIMEOpenWrapper, message, length, &WebView::replyWindowPrompt,
                   context);
}

int32_t WebView::DialogOKOpenWrapper(common::StringUtil message, void* callback) {
    if (!m_messageDialogListener) return 0;
    // Without a callback the one-argument overload is used, and the view hears nothing of the
    // result. With one, `this` goes along as the user data that the reply functions cast back to a
    // view.
    if (callback)
        return m_messageDialogListener->OpenOkDialog(
            message, reinterpret_cast<MessageDialogListener::DialogCallback>(callback), this);
    return m_messageDialogListener->OpenOkDialog(message);
}

int32_t WebView::DialogOKCanselOpenWrapper(common::StringUtil message, void* callback) {
    if (!m_messageDialogListener) return 0;
    return m_messageDialogListener->OpenOkCancelDialog(
        message, reinterpret_cast<MessageDialogListener::DialogCallback>(callback), this);
}

int32_t WebView::DialogIMEOpenWrapper(common::StringUtil message, void* callback) {
    if (!m_messageDialogListener) return 0;
    return m_messageDialogListener->OpenImeDialog(
        message, reinterpret_cast<MessageDialogListener::DialogCallback>(callback), this);
}

// Closes the dialog and turns its result into yes or no. The result still counts when the listener
// has been removed in the meantime.
bool WebView::DialogResultWrapper(int32_t dialogId, int32_t result, void*) {
    if (m_messageDialogListener) m_messageDialogListener->CloseDialog(dialogId);
    return Positive(result);
}

// The reply functions are passed as plain function pointers, so they reach the view only through
// userData; the view has to exist for as long as its dialogs are open. Each takes the context
// before closing the dialog, then answers the engine.
void WebView::replyWindowAlert(int32_t dialogId, int32_t result, void* userData) {
    auto* view = static_cast<WebView*>(userData);
    void* context = view->TakeDialogContext(dialogId);
    view->DialogResultWrapper(dialogId, result, userData);
    if (view->m_browser_component) view->m_browser_component->answerAlert(context);
}

void WebView::replyWindowConfirm(int32_t dialogId, int32_t result, void* userData) {
    auto* view = static_cast<WebView*>(userData);
    void* context = view->TakeDialogContext(dialogId);
    const bool ok = view->DialogResultWrapper(dialogId, result, userData);
    if (view->m_browser_component) view->m_browser_component->answerConfirm(ok, context);
}

void WebView::replyWindowPrompt(int32_t dialogId, int32_t result, void* userData) {
    auto* view = static_cast<WebView*>(userData);
    void* context = view->TakeDialogContext(dialogId);
    const bool ok = view->DialogResultWrapper(dialogId, result, userData);
    // The dialog's own input is not read back: the page gets its default text.
    quv::string text;
    // The default text is copied out before its entry is erased. If no entry exists for this
    // context, the page gets an empty text.
    if (auto it = view->m_prompt_defaults.find(context); it != view->m_prompt_defaults.end()) {
        text = it->second;
        view->m_prompt_defaults.erase(it);
    }
    if (view->m_browser_component)
        view->m_browser_component->answerPrompt(ok, text.c_str(), uint32_t(text.size()), context);
}

void WebView::replyWindowClose(int32_t dialogId, int32_t result, void* userData) {
    auto* view = static_cast<WebView*>(userData);
    void* context = view->TakeDialogContext(dialogId);
    const bool ok = view->DialogResultWrapper(dialogId, result, userData);
    // The engine is answered before the widget is destroyed, and nothing may use `view` after
    // DestroyWidget.
    if (view->m_browser_component) view->m_browser_component->answerWindowClose(ok, context);
    if (ok) view->DestroyWidget();
}

void WebView::replyConfirmJavaScript(int32_t dialogId, int32_t result, void* userData) {
    auto* view = static_cast<WebView*>(userData);
    void* context = view->TakeDialogContext(dialogId);
    const bool ok = view->DialogResultWrapper(dialogId, result, userData);
    if (view->m_browser_component) view->m_browser_component->answerConfirmJavaScript(ok, context);
}

void WebView::replyNavigationWarning(int32_t dialogId, int32_t result, void* userData) {
    auto* view = static_cast<WebView*>(userData);
    void* context = view->TakeDialogContext(dialogId);
    const bool ok = view->DialogResultWrapper(dialogId, result, userData);
    if (view->m_browser_component) view->m_browser_component->answerNavigationWarning(ok, context);
}

// --- questions answered at once ---

void WebView::requestBadCertificate(certErrCode, void* context) {
    // Every certificate error is refused without asking; the error code is not looked at.
    if (m_browser_component) m_browser_component->answerBadCertificate(false, context);
}

void WebView::requestNavigationWarning(navigationWarningEventType type, void* context) {
    if (m_messageDialogListener) {
        OpenPageDialog(&WebView::DialogOKCanselOpenWrapper, kNavigationWarningText,
                       uint32_t(sizeof kNavigationWarningText - 1),
                       &WebView::replyNavigationWarning, context);
        // The answer now comes from replyNavigationWarning. Going on from here would answer the
        // same context twice.
        return;
    }
    // Nobody to ask: the navigation goes ahead, whatever the warning.
    if (m_browser_component) m_browser_component->answerNavigationWarning(true, context);
}

void WebView::requestBasicAuthentication(const char*, uint32_t, const char*, uint32_t, const char*,
                                         uint32_t, const char*, uint32_t, bool saved,
                                         void* context) {
    // The program is not asked: the answer carries an empty name and password, and hands the
    // engine's `saved` flag back unchanged.
    if (m_browser_component)
        m_browser_component->answerBasicAuthentication(1, "", 0, "", 0, saved, context);
}

void WebView::requestNetworkErrorOnBody(void* context) {
    if (m_browser_component) m_browser_component->answerNetworkErrorOnBody(1, context);
}

void WebView::requestFileChooser(const char*, uint32_t, void* context) {
    // No file of the device is offered to a page: the choice is cancelled.
    if (m_browser_component)
        m_browser_component->answerFileChooser(nullptr, 0, nullptr, 0, context);
}

void WebView::onDownloadStart(const char* url, uint32_t urlLength, const char*, uint32_t,
                              void* context) {
    // The policy is asked anew for each download, and the engine gets an answer whether it is
    // permitted or refused.
    const bool permit = webpolicy::DownloadsPermitted();
    if (!permit)
        kiv_quv_printf("WebView: download of \"%s\" refused\n", Bounded(url, urlLength).c_str());
    if (m_browser_component) m_browser_component->answerDownloadStart(permit, context);
}

}  // namespace quv::ui
