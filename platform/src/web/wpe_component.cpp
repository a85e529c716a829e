// A component over one WebKit web view: its page, size, viewport, navigation, input and the
// answers to the requests it passed to the host.
#include <wayland-server.h>
#include <wpe/fdo.h>
#include <wpe/unstable/fdo-shm.h>

#include <cstring>
#include <ctime>

#include "web/web_root.h"
#include "web/wpe_engine.h"
#include "web/wpe_page_script.h"

namespace kivwpe {
namespace {

// What the frame client reaches. It lives as long as the view's backend, which can outlast
// the component (WebKit keeps its view while calls into the page are in flight).
struct FrameSink {
    Component* owner;
    wpe_view_backend_exportable_fdo* exportable;
};

const wpe_view_backend_exportable_fdo_client kFrameClient = {
    nullptr,
    nullptr,
    [](void* data, wpe_fdo_shm_exported_buffer* buffer) {
        auto* sink = static_cast<FrameSink*>(data);
        if (sink->owner) sink->owner->OnFrame(buffer);
        // Every buffer goes back, and the next frame is let through, owner or not.
        wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer(sink->exportable,
                                                                             buffer);
        wpe_view_backend_exportable_fdo_dispatch_frame_complete(sink->exportable);
    },
    nullptr,
    nullptr,
};

int AtLeast(int value, int low) {
    return value < low ? low : value;
}

uint32_t Now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint32_t(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

const char* CharsetOf(charEncoding encoding) {
    switch (encoding) {
        case charEncoding_ISO88595:
            return "ISO-8859-5";
        case charEncoding_EUCJP:
            return "EUC-JP";
        case charEncoding_SHIFTJIS:
            return "Shift_JIS";
        case charEncoding_EUCKR:
            return "EUC-KR";
        case charEncoding_GB18030:
            return "GB18030";
        case charEncoding_BIG5:
            return "Big5";
        case charEncoding_ISO88591:
            return "ISO-8859-1";
        case charEncoding_UTF8:
            return "UTF-8";
        case charEncoding_JIS:
            return "ISO-2022-JP";
        case charEncoding_ASCII:
            return "US-ASCII";
        default:
            return nullptr;
    }
}

}  // namespace

Component::Pending::~Pending() {
    if (!object) return;
    switch (kind) {
        case kDialog: {
            auto* dialog = static_cast<WebKitScriptDialog*>(object);
            if (!answered) webkit_script_dialog_close(dialog);
            webkit_script_dialog_unref(dialog);
            return;
        }
        case kAuthentication:
            if (!answered)
                webkit_authentication_request_cancel(
                    static_cast<WebKitAuthenticationRequest*>(object));
            break;
        case kDownload:
            if (!answered) webkit_download_cancel(static_cast<WebKitDownload*>(object));
            break;
        case kFileChooser:
            if (!answered)
                webkit_file_chooser_request_cancel(static_cast<WebKitFileChooserRequest*>(object));
            break;
        case kNavigation:
            // Unanswered: the navigation does not go ahead.
            if (!answered)
                webkit_policy_decision_ignore(static_cast<WebKitPolicyDecision*>(object));
            break;
        case kCertificate:
        case kMixedContent:
            break;
    }
    g_object_unref(object);
}

Component::Component(Main* main, WebKitWebContext* context, int width, int height)
    : m_main(main), m_width(AtLeast(width, 1)), m_height(AtLeast(height, 1)) {
    m_view = NewView(context, nullptr);
    ConnectSignals();
}

WebKitWebView* Component::NewView(WebKitWebContext* context, WebKitSettings* settings) {
    auto* sink = new FrameSink{this, nullptr};
    sink->exportable = wpe_view_backend_exportable_fdo_create(
        &kFrameClient, sink, uint32_t(m_width), uint32_t(m_height));
    m_frameOwner = &sink->owner;
    wpe_view_backend* backend = wpe_view_backend_exportable_fdo_get_view_backend(sink->exportable);
    WebKitWebViewBackend* view_backend = webkit_web_view_backend_new(
        backend,
        [](gpointer data) {
            auto* sink = static_cast<FrameSink*>(data);
            wpe_view_backend_exportable_fdo_destroy(sink->exportable);
            delete sink;
        },
        sink);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler_in_world(content, kMessageHandler,
                                                                         kScriptWorld);
    // The extension objects' reports come from the page's own scripts.
    webkit_user_content_manager_register_script_message_handler(content, kObjectHandler);
    WebKitUserScript* script = webkit_user_script_new_for_world(
        PageScript(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kScriptWorld, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);

    WebKitWebView* view =
        WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "backend", view_backend, "web-context",
                                     context, "user-content-manager", content, nullptr));
    g_object_unref(content);
    if (settings) {
        webkit_web_view_set_settings(view, settings);
    } else {
        settings = webkit_web_view_get_settings(view);
        webkit_settings_set_enable_developer_extras(settings, FALSE);
        webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
        webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
    }
    wpe_view_backend_add_activity_state(backend, wpe_view_activity_state_visible |
                                                     wpe_view_activity_state_focused |
                                                     wpe_view_activity_state_in_window);
    return view;
}

Component::~Component() {
    Detach();
}

void Component::Detach() {
    m_objectHandler = nullptr;
    m_window.Detach();
    m_texture = nullptr;
    m_windowPeer = nullptr;
    DropView();
    m_main = nullptr;
}

void Component::DropView() {
    m_pending.clear();
    if (m_objectScript) webkit_user_script_unref(m_objectScript);
    m_objectScript = nullptr;
    if (!m_view) return;
    *m_frameOwner = nullptr;
    g_signal_handlers_disconnect_by_data(m_view, this);
    if (WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(m_view))
        g_signal_handlers_disconnect_by_data(content, this);
    // The backend (and with it the frame sink) goes with the view.
    g_object_unref(m_view);
    m_view = nullptr;
}

void Component::AttachWindow(WbcWindowPeer* peer) {
    m_windowPeer = peer;
    if (peer) peer->initializeWindow(&m_window);
}

void* Component::Hold(Pending::Kind kind, void* object, std::string uri) {
    if (kind == Pending::kDialog)
        webkit_script_dialog_ref(static_cast<WebKitScriptDialog*>(object));
    else
        g_object_ref(object);
    auto pending = std::make_unique<Pending>(kind, object, std::move(uri));
    void* context = pending.get();
    m_pending[context] = std::move(pending);
    return context;
}

std::unique_ptr<Component::Pending> Component::Take(void* context, Pending::Kind kind) {
    auto it = m_pending.find(context);
    if (it == m_pending.end() || it->second->kind != kind) return nullptr;
    std::unique_ptr<Pending> pending = std::move(it->second);
    m_pending.erase(it);
    pending->answered = true;
    return pending;
}

wpe_view_backend* Component::Backend() const {
    return webkit_web_view_backend_get_wpe_backend(webkit_web_view_get_backend(m_view));
}

// --- life ---

int32_t Component::initialize(WbcBrowserComponentPeer* peer) {
    if (!peer) return kErrorInvalid;
    m_peer = peer;
    return 0;
}

int32_t Component::release() {
    if (m_released) return kErrorInvalid;
    m_released = true;
    // The host forgets the window now, while it still listens.
    if (m_windowPeer) m_windowPeer->destroyWindow();
    m_windowPeer = nullptr;
    m_texture = nullptr;
    m_peer = nullptr;
    m_objectHandler = nullptr;
    if (!m_main) {
        delete this;  // the engine went first
        return 0;
    }
    // A release can come from inside one of this page's own callbacks: the object goes at
    // the start of the next message pass.
    if (m_view) g_signal_handlers_disconnect_by_data(m_view, this);
    m_main->Retire(this);
    return 0;
}

// --- navigation ---

int32_t Component::loadUrl(const char* url, uint32_t length) {
    if (!m_view || !url) return kErrorInvalid;
    std::string text(url, strnlen(url, length));
    if (text.compare(0, 11, "javascript:") == 0) {
        char* script = g_uri_unescape_string(text.c_str() + 11, nullptr);
        if (!script) return kErrorInvalid;
        RunScript(script, true);
        g_free(script);
        return 0;
    }
    std::string path, suffix;
    const std::string root = kivweb::WebRoot();
    if (kivweb::MapFileUrl(text, root, &path, &suffix)) {
        webkit_web_view_load_uri(m_view, kivweb::RootUrl(path, root, suffix).c_str());
        return 0;
    }
    if (g_ascii_strncasecmp(text.c_str(), "file:", 5) == 0) {
        g_warning("web: \"%s\" is outside the web root; not opened", text.c_str());
        return kErrorRefused;
    }
    webkit_web_view_load_uri(m_view, text.c_str());
    return 0;
}

int32_t Component::goBack() {
    if (!m_view) return kErrorInvalid;
    webkit_web_view_go_back(m_view);
    return 0;
}

int32_t Component::goForward() {
    if (!m_view) return kErrorInvalid;
    webkit_web_view_go_forward(m_view);
    return 0;
}

int32_t Component::reload() {
    if (!m_view) return kErrorInvalid;
    webkit_web_view_reload(m_view);
    return 0;
}

int32_t Component::stopLoading() {
    if (!m_view) return kErrorInvalid;
    webkit_web_view_stop_loading(m_view);
    return 0;
}

int32_t Component::setCharSize(charSize size) {
    if (!m_view || size <= 0) return kErrorInvalid;
    // Medium (10) is the usual 16-pixel text.
    webkit_settings_set_default_font_size(webkit_web_view_get_settings(m_view),
                                          guint32(size * 16 / 10));
    return 0;
}

int32_t Component::setCharEncoding(charEncoding encoding) {
    if (!m_view) return kErrorInvalid;
    if (encoding == charEncoding_AUTODETECT) {
        webkit_web_view_set_custom_charset(m_view, nullptr);
        return 0;
    }
    const char* charset = CharsetOf(encoding);
    if (!charset) return kErrorInvalid;
    webkit_web_view_set_custom_charset(m_view, charset);
    return 0;
}

int32_t Component::enableJavaScript(bool enable) {
    if (!m_view) return kErrorInvalid;
    // The page's own scripts only: the engine's page script keeps running.
    webkit_settings_set_enable_javascript_markup(webkit_web_view_get_settings(m_view), enable);
    return 0;
}

int32_t Component::deleteAllHistory() {
    if (!m_view) return kErrorInvalid;
    if (!webkit_web_view_can_go_back(m_view) && !webkit_web_view_can_go_forward(m_view)) return 0;
    // WebKit offers no way to empty a view's back-forward list: a new view with the same
    // settings takes over and shows the page again, with a history of that page alone.
    const char* shown = webkit_web_view_get_uri(m_view);
    const std::string uri = shown ? shown : "";
    WebKitWebContext* context = webkit_web_view_get_context(m_view);
    WebKitSettings* settings = webkit_web_view_get_settings(m_view);
    g_object_ref(settings);
    const char* custom = webkit_web_view_get_custom_charset(m_view);
    const std::string charset = custom ? custom : "";
    g_object_ref(context);
    DropView();
    m_view = NewView(context, settings);
    g_object_unref(settings);
    g_object_unref(context);
    if (!charset.empty()) webkit_web_view_set_custom_charset(m_view, charset.c_str());
    ConnectSignals();
    RefreshPageObjects(uri);
    if (!uri.empty()) webkit_web_view_load_uri(m_view, uri.c_str());
    if (WbcBrowserComponentPeer* p = peer()) p->historyStackStatusChanged(false, false);
    return 0;
}

// --- size, viewport, frames ---

void Component::EnsureTexture() {
    if (m_texture || !m_windowPeer || m_released) return;
    WbcTexturePeer* texture = nullptr;
    if (m_windowPeer->createTexture(m_width, m_height, &texture) == 0) m_texture = texture;
}

int32_t Component::setWindowSize(int width, int height) {
    if (!m_view || width <= 0 || height <= 0) return kErrorInvalid;
    m_width = width;
    m_height = height;
    wpe_view_backend_dispatch_set_size(Backend(), uint32_t(width), uint32_t(height));
    EnsureTexture();
    return 0;
}

int32_t Window::setViewPort(int x, int y, int, int) {
    return m_owner ? m_owner->SetViewPort(x, y) : kErrorInvalid;
}

int32_t Component::SetViewPort(int x, int y) {
    if (!m_view) return kErrorInvalid;
    RunScript("window.scrollTo(" + std::to_string(x < 0 ? 0 : x) + "," +
                  std::to_string(y < 0 ? 0 : y) + ")",
              false);
    return 0;
}

void Component::OnFrame(wpe_fdo_shm_exported_buffer* buffer) {
    wl_shm_buffer* shm = wpe_fdo_shm_exported_buffer_get_shm_buffer(buffer);
    if (shm && m_texture && peer()) {
        wl_shm_buffer_begin_access(shm);
        const int width = wl_shm_buffer_get_width(shm);
        const int height = wl_shm_buffer_get_height(shm);
        const int stride = wl_shm_buffer_get_stride(shm);
        auto* data = static_cast<uint8_t*>(wl_shm_buffer_get_data(shm));
        if (wl_shm_buffer_get_format(shm) == WL_SHM_FORMAT_ARGB8888 && data && width > 0 &&
            height > 0 && stride >= width * 4) {
            // The texture peer reads packed rows.
            if (stride != width * 4) {
                m_packed.resize(size_t(width) * height * 4);
                for (int row = 0; row < height; ++row)
                    std::memcpy(&m_packed[size_t(row) * width * 4], data + size_t(row) * stride,
                                size_t(width) * 4);
                data = m_packed.data();
            }
            m_texture->updateTexture(m_scrollX, m_scrollY, width, height, 4, data);
        }
        wl_shm_buffer_end_access(shm);
    }
}

// --- input ---

int32_t Component::sendTouchEvent(int type, int x, int y, int button, int, int, int) {
    if (!m_view) return kErrorInvalid;
    wpe_input_pointer_event event{};
    event.time = Now();
    event.x = x;
    event.y = y;
    switch (type) {
        case eMouseEventType_ButtonDown:
        case eMouseEventType_ButtonUp:
            if (button != eMouseButton_Left) return kErrorInvalid;
            m_pressed = type == eMouseEventType_ButtonDown;
            event.type = wpe_input_pointer_event_type_button;
            event.button = 1;
            event.state = m_pressed ? 1 : 0;
            event.modifiers = m_pressed ? wpe_input_pointer_modifier_button1 : 0;
            break;
        case eMouseEventType_Moved:
            event.type = wpe_input_pointer_event_type_motion;
            event.modifiers = m_pressed ? wpe_input_pointer_modifier_button1 : 0;
            break;
        default:
            return kErrorInvalid;
    }
    wpe_view_backend_dispatch_pointer_event(Backend(), &event);
    // Whether the page used the touch is only known later: the view keeps its own scrolling.
    return 0;
}

void Component::RunScript(const std::string& source, bool inPageWorld) {
    if (!m_view) return;
    if (inPageWorld)
        webkit_web_view_run_javascript(m_view, source.c_str(), nullptr, nullptr, nullptr);
    else
        webkit_web_view_run_javascript_in_world(m_view, source.c_str(), kScriptWorld, nullptr,
                                                nullptr, nullptr);
}

int32_t Component::FieldCall(void* imeContext, const std::string& call) {
    const uint32_t field = uint32_t(reinterpret_cast<uintptr_t>(imeContext));
    if (!m_view || field == 0 || field != m_imeField) return kErrorInvalid;
    RunScript("__kivField(" + std::to_string(field) + "," + call + ")", false);
    return 0;
}

int32_t Component::insertText(const char* text, uint32_t length, int, int, void* imeContext) {
    if (!text && length) return kErrorInvalid;
    return FieldCall(
        imeContext,
        "\"insert\"," + JsString(std::string(text ? text : "", strnlen(text ? text : "", length))));
}

int32_t Component::commitText(void* imeContext) {
    return FieldCall(imeContext, "\"commit\"");
}

int32_t Component::clearText(void* imeContext) {
    return FieldCall(imeContext, "\"clear\"");
}

// --- answers ---

int32_t Component::answerAlert(void* context) {
    auto pending = Take(context, Pending::kDialog);
    if (!pending) return kErrorInvalid;
    webkit_script_dialog_close(static_cast<WebKitScriptDialog*>(pending->object));
    return 0;
}

int32_t Component::answerConfirm(bool ok, void* context) {
    auto pending = Take(context, Pending::kDialog);
    if (!pending) return kErrorInvalid;
    auto* dialog = static_cast<WebKitScriptDialog*>(pending->object);
    if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_ALERT)
        webkit_script_dialog_confirm_set_confirmed(dialog, ok);
    webkit_script_dialog_close(dialog);
    return 0;
}

int32_t Component::answerPrompt(bool ok, const char* text, uint32_t length, void* context) {
    auto pending = Take(context, Pending::kDialog);
    if (!pending) return kErrorInvalid;
    auto* dialog = static_cast<WebKitScriptDialog*>(pending->object);
    // A cancelled prompt answers null to the page.
    if (ok && webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_PROMPT)
        webkit_script_dialog_prompt_set_text(
            dialog, std::string(text ? text : "", text ? strnlen(text, length) : 0).c_str());
    webkit_script_dialog_close(dialog);
    return 0;
}

int32_t Component::answerWindowClose(bool, void*) {
    return 0;  // the host removes the view itself
}

int32_t Component::answerConfirmJavaScript(bool, void*) {
    return 0;  // this engine never asks
}

int32_t Component::answerNavigationWarning(bool proceed, void* context) {
    if (auto navigation = Take(context, Pending::kNavigation)) {
        auto* decision = static_cast<WebKitPolicyDecision*>(navigation->object);
        proceed ? webkit_policy_decision_use(decision) : webkit_policy_decision_ignore(decision);
        return 0;
    }
    // Insecure content is in the page already: not going on stops the page's loading.
    auto mixed = Take(context, Pending::kMixedContent);
    if (!mixed) return kErrorInvalid;
    if (!proceed && m_view) webkit_web_view_stop_loading(m_view);
    return 0;
}

int32_t Component::answerNetworkErrorOnBody(int, void*) {
    return 0;  // this engine never asks
}

int32_t Component::answerBadCertificate(bool accept, void* context) {
    auto pending = Take(context, Pending::kCertificate);
    if (!pending) return kErrorInvalid;
    if (!accept || !m_view) return 0;  // the page stays unloaded
    GUri* uri = g_uri_parse(pending->uri.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (uri && g_uri_get_host(uri)) {
        webkit_web_context_allow_tls_certificate_for_host(
            webkit_web_view_get_context(m_view), static_cast<GTlsCertificate*>(pending->object),
            g_uri_get_host(uri));
        webkit_web_view_load_uri(m_view, pending->uri.c_str());
    }
    if (uri) g_uri_unref(uri);
    return 0;
}

int32_t Component::answerBasicAuthentication(int answer, const char* user, uint32_t userLength,
                                             const char* password, uint32_t passwordLength,
                                             bool saved, void* context) {
    auto pending = Take(context, Pending::kAuthentication);
    if (!pending) return kErrorInvalid;
    auto* request = static_cast<WebKitAuthenticationRequest*>(pending->object);
    const std::string name(user ? user : "", user ? strnlen(user, userLength) : 0);
    if (answer == 0 || name.empty()) {
        // No credentials: the page gets the server's refusal.
        webkit_authentication_request_cancel(request);
        return 0;
    }
    const std::string secret(password ? password : "",
                             password ? strnlen(password, passwordLength) : 0);
    WebKitCredential* credential = webkit_credential_new(
        name.c_str(), secret.c_str(),
        saved ? WEBKIT_CREDENTIAL_PERSISTENCE_FOR_SESSION : WEBKIT_CREDENTIAL_PERSISTENCE_NONE);
    webkit_authentication_request_authenticate(request, credential);
    webkit_credential_free(credential);
    return 0;
}

int32_t Component::answerFileChooser(const char* path, uint32_t pathLength, const char*, uint32_t,
                                     void* context) {
    auto pending = Take(context, Pending::kFileChooser);
    if (!pending) return kErrorInvalid;
    auto* request = static_cast<WebKitFileChooserRequest*>(pending->object);
    if (!path || pathLength == 0) {
        webkit_file_chooser_request_cancel(request);
        return 0;
    }
    const std::string file(path, strnlen(path, pathLength));
    const char* files[] = {file.c_str(), nullptr};
    webkit_file_chooser_request_select_files(request, files);
    return 0;
}

int32_t Component::answerDownloadStart(bool accept, void* context) {
    auto pending = Take(context, Pending::kDownload);
    if (!pending) return kErrorInvalid;
    auto* download = static_cast<WebKitDownload*>(pending->object);
    if (!accept) {
        webkit_download_cancel(download);
        return 0;
    }
    // Accepted downloads land in the temporary folder under their suggested name.
    const char* suggested =
        webkit_uri_response_get_suggested_filename(webkit_download_get_response(download));
    gchar* base = g_path_get_basename(suggested && *suggested ? suggested : "download");
    gchar* target = g_build_filename(g_get_tmp_dir(), base, nullptr);
    gchar* uri = g_filename_to_uri(target, nullptr, nullptr);
    if (uri) webkit_download_set_destination(download, uri);
    g_free(uri);
    g_free(target);
    g_free(base);
    return 0;
}

}  // namespace kivwpe
