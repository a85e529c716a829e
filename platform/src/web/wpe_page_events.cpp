// What a component's page does, told to the host: loads, address, title, history, security,
// dialogs, authentication, certificates, downloads, field focus, page size and frames.
#include <cstring>
#include <string>

#include "web/navigation_warning.h"
#include "web/web_root.h"
#include "web/wpe_engine.h"
#include "web/wpe_page_reports.h"
#include "web/wpe_page_script.h"

namespace kivwpe {
namespace {

// Counts bytes, not characters, so "é" in UTF-8 gives 2. Null gives 0, which lets a caller pass
// OrEmpty(text) with Length(text) and send a missing text as "" and 0.
uint32_t Length(const char* text) {
    return text ? uint32_t(std::strlen(text)) : 0;
}

const char* OrEmpty(const char* text) {
    return text ? text : "";
}

// Folds the TLS flags into one word of certErrCode bits, so several faults can be told at once: an
// expired certificate from an unknown issuer gives certErrCode_Unknown_Issuer |
// certErrCode_Expired.
uint32_t CertificateErrors(GTlsCertificateFlags flags, GTlsCertificate* certificate) {
    uint32_t code = 0;
    if (flags & G_TLS_CERTIFICATE_UNKNOWN_CA) code |= certErrCode_Unknown_Issuer;
    if (flags & G_TLS_CERTIFICATE_BAD_IDENTITY) code |= certErrCode_Bad_Domain;
    if (flags & G_TLS_CERTIFICATE_NOT_ACTIVATED) code |= certErrCode_NotYetValid;
    if (flags & G_TLS_CERTIFICATE_EXPIRED) code |= certErrCode_Expired;
    if (flags & G_TLS_CERTIFICATE_REVOKED) code |= certErrCode_Revoked;
    if (flags & G_TLS_CERTIFICATE_INSECURE) code |= certErrCode_Bad_Cert;
    if (flags & G_TLS_CERTIFICATE_GENERIC_ERROR) code |= certErrCode_VerifyError;
    // GLib has no flag for a self-signed certificate, so it is worked out here: the issuer is
    // unknown and the certificate names itself as issuer. The bit is added to
    // certErrCode_Unknown_Issuer and does not replace it. Either name can come back null, which
    // skips the comparison; g_free accepts null.
    if (certificate && (flags & G_TLS_CERTIFICATE_UNKNOWN_CA)) {
        gchar* subject = g_tls_certificate_get_subject_name(certificate);
        gchar* issuer = g_tls_certificate_get_issuer_name(certificate);
        if (subject && issuer && std::strcmp(subject, issuer) == 0)
            code |= certErrCode_Self_Signed_Cert;
        g_free(subject);
        g_free(issuer);
    }
    // Flags that match no case above would leave 0, which reads as no error, so the host gets
    // certErrCode_Unknown instead.
    return code ? code : uint32_t(certErrCode_Unknown);
}

bool IsScheme(const char* uri, const char* scheme) {
    const size_t n = std::strlen(scheme);
    return g_ascii_strncasecmp(uri, scheme, n) == 0 && uri[n] == ':';
}

// The schemes a page may navigate to; others are the host's to hear about.
bool Navigable(const char* uri) {
    for (const char* scheme : {"http", "https", "about", "data", "blob", kivweb::kRootScheme})
        if (IsScheme(uri, scheme)) return true;
    return false;
}

// Reads both directions afresh from the view, so it can be called at any moment and as often as
// needed. After the component's release peer() is null and nothing is sent.
void ReportHistory(Component* self) {
    if (WbcBrowserComponentPeer* peer = self->peer())
        peer->historyStackStatusChanged(webkit_web_view_can_go_back(self->view()),
                                        webkit_web_view_can_go_forward(self->view()));
}

// Must run once the load is committed, because the view's TLS details belong to the page whose
// response has arrived. The certificate stays the view's own and is not released here.
void ReportSecurity(Component* self) {
    WbcBrowserComponentPeer* peer = self->peer();
    if (!peer) return;
    const char* uri = OrEmpty(webkit_web_view_get_uri(self->view()));
    GTlsCertificate* certificate = nullptr;
    GTlsCertificateFlags errors = GTlsCertificateFlags(0);
    securityStatus status = securityStatus_None;
    // A TLS page is securityStatus_Secured with no certificate errors and securityStatus_Mixed
    // with some. Without TLS, an "http" address is securityStatus_NonSecured, while others such as
    // "about:blank" keep securityStatus_None.
    if (webkit_web_view_get_tls_info(self->view(), &certificate, &errors))
        status = errors ? securityStatus_Mixed : securityStatus_Secured;
    else if (IsScheme(uri, "http"))
        status = securityStatus_NonSecured;
    peer->securityStatusChanged(status);
}

// The host can release the component from inside a callback, so the peer is fetched again after
// each step that may have called into the host, rather than kept from the top.
void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, Component* self) {
    WbcBrowserComponentPeer* peer = self->peer();
    if (!peer) return;
    switch (event) {
        case WEBKIT_LOAD_STARTED:
        case WEBKIT_LOAD_REDIRECTED:
            // The new document gets the extension objects its address is accepted for.
            self->RefreshPageObjects(OrEmpty(webkit_web_view_get_uri(self->view())));
            // RefreshPageObjects may ask the host's handler to accept the page, hence the second
            // look at the peer. A redirect renews the objects for its new address but does not
            // report another start.
            if (event == WEBKIT_LOAD_STARTED && (peer = self->peer())) peer->loadStarted();
            break;
        case WEBKIT_LOAD_COMMITTED:
            ReportSecurity(self);
            ReportHistory(self);
            break;
        case WEBKIT_LOAD_FINISHED:
            ReportHistory(self);
            // The history report goes first, so the host has the final back and forward state when
            // it hears that the load is over.
            if ((peer = self->peer())) peer->loadFinished();
            break;
        default:
            break;
    }
}

void OnUriChanged(WebKitWebView* view, GParamSpec*, Component* self) {
    // A page of the web root is known to the host by its path below the root.
    const std::string uri = kivweb::HostFileUrl(OrEmpty(webkit_web_view_get_uri(view)));
    if (WbcBrowserComponentPeer* peer = self->peer())
        peer->currentUrlChanged(uri.c_str(), uint32_t(uri.size()));
}

// A page without a title is reported as an empty one, which replaces the title of the page before
// it.
void OnTitleChanged(WebKitWebView* view, GParamSpec*, Component* self) {
    const char* title = webkit_web_view_get_title(view);
    if (WbcBrowserComponentPeer* peer = self->peer())
        peer->currentTitleChanged(OrEmpty(title), Length(title));
}

// By now WebKit has already failed the load. TRUE says the failure is dealt with here, so WebKit
// does not put its own error page in place.
gboolean OnTlsErrors(WebKitWebView*, const char* uri, GTlsCertificate* certificate,
                     GTlsCertificateFlags errors, Component* self) {
    WbcBrowserComponentPeer* peer = self->peer();
    if (!peer || !certificate) return TRUE;  // refused
    // The address is stored with the certificate because the certificate does not carry it, and
    // the host's later answer brings back nothing but the context.
    void* context = self->Hold(Component::Pending::kCertificate, certificate, OrEmpty(uri));
    peer->requestBadCertificate(certErrCode(CertificateErrors(errors, certificate)), context);
    return TRUE;
}

// Turns a script's blocking dialog into a question the host answers later. The page's script stays
// stopped until then.
gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, Component* self) {
    WbcBrowserComponentPeer* peer = self->peer();
    if (!peer) return FALSE;  // WebKit's own answer: dismissed
    const char* message = webkit_script_dialog_get_message(dialog);
    std::string text = OrEmpty(message);
    // The reference taken by Hold is what keeps the dialog open after this handler returns. It has
    // to exist before the host is called, since the context is part of the question.
    void* context = self->Hold(Component::Pending::kDialog, dialog);
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
        case WEBKIT_SCRIPT_DIALOG_ALERT:
            peer->requestWindowAlert(text.data(), uint32_t(text.size()), context);
            break;
        case WEBKIT_SCRIPT_DIALOG_PROMPT: {
            std::string fallback = OrEmpty(webkit_script_dialog_prompt_get_default_text(dialog));
            peer->requestWindowPrompt(text.data(), uint32_t(text.size()), fallback.data(),
                                      uint32_t(fallback.size()), context);
            break;
        }
        // Both reach the host as the same question, with no mark to tell them apart.
        default:  // confirm, and the leave-page question
            peer->requestWindowConfirm(text.data(), uint32_t(text.size()), context);
            break;
    }
    return TRUE;  // held until the host answers
}

// Each path returns TRUE, so WebKit never falls back to a login prompt of its own: the request is
// either cancelled here or held for the host.
gboolean OnAuthenticate(WebKitWebView*, WebKitAuthenticationRequest* request, Component* self) {
    WbcBrowserComponentPeer* peer = self->peer();
    const WebKitAuthenticationScheme scheme = webkit_authentication_request_get_scheme(request);
    // The host can answer with a user name and a password and nothing else, so schemes that need
    // something different, such as a client certificate, are cancelled at once.
    if (!peer || (scheme != WEBKIT_AUTHENTICATION_SCHEME_HTTP_BASIC &&
                  scheme != WEBKIT_AUTHENTICATION_SCHEME_HTTP_DIGEST &&
                  scheme != WEBKIT_AUTHENTICATION_SCHEME_DEFAULT)) {
        webkit_authentication_request_cancel(request);
        return TRUE;
    }
    const char* host = webkit_authentication_request_get_host(request);
    const char* realm = webkit_authentication_request_get_realm(request);
    void* context = self->Hold(Component::Pending::kAuthentication, request);
    // The user name and password go out empty: the engine has no earlier values to suggest.
    peer->requestBasicAuthentication(OrEmpty(host), Length(host), OrEmpty(realm), Length(realm), "",
                                     0, "", 0, false, context);
    return TRUE;
}

gboolean OnFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, Component* self) {
    WbcBrowserComponentPeer* peer = self->peer();
    if (!peer) {
        webkit_file_chooser_request_cancel(request);
        return TRUE;
    }
    std::string filter;
    // Joins the accepted types with commas: "image/png" and "image/jpeg" become
    // "image/png,image/jpeg". A page that sets no limit gives a null list, and the filter stays
    // empty.
    if (const gchar* const* types = webkit_file_chooser_request_get_mime_types(request))
        for (; *types; ++types) filter += (filter.empty() ? "" : ",") + std::string(*types);
    void* context = self->Hold(Component::Pending::kFileChooser, request);
    peer->requestFileChooser(filter.c_str(), uint32_t(filter.size()), context);
    return TRUE;
}

// A navigation that warrants a warning waits for the host's answer; others go ahead.
gboolean WarnOfNavigation(Component* self, WebKitPolicyDecision* decision,
                          WebKitNavigationAction* action, const char* uri) {
    // FALSE leaves the decision to WebKit, which lets the navigation go ahead. TRUE means the
    // decision is held here and the navigation stands still until it is answered.
    WbcBrowserComponentPeer* peer = self->peer();
    if (!peer) return FALSE;
    const WebKitNavigationType type = webkit_navigation_action_get_navigation_type(action);
    const char* method =
        webkit_uri_request_get_http_method(webkit_navigation_action_get_request(action));
    kivweb::Navigation navigation;
    navigation.from = OrEmpty(webkit_web_view_get_uri(self->view()));
    navigation.to = uri;
    // The type is a single value, so form and resubmitted are never both true. Sending a POST form
    // sets form and post; reloading its result page sets resubmitted and leaves form false.
    navigation.form = type == WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED;
    // The method can be null when the request is not HTTP, which counts as not being a POST.
    navigation.post = method && g_ascii_strcasecmp(method, "POST") == 0;
    navigation.resubmitted = type == WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED;
    // The number is cast to navigationWarningEventType below, so its nonzero values must stay in
    // step with that enumeration.
    const int warning = kivweb::NavigationWarning(navigation);
    if (warning == 0) return FALSE;
    void* context = self->Hold(Component::Pending::kNavigation, decision);
    peer->requestNavigationWarning(navigationWarningEventType(warning), context);
    return TRUE;
}

// A secure page that loaded or ran insecure content.
void OnInsecureContent(WebKitWebView* view, WebKitInsecureContentEvent, Component* self) {
    // This signal has no return value, so asking the host does not hold the content back. Each
    // signal puts a question of its own, with its own context, and one page can cause several.
    WbcBrowserComponentPeer* peer = self->peer();
    if (!peer) return;
    void* context = self->Hold(Component::Pending::kMixedContent, view);
    peer->requestNavigationWarning(navigationWarningEventType_MixedSecurityContext, context);
}

// Navigations stay on known schemes, and never go to the engine's own file loading.
gboolean OnNavigation(Component* self, WebKitPolicyDecision* decision, bool newWindow) {
    // Order matters here: the refusals come first, so a new window's address passes the same
    // scheme tests as an ordinary navigation before it may replace the page.
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (!uri) return FALSE;
    // The root's pages are served under the root's scheme; a "file:" address reaching the
    // engine's own file loading is never followed.
    if (IsScheme(uri, "file")) {
        webkit_policy_decision_ignore(decision);
        g_warning("web: \"%s\" is not a page of the web root; not opened", uri);
        return TRUE;
    }
    // The decision is settled before the host is told, so nothing remains for the host to answer.
    // For "mailto:a" the page stays as it is and the host receives the full address.
    if (!Navigable(uri)) {
        webkit_policy_decision_ignore(decision);
        if (WbcBrowserComponentPeer* peer = self->peer()) peer->unsupportedScheme(uri, Length(uri));
        return TRUE;
    }
    if (!newWindow) return WarnOfNavigation(self, decision, action, uri);
    // One window a component: a new window's page opens in this one.
    webkit_policy_decision_ignore(decision);
    // Loading the address brings it back through OnDecidePolicy as an ordinary navigation, and
    // that is where a new window's page gets its warning check.
    webkit_web_view_load_uri(self->view(), uri);
    return TRUE;
}

// Returning FALSE hands the decision to WebKit's default. TRUE requires that the decision has been
// used, ignored or held, otherwise the load would never move on.
gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                        WebKitPolicyDecisionType type, Component* self) {
    switch (type) {
        case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
            return OnNavigation(self, decision, false);
        case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
            return OnNavigation(self, decision, true);
        case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
            auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
            if (webkit_response_policy_decision_is_mime_type_supported(response)) return FALSE;
            // Not a page: a download, if the host's manager says so.
            WebKitURIResponse* head = webkit_response_policy_decision_get_response(response);
            std::string uri = OrEmpty(webkit_uri_response_get_uri(head));
            std::string type_name = OrEmpty(webkit_uri_response_get_mime_type(head));
            Main* main = self->main();
            WbcBrowserManagerPeer* manager = main ? main->manager().peer() : nullptr;
            // With no manager to ask, or a component already released, no answer could come, so
            // the response is dropped instead of being held.
            if (!manager || !self->peer()) {
                webkit_policy_decision_ignore(decision);
                return TRUE;
            }
            // Held by Main and not among the component's pending requests, because the answer
            // arrives through the manager, which gets this data pointer back and no component.
            void* data = main->HoldResponse(self, decision);
            manager->requestPermitMimeTypeToDownload(uri.data(), uint32_t(uri.size()),
                                                     type_name.data(), uint32_t(type_name.size()),
                                                     data);
            return TRUE;
        }
        default:
            return FALSE;
    }
}

// A page's request to close does not close anything here; the decision is the host's. The context
// is null because no WebKit request is waiting on it.
void OnClose(WebKitWebView*, Component* self) {
    if (WbcBrowserComponentPeer* peer = self->peer()) peer->requestWindowClose(0, nullptr);
}

void OnProcessGone(WebKitWebView*, WebKitWebProcessTerminationReason reason, Component*) {
    g_warning("web: the page's process ended (%d)", int(reason));
}

// The value belongs to the signal's result and lasts only for this call unless referenced, so
// OnPageMessage first reads it into a PageReport of its own.
void OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, Component* self) {
    self->OnPageMessage(webkit_javascript_result_get_js_value(result));
}

void OnObjectReport(WebKitUserContentManager*, WebKitJavascriptResult* result, Component* self) {
    self->OnObjectMessage(webkit_javascript_result_get_js_value(result));
}

// The added and removed items are ignored, since the host needs only the two directions. This
// covers list changes that fall between the load events.
void OnHistoryChanged(WebKitBackForwardList*, WebKitBackForwardListItem*, gpointer,
                      Component* self) {
    ReportHistory(self);
}

// The signal comes from the context that the components share, so the component is found by
// comparing views. The first live match is asked, and the download is held for its answer.
void OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, Main* main) {
    WebKitWebView* view = webkit_download_get_web_view(download);
    for (Component* component : main->components()) {
        WbcBrowserComponentPeer* peer = component->peer();
        if (component->view() != view || !peer) continue;
        WebKitURIRequest* request = webkit_download_get_request(download);
        const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
        // The server may not have answered yet when a download starts. The type is then sent as
        // empty.
        WebKitURIResponse* response = webkit_download_get_response(download);
        const char* type = response ? webkit_uri_response_get_mime_type(response) : nullptr;
        void* context = component->Hold(Component::Pending::kDownload, download);
        peer->onDownloadStart(OrEmpty(uri), Length(uri), OrEmpty(type), Length(type), context);
        // Leaving at once also protects the loop: the host may release the component during the
        // call, which takes it out of the list being walked.
        return;
    }
    // No live component shows the view that started it, so nobody could be asked and the download
    // ends here.
    webkit_download_cancel(download);
}

}  // namespace

// Must run for each new view, as the handlers sit on the view, its history list and its content
// manager. They get a bare pointer to the component and no reference, so none of these may still
// signal once the component is deleted.
void Component::ConnectSignals() {
    g_signal_connect(m_view, "load-changed", G_CALLBACK(OnLoadChanged), this);
    g_signal_connect(m_view, "notify::uri", G_CALLBACK(OnUriChanged), this);
    g_signal_connect(m_view, "notify::title", G_CALLBACK(OnTitleChanged), this);
    g_signal_connect(m_view, "load-failed-with-tls-errors", G_CALLBACK(OnTlsErrors), this);
    g_signal_connect(m_view, "script-dialog", G_CALLBACK(OnScriptDialog), this);
    g_signal_connect(m_view, "authenticate", G_CALLBACK(OnAuthenticate), this);
    g_signal_connect(m_view, "run-file-chooser", G_CALLBACK(OnFileChooser), this);
    g_signal_connect(m_view, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
    g_signal_connect(m_view, "insecure-content-detected", G_CALLBACK(OnInsecureContent), this);
    g_signal_connect(m_view, "close", G_CALLBACK(OnClose), this);
    g_signal_connect(m_view, "web-process-terminated", G_CALLBACK(OnProcessGone), this);
    g_signal_connect(webkit_web_view_get_back_forward_list(m_view), "changed",
                     G_CALLBACK(OnHistoryChanged), this);
    // The part after "::" limits the handler to messages posted under that name. It must equal the
    // name registered with the content manager; otherwise the messages simply never arrive. The
    // page reports and the extension objects use separate names, so neither reader sees the
    // other's messages.
    g_signal_connect(webkit_web_view_get_user_content_manager(m_view),
                     (std::string("script-message-received::") + kMessageHandler).c_str(),
                     G_CALLBACK(OnScriptMessage), this);
    g_signal_connect(webkit_web_view_get_user_content_manager(m_view),
                     (std::string("script-message-received::") + kObjectHandler).c_str(),
                     G_CALLBACK(OnObjectReport), this);
}

// To be called once for a context: a second connection would raise two questions for each
// download.
void ConnectContextSignals(Main* main, WebKitWebContext* context) {
    g_signal_connect(context, "download-started", G_CALLBACK(OnDownloadStarted), main);
}

void Component::OnPageMessage(JSCValue* message) {
    const PageReport report = ReadPageReport(message);
    switch (report.kind) {
        case PageReport::kSize:
            // Repeats are dropped, so two reports of 1280 by 720 in a row notify the window once.
            // The stored size starts at -1 by -1, which lets the first real size through.
            if (report.width == m_contentWidth && report.height == m_contentHeight) return;
            m_contentWidth = report.width;
            m_contentHeight = report.height;
            if (m_windowPeer && !m_released)
                m_windowPeer->notifyContentSize(report.width, report.height);
            break;
        case PageReport::kScroll:
            // Kept without telling the host; OnFrame uses the position when it hands over the next
            // frame.
            m_scrollX = report.x;
            m_scrollY = report.y;
            break;
        case PageReport::kFocus: {
            WbcBrowserComponentPeer* host = peer();
            // Field ids start at 1, because 0 in m_imeField stands for no field being edited.
            if (!host || report.id <= 0) return;
            // Set before the host is called, so that a text call it makes from inside
            // initializeIME finds the field already current. The id itself, cast to a pointer, is
            // the context the host passes back with its text calls; it points to no memory.
            m_imeField = uint32_t(report.id);
            std::string text = report.text;
            host->initializeIME(text.data(), uint32_t(text.size()), 0, report.secret ? 1 : 0,
                                report.x, report.y, report.width, report.height,
                                reinterpret_cast<void*>(uintptr_t(report.id)));
            break;
        }
        case PageReport::kBlur:
            // A late blur must not end the editing of a newer field: if focus on 5 arrives before
            // the blur of 3, m_imeField is 5 and the blur is ignored. In the usual order the blur
            // of 3 clears it and the focus on 5 sets it again.
            if (report.id <= 0 || uint32_t(report.id) != m_imeField) return;
            m_imeField = 0;
            if (WbcBrowserComponentPeer* host = peer())
                host->shutdownIME(reinterpret_cast<void*>(uintptr_t(report.id)));
            break;
        case PageReport::kNone:
            break;
    }
}

}  // namespace kivwpe
