// The web view's life cycle, navigation, window peer, viewport, touches, size and drawing,
// and its companion widgets.
#include "widget/w_web.h"

#include <new>

#include "common/utf_conversion.h"
#include "webcore/web_policy.h"
#include "webcore/webplane.h"
#include "widget/core/event_listener.h"
#include "widget/w_button_base.h"
#include "widget/w_text_box.h"
#include "widget/w_web_window.h"
#include "widget/wutil.h"

namespace quv::ui {

using math::v2;
using math::v4;

// Carries a view from a web core to a page on screen. Wakeup asks a core for a browser component,
// ReplyBrowserComponent takes it and loads the address kept in m_weburl, and initializeWindow
// stores the window that setViewPort needs. Without a component most navigation calls return an
// error, while LoadUrl and Reload wake the view. A press arms m_viewport_flag and records the
// scroll position, moves slide the planes relative to it, and the release pushes the final
// position to the engine. Companion widgets come back through static handlers that receive the
// view as userData.
const char* const WebView::m_widget_type = "webview";

namespace {

v2 XY(const v4& v) {
    return v2(v.extract_x(), v.extract_y());
}

}  // namespace

WebView::WebView(Widget* parent, CreateParam* param)
    : ScrollViewBase(parent, param),
      m_webEditListener(wutil::GetWebEditListener()),
      m_messageDialogListener(wutil::GetMessageDialogListener()),
      m_webviewListener(wutil::GetWebViewListener()) {
    SetSnapPower(0.0f);
    // The engine is requested at construction, so a LoadUrl made soon after may only store its
    // address until the component arrives.
    Wakeup();
}

WebView::~WebView() {
    // A keyboard still open for this view is closed, so its bridge keeps no dangling view.
    EndEdit();
    if (m_browser_component) m_browser_component->release();
    m_browser_component = nullptr;
    if (m_coreManager) {
        // The observer is removed first, so ending the manager's cores does not call back into a
        // view that is being destroyed. The pending request is cancelled while the manager still
        // exists.
        m_coreManager->SetObserver(nullptr);
        if (m_webCore) m_webCore->CancelRequest(this);
        m_coreManager.reset();
    }
    m_webCore = nullptr;
}

void WebView::DestroyWidget() {
    // REGISTER_ID_END stands for all companions; those registered with autoDelete are destroyed
    // here, before the base class tears down the view.
    UnRegisterWidget(REGISTER_ID_END);
    ScrollViewBase::DestroyWidget();
}

// --- life cycle ---

void WebView::Wakeup() {
    // One request at a time: m_busy stays set until ReplyBrowserComponent runs, so repeated
    // touches or loads do not create further cores.
    if (m_busy) return;
    if (!m_coreManager) {
        m_coreManager.reset(new (std::nothrow) WebCoreManager());
        if (!m_coreManager) return;
        m_coreManager->SetObserver(&m_coreWatch);
    }
    // Set before the request, because a reply that comes inside RequestBrowserComponent clears it;
    // setting it afterwards would leave the view busy for good.
    m_busy = true;
    const int32_t id = m_coreManager->CreateWebCore(0);
    WebCore* core = id > 0 ? m_coreManager->GetWebCoreInstance(uint32_t(id)) : nullptr;
    if (m_webviewListener)
        m_webviewListener->OnWebCoreCreated(core);
    else
        m_webCore = core;
    if (core)
        core->RequestBrowserComponent(this, 0, 0);
    else
        m_busy = false;  // nothing to wait for: a later wake-up tries again
}

// Receives the answer to Wakeup's request. A null component gives kWebErrorMissing, otherwise the
// result is that of initialize; the delegate is told in both cases.
int32_t WebView::ReplyBrowserComponent(WbcBrowserComponent* component) {
    int32_t result = kWebErrorMissing;
    if (component) {
        m_browser_component = component;
        result = component->initialize(this);
        if (result == 0) component->setWindowSize(int(m_size.extract_x()), int(m_size.extract_y()));
    }
    // Cleared before LoadUrl, which may call Wakeup and would be turned away by a flag still set.
    m_busy = false;
    LoadUrl(Url(m_weburl));
    if (m_delegate) m_delegate->OnInitializedBrowser(this);
    return result;
}

// Drops only the component. The core manager and m_weburl stay, so a later LoadUrl, Reload or
// touch can wake the view again.
void WebView::Sleep() {
    if (m_browser_component) m_browser_component->release();
    m_browser_component = nullptr;
}

// --- navigation ---

int32_t WebView::LoadUrl(Url url) {
    const quv::string text = url.GetUrlString();
    if (text.empty()) return kWebErrorMissing;
    if (m_browser_component)
        return m_browser_component->loadUrl(text.c_str(), uint32_t(text.size()));
    // The address waits here for ReplyBrowserComponent. While a request is pending a newer address
    // replaces the older one, so of two calls only the second is loaded. The error returned below
    // therefore also covers an address that is merely waiting.
    m_weburl = url;
    Wakeup();
    return kWebErrorMissing;
}

int32_t WebView::GoBack() {
    // -1 means there is no history to go back to; kWebErrorMissing means there is no component.
    if (!m_isback) return -1;
    return m_browser_component ? m_browser_component->goBack() : kWebErrorMissing;
}

int32_t WebView::GoForward() {
    if (!m_isforward) return -1;
    return m_browser_component ? m_browser_component->goForward() : kWebErrorMissing;
}

int32_t WebView::Reload() {
    if (m_browser_component) return m_browser_component->reload();
    // Nothing to reload yet: the reply to this wake-up loads m_weburl, and 0 is returned without
    // waiting for it.
    Wakeup();
    return 0;
}

int32_t WebView::StopLoading() {
    return m_browser_component ? m_browser_component->stopLoading() : kWebErrorMissing;
}

int32_t WebView::DeleteAllHistory() {
    return m_browser_component ? m_browser_component->deleteAllHistory() : kWebErrorMissing;
}

int32_t WebView::ChangeCharSize(charSize size) {
    // Only the listed sizes reach the engine; a value cast from some other integer falls through
    // to the error.
    switch (size) {
        case charSize_Smallest:
        case charSize_Small:
        case charSize_Medium:
        case charSize_Larger:
        case charSize_Largest:
            return m_browser_component ? m_browser_component->setCharSize(size) : kWebErrorMissing;
    }
    return kWebErrorMissing;
}

int32_t WebView::ChangeCharEncoding(charEncoding encoding) {
    // Relies on these two enumerators being the ends of the accepted range; one added outside them
    // would be refused.
    if (encoding < charEncoding_ISO88595 || encoding > charEncoding_ASCII) return kWebErrorMissing;
    return m_browser_component ? m_browser_component->setCharEncoding(encoding) : kWebErrorMissing;
}

int32_t WebView::EnableJavaScript(bool enable) {
    return m_browser_component ? m_browser_component->enableJavaScript(enable) : kWebErrorMissing;
}

int32_t WebView::SetJavaScriptExternalObjectHandler(WbcJSPrivilegeExtObjectHandler* handler) {
    return m_browser_component ? m_browser_component->setJavaScriptExternalObjectHandler(handler)
                               : kWebErrorMissing;
}

int32_t WebView::RegisterAttribute(const char* url) {
    return LoadUrl(Url(quv::string(url ? url : "")));
}

// --- window peer and drawing parts ---

int32_t WebView::initializeWindow(WbcWindow* window) {
    m_window = window;
    return 0;
}

int32_t WebView::destroyWindow() {
    m_window = nullptr;
    return 0;
}

int32_t WebView::createTexture(int width, int height, WbcTexturePeer** out) {
    // Passes the same plane list that setViewPort and moveTexture walk, so a plane has to be in it
    // to follow the scroll position.
    return webwindow::CreateTexture(*this, m_web_plane, width, height, out);
}

int32_t WebView::addDrawObj(graph::DrawObj* obj) {
    return webwindow::AddDrawObj(*this, obj);
}

int32_t WebView::notifyContentSize(int width, int height) {
    webwindow::FitPage(*this, width, height);
    return 0;
}

// --- viewport ---

v2 WebView::ConvertCoordinateQuvToCss(v2 p) {
    return webwindow::ToPagePixels(*this, p);
}

int32_t WebView::Scroll() {
    // The flag is armed by a press and used up here, so one press leads to at most one viewport
    // push from this method.
    if (!m_viewport_flag) return 0;
    m_viewport_flag = false;
    const v2 f = GetViewFocusTarget();
    const v2& vb = GetViewSize();
    const v4 s = m_view ? m_view->GetSize(GET_CURRENT) : m_size;
    // Half the view box is added to the focus target, which moves an origin at the page's centre
    // to its corner.
    const math::rect area(
        v2(f.extract_x() + vb.extract_x() / 2, f.extract_y() + vb.extract_y() / 2),
        v2(s.extract_x(), s.extract_y()));
    return setViewPort(area);
}

int32_t WebView::setViewPort(math::rect area) {
    const v2& vb = GetViewSize();
    int x = int(area.left());
    // Turns an upward y into a distance down from the page's top: with a view box 3000 high and
    // area.top() at 2800, y is 200.
    int y = int(vb.extract_y() - area.top());
    const int width = int(area.width());
    const int height = int(area.height());
    // The low clamp first: a page smaller than the view ends below 0.
    if (x < 0) x = 0;
    // For a page 400 wide in a view 960 wide, hi is -560, so x goes from 0 to -560. With a page
    // 1500 wide, hi is 540 and an x of 600 becomes 540.
    if (const int hi = int(vb.extract_x() - m_size.extract_x()); x > hi) x = hi;
    if (y < 0) y = 0;
    if (const int hi = int(vb.extract_y() - m_size.extract_y()); y > hi) y = hi;
    if (!m_window) return -1;
    const int32_t r = m_window->setViewPort(x, y, width, height);
    // The planes store the clamped position only once the engine has accepted it, so a refused
    // viewport leaves their saved position as it was.
    if (r == 0)
        for (WebPlane* plane : m_web_plane) plane->saveDocPort(v2(float(x), float(y)));
    return r;
}

int32_t WebView::moveTexture(v2 pos) {
    const v2& vb = GetViewSize();
    const float w = m_size.extract_x(), h = m_size.extract_y();
    const math::rect range(v2(0, 0), v2(vb.extract_x() - w, vb.extract_y() - h));
    // A position outside the scroll range is replaced by the starting one, which makes both
    // offsets 0.
    if (!range.is_point_in_rect(pos)) pos = m_touch_moving;
    const v4 s = m_view ? m_view->GetSize(GET_CURRENT) : m_size;
    // Scales from view units to the current size of m_view: with w = 960 and a current width of
    // 480, a move from 100 to 60 gives 40 * 0.5 = 20. A zero width uses a factor of 1 instead of
    // dividing.
    const float dx =
        (m_touch_moving.extract_x() - pos.extract_x()) * (w != 0 ? s.extract_x() / w : 1);
    const float dy =
        (m_touch_moving.extract_y() - pos.extract_y()) * (h != 0 ? s.extract_y() / h : 1);
    // The y offset is negated because planes count y the other way from the view.
    for (WebPlane* plane : m_web_plane) plane->moveTexture(int(dx), -int(dy));
    return 0;
}

// --- touches ---

int32_t WebView::HandleTouchEvent(Event* e) {
    // Without a component the touch only wakes the view; neither the page nor the scroll base sees
    // it.
    if (!m_browser_component) {
        Wakeup();
        return 0;
    }
    const v2 p = XY(GetHitInfoForMe().m_pos_local);
    switch (e->type & 0xFFFF) {
        case EV_TOUCH_PRESS: {
            m_viewport_flag = true;
            // The reference for moveTexture. Moves do not update it, so each offset is measured
            // from the press and not from the previous move.
            m_touch_moving = XY(ViewPos());
            const v2 c = ConvertCoordinateQuvToCss(p);
            // A nonzero result from the engine consumes the event. It still goes on to
            // ScrollViewBase below.
            if (m_browser_component->sendTouchEvent(eMouseEventType_ButtonDown, int(c.extract_x()),
                                                    int(c.extract_y()), eMouseButton_Left, 0, 0,
                                                    0) != 0)
                e->Consume();
            if (m_web_editing == 2 && m_webEditListener)
                m_webEditListener->SetImeCaret(int32_t(GetCaret()));
            break;
        }
        case EV_TOUCH_RELEASE: {
            // Runs before the button-up is sent, so the engine has been given the new viewport by
            // the time it handles the release.
            Scroll();
            m_touch_moving = XY(ViewPos());
            const v2 c = ConvertCoordinateQuvToCss(p);
            if (m_browser_component->sendTouchEvent(eMouseEventType_ButtonUp, int(c.extract_x()),
                                                    int(c.extract_y()), eMouseButton_Left, 0, 0,
                                                    0) != 0)
                e->Consume();
            break;
        }
        case EV_TOUCH_MOVE:
            // Moves are not sent to the page. The position is read before ScrollViewBase handles
            // this same event, so it does not yet include this move.
            moveTexture(XY(ViewPos()));
            if (m_web_editing == 2 && m_webEditListener)
                m_webEditListener->SetImeCaret(int32_t(GetCaret()));
            break;
        default:
            break;
    }
    ScrollViewBase::HandleTouchEvent(e);
    return 0;
}

// --- size, update and drawing ---

void WebView::UpdateSize() {
    webwindow::UpdateSize(*this, m_browser_component);
}

void WebView::Update() {
    if (m_web_editing == 2 && m_webEditListener) m_webEditListener->Update(this);
    ScrollViewBase::Update();
}

void WebView::OnDraw(graph::DrawInfo& info) {
    if (m_web_editing == 1 && m_webEditListener) {
        // State 1 is a request for input and 2 is input under way. The state changes before
        // BeginEdit, so a listener that calls GetEditState during the call sees 2.
        m_web_editing = 2;
        // A keyboard that does not open ends the input at once.
        if (m_webEditListener->BeginEdit(this) != 0) m_web_editing = 0;
    }
    // Calls Widget directly, so an OnDraw belonging to ScrollViewBase would not run.
    Widget::OnDraw(info);
}

// --- companion widgets ---

int32_t WebView::RegisterWidget(Widget* widget, int32_t id, bool autoDelete) {
    if (id < REGISTER_TITLE_FILED || id >= REGISTER_ID_END) return -1;
    if (!widget) return kWebErrorMissing;
    // The first widget under an id stays. A second one still gets 0, but it is not recorded, gets
    // no listener and is not destroyed with the view.
    if (GetRegisterWidget(id)) return 0;
    m_register_widget.push_back({id, widget, autoDelete});
    switch (id) {
        case REGISTER_URL_FILED:
            if (widget->IsInherit(TextBox::TypeName())) {
                SetUrlFiledAttribute(static_cast<TextBox*>(widget));
                widget->AddEventListener(TextBox::CB_TEXT_BOX_ENTER_PRESSED,
                                         new EventCBListener(&WebView::RegisterUrlFiledEnter, this),
                                         false);
            }
            break;
        case REGISTER_BACK_BTN:
            RegisterButton(widget, &WebView::RegisterBackButtonEvent);
            break;
        case REGISTER_FORWARD_BTN:
            RegisterButton(widget, &WebView::RegisterForwardButtonEvent);
            break;
        case REGISTER_RELOAD_BTN:
            RegisterButton(widget, &WebView::RegisterReloadButtonEvent);
            break;
        case REGISTER_ACTION_BTN:
            RegisterButton(widget, &WebView::RegisterActionButtonEvent);
            break;
        // The title field and the progress bar need no listener here; being recorded lets
        // GetRegisterWidget find them.
        default:
            break;
    }
    return 0;
}

void WebView::RegisterButton(Widget* widget, HandlerCB func) {
    // The view is passed along as userData, which the static handlers cast back to WebView.
    widget->AddEventListener(ButtonBase::CB_BTN_DECIDE, new EventCBListener(func, this), false);
}

void WebView::UnRegisterWidget(int32_t id) {
    if (id == REGISTER_ID_END) {
        register_widget_t records;
        // The list is emptied before any widget is destroyed, so a call back into the view during
        // DestroyWidget finds no records and cannot disturb the loop.
        records.swap(m_register_widget);
        for (const RegisterWidgetData& r : records)
            if (r.auto_delete && r.widget) r.widget->DestroyWidget();
        return;
    }
    for (auto it = m_register_widget.begin(); it != m_register_widget.end(); ++it) {
        if (it->id != id) continue;
        // Copied because erase invalidates the iterator. Returning after one match is enough,
        // since RegisterWidget keeps ids unique.
        const RegisterWidgetData r = *it;
        m_register_widget.erase(it);
        if (r.auto_delete && r.widget) r.widget->DestroyWidget();
        return;
    }
}

Widget* WebView::GetRegisterWidget(int32_t id) const {
    for (const RegisterWidgetData& r : m_register_widget)
        if (r.id == id) return r.widget;
    return nullptr;
}

void WebView::SetUrlFiledAttribute(TextBox* field) {
    if (!field) return;
    // The caret takes the colour of the field's text; this value remains if the style call leaves
    // it unchanged.
    v4 color(0, 0, 0, 1);
    field->GetStyleAttribute(graph::TextStyleAttribute_Color, 0, color);
    field->SetCaretColor(color);
}

void WebView::RegisterUrlFiledEnter(int32_t, Handler*, Event*, void* userData) {
    auto* view = static_cast<WebView*>(userData);
    // Looked up again by id, since the field may have been unregistered after the listener was
    // added.
    Widget* w = view->GetRegisterWidget(REGISTER_URL_FILED);
    if (!w || !w->IsInherit(TextBox::TypeName())) return;
    auto* field = static_cast<TextBox*>(w);
    // Editing ends before the text is read and before the page starts to load.
    field->EndEdit();
    wstring text;
    field->GetString(text);
    view->LoadUrl(Url(text));
}

void WebView::RegisterBackButtonEvent(int32_t, Handler*, Event*, void* userData) {
    auto* view = static_cast<WebView*>(userData);
    // Tests the same conditions as GoBack but drops the result: without history or a component the
    // press has no effect and does not wake the view.
    if (view->m_isback && view->m_browser_component) view->m_browser_component->goBack();
}

void WebView::RegisterForwardButtonEvent(int32_t, Handler*, Event*, void* userData) {
    auto* view = static_cast<WebView*>(userData);
    if (view->m_isforward && view->m_browser_component) view->m_browser_component->goForward();
}

void WebView::RegisterReloadButtonEvent(int32_t, Handler*, Event*, void* userData) {
    // Unlike the history buttons, this one wakes a view that has no component, through Reload.
    static_cast<WebView*>(userData)->Reload();
}

void WebView::RegisterActionButtonEvent(int32_t, Handler*, Event*, void* userData) {
    // The program names the address; without one the button does nothing.
    const quv::string& url = webpolicy::ActionButtonUrl();
    if (!url.empty()) static_cast<WebView*>(userData)->LoadUrl(Url(url));
}

}  // namespace quv::ui
