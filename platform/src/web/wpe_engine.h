// The browser engine over the system's WebKit: its objects behind kiv/wbc.h. Everything runs on
// the thread that pumps the engine; the WebKit main context is iterated only from
// WbcMain::processMessages, so every callback to the host arrives inside that pass.
#pragma once

#include <kiv/wbc.h>
#include <wpe/webkit.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct wpe_view_backend_exportable_fdo;
struct wpe_fdo_shm_exported_buffer;
struct wpe_view_backend;

namespace kivwpe {

class Main;
class Component;

// Engine results other than 0.
constexpr int32_t kErrorInvalid = KIV_WBC_ERROR_INVALID;
constexpr int32_t kErrorRefused = KIV_WBC_ERROR_REFUSED;
constexpr int32_t kErrorUnsupported = KIV_WBC_ERROR_UNSUPPORTED;

// The window of a component: the viewport the host asks for.
class Window : public WbcWindow {
public:
    explicit Window(Component* owner) : m_owner(owner) {}
    int32_t setViewPort(int x, int y, int width, int height) override;
    void Detach() { m_owner = nullptr; }

private:
    Component* m_owner;
};

// One web view of the window's size, with its page script and frames.
class Component : public WbcBrowserComponent {
public:
    Component(Main* main, WebKitWebContext* context, int width, int height);
    ~Component() override;

    // Asks the host for this component's window and attaches it (before the component is
    // handed to the host).
    void AttachWindow(WbcWindowPeer* peer);
    // The engine ends: the page goes, the object stays for the host's release.
    void Detach();

    int32_t initialize(WbcBrowserComponentPeer* peer) override;
    int32_t release() override;
    int32_t loadUrl(const char* url, uint32_t length) override;
    int32_t goBack() override;
    int32_t goForward() override;
    int32_t reload() override;
    int32_t stopLoading() override;
    int32_t setCharSize(charSize size) override;
    int32_t setCharEncoding(charEncoding encoding) override;
    int32_t enableJavaScript(bool enable) override;
    int32_t setWindowSize(int width, int height) override;
    int32_t deleteAllHistory() override;
    int32_t sendTouchEvent(int type, int x, int y, int button, int, int, int) override;
    int32_t insertText(const char* text, uint32_t length, int, int, void* imeContext) override;
    int32_t commitText(void* imeContext) override;
    int32_t clearText(void* imeContext) override;
    int32_t answerAlert(void* context) override;
    int32_t answerConfirm(bool ok, void* context) override;
    int32_t answerPrompt(bool ok, const char* text, uint32_t length, void* context) override;
    int32_t answerWindowClose(bool ok, void* context) override;
    int32_t answerConfirmJavaScript(bool ok, void* context) override;
    int32_t answerBadCertificate(bool accept, void* context) override;
    int32_t answerNavigationWarning(bool proceed, void* context) override;
    int32_t answerBasicAuthentication(int answer, const char* user, uint32_t userLength,
                                      const char* password, uint32_t passwordLength, bool saved,
                                      void* context) override;
    int32_t answerNetworkErrorOnBody(int answer, void* context) override;
    int32_t setJavaScriptExternalObjectHandler(WbcJSPrivilegeExtObjectHandler* h) override;
    int32_t answerFileChooser(const char* path, uint32_t pathLength, const char* name,
                              uint32_t nameLength, void* context) override;
    int32_t answerDownloadStart(bool accept, void* context) override;

    int32_t SetViewPort(int x, int y);
    WebKitWebView* view() const { return m_view; }
    WbcBrowserComponentPeer* peer() const { return m_released ? nullptr : m_peer; }
    Main* main() const { return m_main; }

    // Page reports (wpe_page_events.cpp).
    void OnPageMessage(JSCValue* message);
    // A frame of the page, handed to the texture at the page's scroll position.
    void OnFrame(wpe_fdo_shm_exported_buffer* buffer);

    // A request the host answers later, by the context it was given.
    struct Pending {
        enum Kind {
            kDialog,
            kAuthentication,
            kCertificate,
            kDownload,
            kFileChooser,
            kNavigation,    // a navigation decision held until the warning is answered
            kMixedContent,  // the view whose page loaded insecure content
        };
        Pending(Kind k, void* o, std::string u) : kind(k), object(o), uri(std::move(u)) {}
        ~Pending();  // an unanswered request is refused
        Pending(const Pending&) = delete;
        Pending& operator=(const Pending&) = delete;
        Kind kind;
        void* object;  // the WebKit request (a reference of its own), held until answered
        bool answered = false;
        std::string uri;  // the refused address of a certificate question
    };
    // Holds `object` (taking a reference) and returns the context that answers it.
    void* Hold(Pending::Kind kind, void* object, std::string uri = std::string());
    std::unique_ptr<Pending> Take(void* context, Pending::Kind kind);

    // The page field being edited, or 0.
    uint32_t m_imeField = 0;

    // Extension objects (wpe_page_objects.cpp): the handler's objects, defined for the pages it
    // accepts, and what those pages report through them.
    void RefreshPageObjects(const std::string& uri);
    void OnObjectMessage(JSCValue* message);

private:
    // A view of the component's size, with the engine's page script, sending its frames here;
    // `settings` (when given) are those of a view it replaces.
    WebKitWebView* NewView(WebKitWebContext* context, WebKitSettings* settings);
    // Lets the view go with everything tied to it (pending requests, the objects' script).
    void DropView();
    void ConnectSignals();
    void RunScript(const std::string& source, bool inPageWorld);
    int32_t FieldCall(void* imeContext, const std::string& call);
    void EnsureTexture();
    wpe_view_backend* Backend() const;

    struct PageObject {
        std::string name;
        std::vector<std::string> properties, methods;
    };
    // The address the host knows the current page by, and whether it came over a verified
    // connection.
    std::string HostUrl(bool* secure) const;

    Main* m_main;
    WebKitWebView* m_view = nullptr;
    WbcJSPrivilegeExtObjectHandler* m_objectHandler = nullptr;
    std::vector<PageObject> m_objects;
    WebKitUserScript* m_objectScript = nullptr;
    std::string m_objectSource;
    Component** m_frameOwner = nullptr;  // the frame sink's pointer back to this component
    WbcBrowserComponentPeer* m_peer = nullptr;
    WbcWindowPeer* m_windowPeer = nullptr;
    WbcTexturePeer* m_texture = nullptr;
    Window m_window{this};
    int m_width, m_height;
    int m_scrollX = 0, m_scrollY = 0;
    int m_contentWidth = -1, m_contentHeight = -1;
    bool m_released = false;
    bool m_pressed = false;
    std::vector<uint8_t> m_packed;
    std::map<void*, std::unique_ptr<Pending>> m_pending;
};

class Library : public WbcBrowserLibrary {
public:
    explicit Library(Main* main) : m_main(main) {}
    int32_t initialize(WbcBrowserLibraryPeer* peer) override;
    int32_t release() override { return 0; }
    int32_t setLibraryOption1(int) override { return 0; }
    int32_t setLibraryOption2(int) override { return 0; }
    int32_t setLibraryText(const char*, uint32_t) override { return 0; }
    int32_t requestBrowserManager() override;

private:
    Main* m_main;
    WbcBrowserLibraryPeer* m_peer = nullptr;
};

class Manager : public WbcBrowserManager {
public:
    explicit Manager(Main* main) : m_main(main) {}
    int32_t initialize(WbcBrowserManagerPeer* peer) override;
    int32_t release() override;
    int32_t requestBrowserComponent(int x, int y, int width, int height, int, int,
                                    void* userData) override;
    int32_t requestRootCertificateInformation(void* data, void* userData) override;
    int32_t permitMimeTypeToDownload(int answer, void* data, const char* mimeType) override;

    WbcBrowserManagerPeer* peer() const { return m_peer; }

private:
    Main* m_main;
    WbcBrowserManagerPeer* m_peer = nullptr;
};

class WindowManager : public WbcWindowManager {
public:
    int32_t processMessages() override { return 0; }
    int32_t requestShutdown() override { return 0; }
};

// The engine connection: one ephemeral web context, its components and the pending calls to
// the host.
class Main : public WbcMain {
public:
    explicit Main(WbcMainPeer* peer);
    ~Main() override;

    int32_t requestShutdown() override;
    int32_t processMessages() override;

    // Runs `task` at the start of the next message pass.
    void Post(std::function<void()> task) { m_tasks.push_back(std::move(task)); }
    WebKitWebContext* Context();
    // A released component: out of the list now, deleted at the start of the next pass.
    void Retire(Component* component);
    // A response the page cannot show, waiting for the host's download answer.
    void* HoldResponse(Component* component, WebKitPolicyDecision* decision);
    bool AnswerResponse(void* data, bool download);

    WbcMainPeer* peer() const { return m_peer; }
    WbcWindowManagerPeer* windowManagerPeer() const;
    Library& library() { return m_library; }
    Manager& manager() { return m_manager; }
    std::vector<Component*>& components() { return m_components; }

private:
    struct HeldResponse {
        Component* component;
        WebKitPolicyDecision* decision;
    };

    WbcMainPeer* m_peer;
    Library m_library{this};
    Manager m_manager{this};
    WebKitWebContext* m_context = nullptr;
    std::vector<Component*> m_components;
    std::vector<Component*> m_retired;
    std::deque<std::function<void()>> m_tasks;
    std::map<void*, HeldResponse> m_responses;
    uintptr_t m_nextResponse = 1;
    bool m_shutdown = false;
};

// The web context's own signals (downloads), reported to the component whose page started them.
void ConnectContextSignals(Main* main, WebKitWebContext* context);

// The web root's pages under the root's scheme, served from inside the root only
// (wpe_root_scheme.cpp).
void RegisterRootScheme(WebKitWebContext* context);

// True once the WebKit backend is loaded in shared-memory mode (tried once a process).
bool EngineAvailable();

}  // namespace kivwpe
