// The engine connection over WebKit: start, the start-up chain answered from the message
// passes, the ephemeral web context, download answers and teardown.
#include "web/wpe_engine.h"

#include <wpe/fdo.h>
#include <wpe/unstable/fdo-shm.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "web/builtin_engine.h"

namespace kivwpe {

bool EngineAvailable() {
    static const bool available = [] {
        // Headless: frames come back as shared-memory buffers, so this side needs no display
        // or GL; the web process draws with whatever GL it finds (a software one will do).
        if (!wpe_loader_init("libWPEBackend-fdo-1.0.so.1")) return false;
        return bool(wpe_fdo_initialize_shm());
    }();
    return available;
}

// --- library and manager: each answer arrives in the next message pass ---

int32_t Library::initialize(WbcBrowserLibraryPeer* peer) {
    if (!peer) return kErrorInvalid;
    m_peer = peer;
    return 0;
}

int32_t Library::requestBrowserManager() {
    if (!m_peer) return kErrorInvalid;
    Main* main = m_main;
    WbcBrowserLibraryPeer* peer = m_peer;
    main->Post([main, peer] { peer->replyBrowserManager(&main->manager()); });
    return 0;
}

int32_t Manager::initialize(WbcBrowserManagerPeer* peer) {
    if (!peer) return kErrorInvalid;
    m_peer = peer;
    m_main->Post([this] {
        if (m_peer) m_peer->onInitializedBrowserManager();
    });
    return 0;
}

int32_t Manager::release() {
    m_main->Post([this] {
        WbcBrowserManagerPeer* peer = m_peer;
        m_peer = nullptr;
        if (peer) peer->onReadyForShutdownBrowserManager();
    });
    return 0;
}

int32_t Manager::requestBrowserComponent(int x, int y, int width, int height, int, int,
                                         void* userData) {
    if (!m_peer) return kErrorInvalid;
    WebKitWebContext* context = m_main->Context();
    if (!context) return kErrorUnsupported;
    auto* component = new Component(m_main, context, width, height);
    m_main->components().push_back(component);
    m_main->Post([this, component, x, y, width, height, userData] {
        // The host may have gone through its own shutdown meanwhile.
        if (!m_peer) return;
        WbcWindowPeer* window = nullptr;
        if (WbcWindowManagerPeer* windows = m_main->windowManagerPeer())
            windows->createWindow(x, y, width, height, userData, &window);
        component->AttachWindow(window);
        m_peer->replyBrowserComponent(component, userData);
    });
    return 0;
}

int32_t Manager::requestRootCertificateInformation(void*, void* userData) {
    // The system's trust store is used as it is; nothing to list.
    m_main->Post([this, userData] {
        if (m_peer) m_peer->replyRootCertificateInformationCount(0, userData);
    });
    return 0;
}

int32_t Manager::permitMimeTypeToDownload(int answer, void* data, const char*) {
    return m_main->AnswerResponse(data, answer != 0) ? 0 : kErrorInvalid;
}

// --- main ---

Main::Main(WbcMainPeer* peer) : m_peer(peer) {
    Post([this] { m_peer->replyBrowserLibrary(&m_library); });
}

Main::~Main() {
    for (auto& held : m_responses) {
        webkit_policy_decision_ignore(held.second.decision);
        g_object_unref(held.second.decision);
    }
    m_responses.clear();
    for (Component* component : m_retired) delete component;
    m_retired.clear();
    // Components the host has not released stay for its release call; their pages go now.
    std::vector<Component*> components;
    components.swap(m_components);
    for (Component* component : components) component->Detach();
    if (m_context) {
        g_signal_handlers_disconnect_by_data(m_context, this);
        g_object_unref(m_context);
    }
    m_context = nullptr;
    // Let the web and network processes see their connections close.
    for (int i = 0; i < 100 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
}

WbcWindowManagerPeer* Main::windowManagerPeer() const {
    // The host implements its window-manager peer on the same object as its main peer.
    return dynamic_cast<WbcWindowManagerPeer*>(m_peer);
}

WebKitWebContext* Main::Context() {
    if (m_context) return m_context;
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
    m_context = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    // Tests and programs run without a user namespace: the web process is not sandboxed.
    webkit_web_context_set_sandbox_enabled(m_context, FALSE);
    webkit_web_context_set_cache_model(m_context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    ConnectContextSignals(this, m_context);
    RegisterRootScheme(m_context);
    return m_context;
}

void Main::Retire(Component* component) {
    for (auto it = m_components.begin(); it != m_components.end(); ++it) {
        if (*it != component) continue;
        m_components.erase(it);
        break;
    }
    m_retired.push_back(component);
    for (auto it = m_responses.begin(); it != m_responses.end();) {
        if (it->second.component != component) {
            ++it;
            continue;
        }
        webkit_policy_decision_ignore(it->second.decision);
        g_object_unref(it->second.decision);
        it = m_responses.erase(it);
    }
}

void* Main::HoldResponse(Component* component, WebKitPolicyDecision* decision) {
    void* data = reinterpret_cast<void*>(m_nextResponse++);
    m_responses[data] = HeldResponse{component, WEBKIT_POLICY_DECISION(g_object_ref(decision))};
    return data;
}

bool Main::AnswerResponse(void* data, bool download) {
    auto it = m_responses.find(data);
    if (it == m_responses.end()) return false;
    HeldResponse held = it->second;
    m_responses.erase(it);
    if (download) {
        webkit_policy_decision_download(held.decision);
    } else {
        webkit_policy_decision_ignore(held.decision);
        WebKitURIResponse* response = webkit_response_policy_decision_get_response(
            WEBKIT_RESPONSE_POLICY_DECISION(held.decision));
        const char* uri = webkit_uri_response_get_uri(response);
        const char* type = webkit_uri_response_get_mime_type(response);
        if (WbcBrowserComponentPeer* peer = held.component->peer())
            peer->unsupportedMimeType(uri ? uri : "", uint32_t(uri ? strlen(uri) : 0),
                                      type ? type : "", uint32_t(type ? strlen(type) : 0));
    }
    g_object_unref(held.decision);
    return true;
}

int32_t Main::requestShutdown() {
    m_shutdown = true;
    return 0;
}

int32_t Main::processMessages() {
    if (m_shutdown) return 1;
    std::vector<Component*> retired;
    retired.swap(m_retired);
    for (Component* component : retired) delete component;
    // Calls posted during this pass wait for the next one, so a pass is bounded.
    std::deque<std::function<void()>> tasks;
    tasks.swap(m_tasks);
    for (auto& task : tasks) {
        task();
        if (m_shutdown) return 0;
    }
    // The engine's own events, a bounded slice of them: a busy page never stalls the frame.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(8);
    for (int i = 0; i < 256 && std::chrono::steady_clock::now() < deadline; ++i) {
        if (!g_main_context_iteration(nullptr, FALSE)) break;
    }
    return 0;
}

}  // namespace kivwpe

int32_t kivWbcBuiltinStart(WbcMainPeer* peer, WbcMain** main, WbcWindowManager** windowManager) {
    if (!kivwpe::EngineAvailable()) {
        std::fprintf(stderr, "kivWbcStart: the browser engine cannot start here\n");
        return KIV_WBC_ERROR_UNAVAILABLE;
    }
    *main = new kivwpe::Main(peer);
    *windowManager = new kivwpe::WindowManager();
    return 0;
}
