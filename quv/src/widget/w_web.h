// The web view: a scroll view that shows one window of the browser engine. It wakes a web
// core, receives a browser component and a window, hands the engine textures (web planes drawn
// as its draw parts), turns the page size into its view box, pushes its scroll position to the
// engine's viewport, forwards touches as mouse events and keeps its companion widgets (title
// and URL fields, history and reload buttons, a progress bar) up to date.
#pragma once

#include <kiv/wbc.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "common/string_util.h"
#include "math/rect.h"
#include "misc/url/url.h"
#include "webcore/webcoremanager.h"
#include "widget/w_scroll_view_base.h"
#include "widget/w_web_listeners.h"

namespace quv {
class WebPlane;
}

namespace quv::ui {

class TextBox;

class WebView : public ScrollViewBase, public WbcBrowserComponentPeer, public WbcWindowPeer {
public:
    enum REGISTER_ID : int32_t {
        REGISTER_TITLE_FILED = 0,
        REGISTER_URL_FILED = 1,
        REGISTER_BACK_BTN = 2,
        REGISTER_FORWARD_BTN = 3,
        REGISTER_RELOAD_BTN = 4,
        REGISTER_ACTION_BTN = 5,
        REGISTER_PROGRESSBAR = 6,
        REGISTER_ID_END = 7,
    };
    enum WEB_ERR : int32_t {
        WEBVIEW_ERROR_UNSUPPORTED_MIMETYPE = 16,
        WEBVIEW_ERROR_UNSUPPORTED_SCHEME = 17,
    };
    enum DIALOG_CB : int32_t {
        DIALOG_CB_OK = 0,
        DIALOG_CB_CANCEL = 1,
        DIALOG_CB_YES = 2,
        DIALOG_CB_NO = 3,
        DIALOG_CB_VALUE_END = 4,
    };
    struct RegisterWidgetData {
        int32_t id;
        Widget* widget;
        bool auto_delete;
    };
    using web_plane_t = std::vector<WebPlane*>;
    using register_widget_t = std::vector<RegisterWidgetData>;

    WebView(Widget* parent, CreateParam* param);
    ~WebView() override;

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || ScrollViewBase::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }
    void DestroyWidget() override;
    void UpdateSize() override;
    void Update() override;
    void OnDraw(graph::DrawInfo& info) override;
    int32_t HandleTouchEvent(Event* e) override;
    void OnPartsLayoutUpdated(bool dirty) override { ScrollViewBase::OnPartsLayoutUpdated(dirty); }

    // Life cycle.
    void Wakeup();
    int32_t ReplyBrowserComponent(WbcBrowserComponent* component);
    void SetWebViewDelegate(const WebViewDelegate* delegate) {
        m_delegate = const_cast<WebViewDelegate*>(delegate);
    }
    void Sleep();

    // Navigation.
    int32_t LoadUrl(Url url);
    int32_t GoBack();
    int32_t GoForward();
    bool CanGoBack() const { return m_isback; }
    bool CanGoForward() const { return m_isforward; }
    int32_t Reload();
    int32_t StopLoading();
    int32_t DeleteAllHistory();
    int32_t ChangeCharSize(charSize size);
    int32_t ChangeCharEncoding(charEncoding encoding);
    int32_t EnableJavaScript(bool enable);
    int32_t SetJavaScriptExternalObjectHandler(WbcJSPrivilegeExtObjectHandler* handler);
    int32_t Zoom(float) { return 0; }
    int32_t ZoomIn() { return 0; }
    int32_t ZoomOut() { return 0; }
    common::StringUtil GetTitle() const { return m_webtitle; }
    Url GetUrl() const { return m_weburl; }
    int32_t RegisterAttribute(const char* url);

    // Window peer.
    int32_t initializeWindow(WbcWindow* window) override;
    int32_t destroyWindow() override;
    int32_t createTexture(int width, int height, WbcTexturePeer** out) override;
    int32_t notifyContentSize(int width, int height) override;

    int32_t addDrawObj(graph::DrawObj* obj);

    // Viewport.
    int32_t setViewPort(math::rect area);
    int32_t Scroll();
    int32_t moveTexture(math::v2 pos);
    math::v2 ConvertCoordinateQuvToCss(math::v2 point);

    // Companion widgets.
    int32_t RegisterWidget(Widget* widget, int32_t id, bool autoDelete);
    void UnRegisterWidget(int32_t id);
    Widget* GetRegisterWidget(int32_t id) const;
    static void SetUrlFiledAttribute(TextBox* field);
    static void RegisterUrlFiledEnter(int32_t id, Handler* handler, Event* e, void* userData);
    static void RegisterBackButtonEvent(int32_t id, Handler* handler, Event* e, void* userData);
    static void RegisterForwardButtonEvent(int32_t id, Handler* handler, Event* e, void* userData);
    static void RegisterReloadButtonEvent(int32_t id, Handler* handler, Event* e, void* userData);
    static void RegisterActionButtonEvent(int32_t id, Handler* handler, Event* e, void* userData);

    // Text input into the focused page field.
    virtual int32_t ReplaceString(const wstring& text);
    virtual int32_t ReplacePreeditString(uint32_t index, const wstring& text);
    virtual int32_t DeleteString();
    // Commits the field's text without its last character.
    int32_t DeleteLastCharacter();
    void EndEdit();
    uint32_t GetCaret() const;
    void SliceString(wstring& head, wstring& tail, uint32_t index) const;
    void SetHtmlCaret(int32_t) {}
    void MoveCaretLeft() {}
    void MoveCaretRight() {}
    int32_t GetEditState() const { return m_web_editing; }
    const common::StringUtil& GetEditString() const { return m_web_edit_str; }

    // Component peer.
    void loadStarted() override;
    void loadFinished() override;
    void unsupportedMimeType(const char* url, uint32_t urlLength, const char* mimeType,
                             uint32_t mimeLength) override;
    void unsupportedScheme(const char* url, uint32_t length) override;
    void currentUrlChanged(const char* url, uint32_t length) override;
    void currentTitleChanged(const char* title, uint32_t length) override;
    void historyStackStatusChanged(bool canBack, bool canForward) override;
    void focusedAnchorChanged(const char*, uint32_t, const char*, uint32_t) override {}
    void securityStatusChanged(securityStatus status) override;
    void requestWindowAlert(char* message, uint32_t length, void* context) override;
    void requestWindowConfirm(char* message, uint32_t length, void* context) override;
    void requestWindowPrompt(char* message, uint32_t length, char* defaultText,
                             uint32_t defaultLength, void* context) override;
    void requestWindowClose(int32_t, void*) override {}
    void initializeIME(char* text, uint32_t length, int32_t type, uint32_t mode, int32_t x,
                       int32_t y, int32_t width, int32_t height, void* context) override;
    void shutdownIME(void* context) override;
    void pendingDownloadCountChanged(int32_t count) override;
    void replyServerCertificateInformationCount(uint32_t, void*) override {}
    void replyServerCertificateInformation(char*, uint32_t, char*, uint32_t, double, double, char*,
                                           uint32_t, char*, uint32_t, void*) override {}
    void requestConfirmJavaScript(int32_t, void*) override {}
    void requestBadCertificate(certErrCode code, void* context) override;
    void requestNavigationWarning(navigationWarningEventType type, void* context) override;
    void requestBasicAuthentication(const char* site, uint32_t siteLength, const char* message,
                                    uint32_t messageLength, const char* user, uint32_t userLength,
                                    const char* password, uint32_t passwordLength, bool saved,
                                    void* context) override;
    void requestNetworkErrorOnBody(void* context) override;
    void replyThumbnailImage(uint32_t, uint32_t, pixelFormat, void*, uint32_t, void*) override {}
    void requestFileChooser(const char* filter, uint32_t length, void* context) override;
    void onDownloadStart(const char* url, uint32_t urlLength, const char* contentType,
                         uint32_t contentTypeLength, void* context) override;
    void onDownloadProgress(void*, uint32_t, void*) override {}
    void onDownloadCompleted(int32_t, void*) override {}

    // Dialogs.
    int32_t DialogOKOpenWrapper(common::StringUtil message, void* callback);
    int32_t DialogOKCanselOpenWrapper(common::StringUtil message, void* callback);
    int32_t DialogIMEOpenWrapper(common::StringUtil message, void* callback);
    bool DialogResultWrapper(int32_t dialogId, int32_t result, void* userData);
    static void replyWindowAlert(int32_t dialogId, int32_t result, void* userData);
    static void replyWindowConfirm(int32_t dialogId, int32_t result, void* userData);
    static void replyWindowPrompt(int32_t dialogId, int32_t result, void* userData);
    static void replyWindowClose(int32_t dialogId, int32_t result, void* userData);
    static void replyConfirmJavaScript(int32_t dialogId, int32_t result, void* userData);
    static void replyNavigationWarning(int32_t dialogId, int32_t result, void* userData);
    void reportError(int32_t code, common::StringUtil message);

    WbcBrowserComponent* GetBrowserComponent() const { return m_browser_component; }
    WbcWindow* GetWindow() const { return m_window; }
    WebCore* GetWebCore() const { return m_webCore; }
    WebCoreManager* GetWebCoreManager() const { return m_coreManager.get(); }
    const web_plane_t& GetWebPlanes() const { return m_web_plane; }
    bool IsBusy() const { return m_busy; }

protected:
    static const char* const m_widget_type;

    // A page dialog opened with `open` for `context`; its answer is sent with that context.
    void OpenPageDialog(int32_t (WebView::*open)(common::StringUtil, void*), const char* message,
                        uint32_t length, MessageDialogListener::DialogCallback callback,
                        void* context);
    // The context a dialog was opened for, which it answers with once.
    void* TakeDialogContext(int32_t dialogId);
    void RegisterButton(Widget* widget, HandlerCB func);
    // Clears the field and commits `text` (UTF-16) as its whole content.
    int32_t CommitField(const wstring& text);

    // Hears when the web core ends, so the view never keeps a core that is gone.
    struct CoreWatch : WebCoreDelegate {
        explicit CoreWatch(WebView* v) : view(v) {}
        void OnWebCoreDestroyed(WebCore* core) override {
            if (view->m_webCore == core) view->m_webCore = nullptr;
        }
        WebView* view;
    };

    bool m_busy = false;
    Url m_weburl;
    common::StringUtil m_webtitle;
    bool m_isback = false;
    bool m_isforward = false;
    WebViewDelegate* m_delegate = nullptr;
    WebViewEditListener* m_webEditListener = nullptr;
    MessageDialogListener* m_messageDialogListener = nullptr;
    IWebViewListener* m_webviewListener = nullptr;
    WbcBrowserComponent* m_browser_component = nullptr;
    WbcWindow* m_window = nullptr;
    bool m_isarl = false;
    int32_t m_web_editing = 0;
    void* m_ime_context = nullptr;
    void* m_html_context = nullptr;
    common::StringUtil m_web_edit_str;
    bool m_viewport_flag = false;
    web_plane_t m_web_plane;
    math::v2 m_touch_moving{0, 0};
    register_widget_t m_register_widget;
    WebCore* m_webCore = nullptr;
    // The one manager of this view's cores, made at the first wake-up.
    CoreWatch m_coreWatch{this};
    std::unique_ptr<WebCoreManager> m_coreManager;
    // The engine's context of each open page dialog, by dialog id.
    std::map<int32_t, void*> m_dialog_contexts;
    // The default text of each open prompt, by its context: the prompt's answer.
    std::map<void*, quv::string> m_prompt_defaults;
};

// The map view's browser window: the same widget under a class of its own.
class WebViewCore : public WebView {
public:
    using WebView::WebView;
    ~WebViewCore() override = default;
};

}  // namespace quv::ui
