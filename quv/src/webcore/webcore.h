// One connection to the browser engine: walks the engine's start-up chain from library to
// browser manager, holds the first browser-component request of a web view until the manager
// is ready, and pumps the engine once a frame on the main thread.
#pragma once

#include <kiv/wbc.h>

#include <cstdint>

#include "common/intrusive_ptr.h"
#include "graphics/surface/surface.h"
#include "math/rect.h"

namespace quv {

namespace ui {
class WebView;
}
class WebCore;

// Results of the web core host and the web view.
inline constexpr int32_t kWebErrorMissing = int32_t(0x80AF0001);
inline constexpr int32_t kWebErrorNoMemory = int32_t(0x80AF0022);

// Told when a core it created goes away, whoever ends it.
class WebCoreDelegate {
public:
    virtual ~WebCoreDelegate() = default;
    virtual void OnWebCoreDestroyed(WebCore*) {}
};

// A browser-component request waiting for the manager.
struct WebViewStatus {
    ui::WebView* m_webView;
    int32_t m_width;
    int32_t m_height;
};

class WebCore : public WbcMainPeer,
                public WbcBrowserLibraryPeer,
                public WbcBrowserManagerPeer,
                public WbcWindowManagerPeer {
public:
    explicit WebCore(WebCoreDelegate* delegate);
    // Drops a queued request and the engine's objects, then leaves the per-frame list and
    // tells the delegate.
    ~WebCore() override;
    WebCore(const WebCore&) = delete;
    WebCore& operator=(const WebCore&) = delete;

    static void MainLoopDo(void* arg);
    int32_t PumpMessageQueue();
    int32_t RequestBrowserComponent(ui::WebView* view, uint32_t width, uint32_t height);
    // Drops the queued request of `view`, if it is the one queued.
    void CancelRequest(ui::WebView* view);
    int32_t SetBrowserConfiguration();
    int32_t GetTexture(graph::SurfacePtr& out, math::rect& area);
    int32_t requestRootCertificateInformation(void* data);
    int32_t addRef();
    int32_t release();
    // The engine's objects made when the engine started (either may be null).
    void AttachEngine(WbcMain* main, WbcWindowManager* window_manager);

    int32_t replyBrowserLibrary(WbcBrowserLibrary* library) override;
    int32_t onReadyForShutdown() override;
    int32_t replyBrowserManager(WbcBrowserManager* manager) override;
    int32_t onInitializedBrowserManager() override;
    int32_t onReadyForShutdownBrowserManager() override;
    int32_t replyBrowserComponent(WbcBrowserComponent* component, void* userData) override;
    int32_t replyRootCertificateInformationCount(uint32_t count, void* data) override;
    int32_t replyRootCertificateInformation(const char* name, uint32_t nameLength,
                                            void* data) override;
    int32_t requestPermitMimeTypeToDownload(char* text, uint32_t textLength, char* mimeType,
                                            uint32_t mimeLength, void* data) override;
    int32_t createWindow(int x, int y, int width, int height, void* userData,
                         WbcWindowPeer** out) override;

    bool IsBrowserManagerInitialized() const { return m_init_browser_manager; }
    bool HasEngine() const { return m_apt_main != nullptr; }
    bool HasQueuedRequest() const { return m_deffered_request != nullptr; }
    int32_t GetViewCount() const { return m_webview_cnt; }

private:
    // Deletes the engine's main object and window manager.
    void DropEngine();

    WebCoreDelegate* m_delegate;
    graph::SurfacePtr m_surf;
    math::rect m_rect;
    WbcMain* m_apt_main = nullptr;
    WbcBrowserLibrary* m_browser_library = nullptr;
    WbcBrowserManager* m_browser_manager = nullptr;
    WbcWindowManager* m_window_manager = nullptr;
    bool m_init_browser_manager = false;
    WebViewStatus* m_deffered_request = nullptr;
    int32_t m_webview_cnt = 0;
};

}  // namespace quv
