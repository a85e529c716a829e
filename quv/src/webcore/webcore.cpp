// The web core: the engine's start-up chain, the one queued component request, the per-frame
// pump and the teardown.
#include "webcore/webcore.h"

#include <new>

#include "common/main_thread_call_list.h"
#include "std/stdc/kiv_quv_stdio.h"
#include "webcore/web_policy.h"
#include "widget/w_web.h"

namespace quv {

WebCore::WebCore(WebCoreDelegate* delegate)
    : m_delegate(delegate), m_rect(math::v2(0, 0), math::v2(0, 0)) {
    common::MainThreadCallList::Register(&WebCore::MainLoopDo, this);
}

WebCore::~WebCore() {
    common::MainThreadCallList::Unregister(&WebCore::MainLoopDo, this);
    delete m_deffered_request;
    m_deffered_request = nullptr;
    if (m_browser_library) m_browser_library->release();
    m_browser_library = nullptr;
    if (m_browser_manager) m_browser_manager->release();
    m_browser_manager = nullptr;
    DropEngine();
    if (m_delegate) m_delegate->OnWebCoreDestroyed(this);
}

void WebCore::AttachEngine(WbcMain* main, WbcWindowManager* window_manager) {
    DropEngine();
    m_apt_main = main;
    m_window_manager = window_manager;
}

void WebCore::DropEngine() {
    delete m_apt_main;
    m_apt_main = nullptr;
    delete m_window_manager;
    m_window_manager = nullptr;
}

void WebCore::MainLoopDo(void* arg) {
    static_cast<WebCore*>(arg)->PumpMessageQueue();
}

int32_t WebCore::PumpMessageQueue() {
    if (!m_apt_main) return 0;
    if (m_apt_main->processMessages() == 0) {
        if (m_window_manager) m_window_manager->processMessages();
        return 0;
    }
    // The engine has finished: the connection goes, and with it this core.
    DropEngine();
    delete this;
    return 0;
}

int32_t WebCore::RequestBrowserComponent(ui::WebView* view, uint32_t width, uint32_t height) {
    if (m_init_browser_manager && m_browser_manager)
        return m_browser_manager->requestBrowserComponent(0, 0, int(width), int(height), 0, 0,
                                                          view);
    if (m_deffered_request) return kWebErrorMissing;
    m_deffered_request = new (std::nothrow) WebViewStatus{view, int32_t(width), int32_t(height)};
    return m_deffered_request ? 0 : kWebErrorNoMemory;
}

void WebCore::CancelRequest(ui::WebView* view) {
    if (!m_deffered_request || m_deffered_request->m_webView != view) return;
    delete m_deffered_request;
    m_deffered_request = nullptr;
}

int32_t WebCore::SetBrowserConfiguration() {
    if (!m_browser_library) return kWebErrorMissing;
    m_browser_library->setLibraryOption1(4);
    m_browser_library->setLibraryOption2(1);
    return m_browser_library->setLibraryText("", 0);
}

int32_t WebCore::GetTexture(graph::SurfacePtr& out, math::rect&) {
    if (m_surf && out) out->Copy(0, m_surf, 0);
    return 0;
}

int32_t WebCore::requestRootCertificateInformation(void* data) {
    return m_browser_manager ? m_browser_manager->requestRootCertificateInformation(data, data) : 0;
}

int32_t WebCore::addRef() {
    return ++m_webview_cnt;
}

int32_t WebCore::release() {
    if (m_webview_cnt == 1) {
        m_init_browser_manager = false;
        if (m_browser_manager) m_browser_manager->release();
    }
    return --m_webview_cnt;
}

int32_t WebCore::replyBrowserLibrary(WbcBrowserLibrary* library) {
    if (!library) return kWebErrorMissing;
    m_browser_library = library;
    if (int32_t r = library->initialize(this); r != 0) return r;
    SetBrowserConfiguration();
    return library->requestBrowserManager();
}

int32_t WebCore::onReadyForShutdown() {
    return 0;
}

int32_t WebCore::replyBrowserManager(WbcBrowserManager* manager) {
    if (!m_browser_library) return kWebErrorMissing;
    const int32_t r = m_browser_library->release();
    m_browser_library = nullptr;
    if (r != 0 || !manager) return r;
    m_browser_manager = manager;
    return manager->initialize(this);
}

int32_t WebCore::onInitializedBrowserManager() {
    m_init_browser_manager = true;
    if (!m_deffered_request) return 0;
    WebViewStatus* request = m_deffered_request;
    m_deffered_request = nullptr;
    const int32_t r = m_browser_manager
                          ? m_browser_manager->requestBrowserComponent(
                                0, 0, request->m_width, request->m_height, 0, 0, request->m_webView)
                          : kWebErrorMissing;
    delete request;
    return r;
}

int32_t WebCore::onReadyForShutdownBrowserManager() {
    m_browser_manager = nullptr;
    if (m_apt_main) m_apt_main->requestShutdown();
    if (m_window_manager) m_window_manager->requestShutdown();
    return 0;
}

int32_t WebCore::replyBrowserComponent(WbcBrowserComponent* component, void* userData) {
    return userData ? static_cast<ui::WebView*>(userData)->ReplyBrowserComponent(component) : 0;
}

int32_t WebCore::replyRootCertificateInformationCount(uint32_t, void*) {
    return 0;
}

int32_t WebCore::replyRootCertificateInformation(const char*, uint32_t, void*) {
    return 0;
}

int32_t WebCore::requestPermitMimeTypeToDownload(char*, uint32_t, char* mimeType,
                                                 uint32_t mimeLength, void* data) {
    if (!m_browser_manager) return 0;
    const bool permit = webpolicy::DownloadsPermitted();
    if (!permit)
        kiv_quv_printf("WebCore: download of \"%.*s\" refused\n", int(mimeType ? mimeLength : 0),
                       mimeType ? mimeType : "");
    return m_browser_manager->permitMimeTypeToDownload(permit ? 1 : 0, data, mimeType);
}

int32_t WebCore::createWindow(int, int, int, int, void* userData, WbcWindowPeer** out) {
    if (!out) return kWebErrorMissing;
    *out = userData ? static_cast<WbcWindowPeer*>(static_cast<ui::WebView*>(userData)) : nullptr;
    return 0;
}

}  // namespace quv
