// The map view: construction, the map interface over its core, touches, browser hosting and
// the delegate that feeds the core the view's browser events.
#include "widget/w_map.h"

#include <new>

#include "std/stdc/kiv_quv_stdio.h"
#include "webcore/webplane.h"
#include "widget/w_web_window.h"
#include "widget/wutil.h"

namespace quv::ui {

using math::v2;
using math::v4;

// Puts a map widget in front of a core object that does the map work and an inner web view whose
// texture it shows. Initialization creates the core and makes it the delegate of both this view
// and the inner one, so browser events reach it through the forwarding methods below. Map calls go
// the other way, from the view to the core, and need an initialized view. Touches are sent to the
// page, then reported to the listener, then given to the scroll view base. Teardown cuts both
// delegate links before the core is deleted.
const char* const MapView::m_widget_type = "mapview";

namespace {

// Returned by the browser calls when there is no component to act on or the URL text is empty. The
// top bit is set, so it is negative as an int32_t.
constexpr int32_t kMissing = int32_t(0x80AF0001);

v2 XY(const v4& v) {
    return v2(v.extract_x(), v.extract_y());
}

// The casts truncate toward zero rather than round: (12.9, -0.5) becomes (12, 0).
MapPixelPoint Pixel(const v2& p) {
    return MapPixelPoint{int32_t(p.extract_x()), int32_t(p.extract_y())};
}

// Small identifiers for live views, so that no address is cut down to 32 bits.
std::vector<MapView*>& ViewIds() {
    static std::vector<MapView*> ids;
    return ids;
}

// Ids are slot numbers plus one, which leaves 0 to mean "no id". With slots [A, null, C], a new
// view D takes the second slot and gets id 2, while C asking again still gets 3.
int32_t TakeViewId(MapView* view) {
    auto& ids = ViewIds();
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == view) return int32_t(i + 1);
    }
    // Freed slots are looked for only after the whole list has been searched for the view. In one
    // merged loop, a view registered behind a free slot would be given a second id.
    for (size_t i = 0; i < ids.size(); ++i) {
        if (!ids[i]) {
            ids[i] = view;
            return int32_t(i + 1);
        }
    }
    ids.push_back(view);
    return int32_t(ids.size());
}

// The slot is cleared, not erased, because erasing would shift the later views and change their
// ids. An id of 0, from a view that was never initialized, is ignored.
void ReleaseViewId(int32_t id) {
    if (id > 0 && size_t(id) <= ViewIds().size()) ViewIds()[size_t(id - 1)] = nullptr;
}

}  // namespace

// --- the delegate's forwarding ---

namespace {
// This downcast is unchecked: it is valid only while the delegate object really is a MapCore, as
// the one set in initializeHelper is. Another kind of delegate must override the forwarding
// methods and not reach this. The const_cast is needed because those methods are const and the
// core's handlers are called on a non-const object.
Map::core::MapCore* CoreOf(const MapViewDelegate* delegate) {
    return const_cast<Map::core::MapCore*>(static_cast<const Map::core::MapCore*>(delegate));
}
}  // namespace

void MapViewDelegate::OnStartLoad(MapView* view) const {
    CoreOf(this)->OnStartLoad(view);
}
void MapViewDelegate::OnFinishLoad(MapView* view) const {
    CoreOf(this)->OnFinishLoad(view);
}
void MapViewDelegate::OnReceivedError(MapView* view) const {
    CoreOf(this)->OnReceivedError(view, 0, common::StringUtil());
}
void MapViewDelegate::OnReceivedError(MapView* view, int32_t code, common::StringUtil* text) const {
    CoreOf(this)->OnReceivedError(view, code, text ? *text : common::StringUtil());
}
void MapViewDelegate::OnStartLoadWithRequest(MapView* view) const {
    CoreOf(this)->OnStartLoadWithRequest(view);
}
void MapViewDelegate::OnInitializedBrowser(MapView* view) const {
    CoreOf(this)->OnInitializedBrowser(view);
}
void MapViewDelegate::OnProgressChanged(MapView* view) const {
    CoreOf(this)->OnProgressChanged(view);
}
void MapViewDelegate::OnTitleChanged(MapView* view) const {
    CoreOf(this)->OnTitleChanged(view);
}
void MapViewDelegate::OnSslStatusChanged(MapView* view) const {
    CoreOf(this)->OnSslStatusChanged(view);
}

}  // namespace quv::ui

namespace Map::core {

// A view whose component has not arrived yet is passed over, so this has to be called again once
// there is one.
void MapCore::OnInitializedBrowser(quv::ui::MapView* view) {
    if (view && view->GetBrowserComponent()) BindComponent(view->GetBrowserComponent());
}

}  // namespace Map::core

namespace quv::ui {

// --- construction ---

MapView::MapView(Widget* parent, CreateParam* param)
    : ScrollViewBase(parent, param), m_messageDialogListener(wutil::GetMessageDialogListener()) {
    SetSnapPower(0.0f);
    // The map counts the drags over it: each front-panel press arms the drag gesture.
    m_gesture_enable |= GESTURE_TYPE_DRAG;
    // The allocation may fail and leave browserCore null, so each use of it in this file is
    // guarded.
    browserCore = new (std::nothrow) WebViewCore(parent, param);
    const v4 size(960, 540, 0, 0);
    SetSize(size, nullptr);
    if (browserCore) {
        browserCore->SetSize(size, nullptr);
        // Touches on the map are the map's: they pass through its window to the view.
        browserCore->m_hit_detect_mode = HIT_DETECT_PASSTHROUGH;
        browserCore->m_hit_detect_b_mode = HIT_DETECT_PASSTHROUGH;
        graph::SurfacePtr texture;
        // Zero means success here. The view then draws from the inner window's own texture, so no
        // copying is needed between the two.
        if (browserCore->GetTexture(texture) == 0) SetTexture(texture);
    }
}

MapView::~MapView() {
    // Harmless when DestroyWidget has already run: the core is null by then and Destroy returns at
    // once.
    Destroy();
    if (browserCore) browserCore->SetWebViewDelegate(nullptr);
    if (m_browser_component) m_browser_component->release();
    m_browser_component = nullptr;
    ReleaseViewId(m_viewId);
}

void MapView::DestroyWidget() {
    Destroy();
    if (browserCore) {
        // The member is cleared before the inner view is torn down, so anything that runs during
        // the teardown finds null instead of a half-destroyed view.
        WebViewCore* inner = browserCore;
        browserCore = nullptr;
        inner->SetWebViewDelegate(nullptr);
        inner->DestroyWidget();
        // The inner view is the map view's sibling: without a parent it is in no tree whose
        // destroy pass would finish it, so it is finished here.
        for (int pass = 0; !inner->GetParent() && pass < 16; ++pass)
            if (Widget::UpdateDestroy(inner)) break;
    }
    ScrollViewBase::DestroyWidget();
}

// --- the map interface ---

int32_t MapView::initializeHelper(Map::common::MapStatus* ioStatus, MapEventListener* listener,
                                  int32_t mapType, Map::common::MapLatLong* latlong,
                                  int32_t zoomLevel, int32_t* mapViewId) {
    // A view has at most one core. Initializing again fails until Destroy has cleared the pointer.
    if (core) return MAP_RESULT_ALREADY_INITIALIZED;
    core = new (std::nothrow) Map::core::MapCore();
    if (!core) return MAP_RESULT_NO_MEMORY;
    // Set before the core's Initialize, so that browser events raised during that call already
    // have somewhere to go.
    m_delegate = core;
    const int32_t result = core->Initialize(ioStatus, listener, mapType, latlong, zoomLevel, this);
    mapview::zoomLevel = zoomLevel;
    // The id outlives Destroy and is given back only in the destructor, so a view that is
    // destroyed and initialized again keeps its number.
    if (!m_viewId) m_viewId = TakeViewId(this);
    if (mapViewId) *mapViewId = m_viewId;
    Listener = listener;
    if (browserCore) {
        browserCore->SetWebViewDelegate(core);
        // A window that came up before the map would never hear of it: the page loads now.
        if (browserCore->GetBrowserComponent()) core->OnInitializedBrowser(browserCore);
    }
    return result;
}

int32_t MapView::Initialize(Map::common::MapStatus* ioStatus, MapEventListener* listener,
                            int32_t mapType, Map::common::MapLatLong* latlong, int32_t zoomLevel,
                            int32_t* mapViewId) {
    return initializeHelper(ioStatus, listener, mapType, latlong, zoomLevel, mapViewId);
}

int32_t MapView::Initialize2(Map::common::MapStatus* ioStatus, MapEventListener* listener,
                             int32_t mapType, Map::common::MapLatLong* latlong, int32_t zoomLevel,
                             MapNaviIconId, int32_t* mapViewId) {
    return initializeHelper(ioStatus, listener, mapType, latlong, zoomLevel, mapViewId);
}

int32_t MapView::Destroy() {
    if (!core) return MAP_RESULT_NOT_INITIALIZED;
    // Neither delegate may reach the core once it is gone.
    m_delegate = nullptr;
    if (browserCore) browserCore->SetWebViewDelegate(nullptr);
    core->DetachWebView();
    // The result is saved first because the core is deleted before it can be returned. Clearing
    // the pointer afterwards makes later map calls answer MAP_RESULT_NOT_INITIALIZED.
    const int32_t result = core->Destroy();
    delete core;
    core = nullptr;
    return result;
}

int32_t MapView::SetEventListener(MapEventListener* listener) {
    if (!core) return MAP_RESULT_NOT_INITIALIZED;
    Listener = listener;
    return 0;
}

// This and the forwarding calls below share one rule: without a core they return
// MAP_RESULT_NOT_INITIALIZED and leave the caller's output and status arguments untouched.
int32_t MapView::SetType(MapType type, Map::common::MapStatus* status) {
    return core ? core->SetType(type, status) : MAP_RESULT_NOT_INITIALIZED;
}
int32_t MapView::ZoomIn(Map::common::MapStatus* status) {
    return core ? core->ZoomIn(status) : MAP_RESULT_NOT_INITIALIZED;
}
int32_t MapView::ZoomOut(Map::common::MapStatus* status) {
    return core ? core->ZoomOut(status) : MAP_RESULT_NOT_INITIALIZED;
}
int32_t MapView::GetZoomLevel(int* out) {
    return core ? core->GetZoomLevel(out) : MAP_RESULT_NOT_INITIALIZED;
}
int32_t MapView::SetZoomLevel(int level, Map::common::MapStatus* status) {
    return core ? core->SetZoomLevel(level, status) : MAP_RESULT_NOT_INITIALIZED;
}
int32_t MapView::SetCenter(Map::common::MapLatLong* center, Map::common::MapStatus* status) {
    return core ? core->SetCenter(center, status) : MAP_RESULT_NOT_INITIALIZED;
}
int32_t MapView::GetCenter(Map::common::MapLatLong* out, Map::common::MapStatus* status) {
    return core ? core->GetCenter(out, status) : MAP_RESULT_NOT_INITIALIZED;
}
int32_t MapView::GetCenter(MapPixelPoint* out) {
    return core ? core->GetCenter(out) : MAP_RESULT_NOT_INITIALIZED;
}
int32_t MapView::MoveTo(MapPixelPoint* pixel, Map::common::MapStatus* status) {
    return core ? core->MoveTo(pixel, status) : MAP_RESULT_NOT_INITIALIZED;
}
int32_t MapView::MoveTo(Map::common::MapLatLong* position, Map::common::MapStatus* status) {
    return core ? core->MoveTo(position, status) : MAP_RESULT_NOT_INITIALIZED;
}
int32_t MapView::RemoveNaviIcon(MapNaviIconId icon) {
    return core ? core->RemoveNaviIcon(icon) : MAP_RESULT_NOT_INITIALIZED;
}
int32_t MapView::EnableTraffic(bool enable, Map::common::MapStatus* status) {
    return core ? core->EnableTraffic(enable, status) : MAP_RESULT_NOT_INITIALIZED;
}
int32_t MapView::DisableTraffic() {
    return core ? core->DisableTraffic() : MAP_RESULT_NOT_INITIALIZED;
}
int32_t MapView::NorthUpMode() {
    return core ? core->NorthUpMode() : MAP_RESULT_NOT_INITIALIZED;
}
int32_t MapView::DirectionMoveToStep(int stepindex, bool autoZoom, Map::common::MapStatus* status) {
    return core ? core->DirectionMoveToStep(stepindex, autoZoom, status)
                : MAP_RESULT_NOT_INITIALIZED;
}

int32_t MapView::AddMarker(MapMarker* marker, Map::common::MapStatus* status) {
    if (!core) return MAP_RESULT_NOT_INITIALIZED;
    if (marker && (marker->Pixel.X != 0 ||
                   (marker->Pixel.Y != 0 && marker->LatLon.Lat == 0 && marker->LatLon.Lng == 0)))
        ConvertToLatLong(&marker->Pixel, &marker->LatLon);
    return core->AddMarker(marker, status);
}

int32_t MapView::SetCenter(MapPixelPoint* pixel, Map::common::MapStatus* status) {
    if (!core) return MAP_RESULT_NOT_INITIALIZED;
    if (!pixel) return MAP_RESULT_INVALID_PARAM;
    // The pixel is converted relative to the stored centre, and the result replaces that centre,
    // so the next call starts from where this one ended.
    mapview::slatlong = MapPixelToLatLong(mapview::slatlong, mapview::zoomLevel, *pixel);
    // The core takes a non-const pointer, so it is handed a local copy and cannot alter the stored
    // centre through it.
    Map::common::MapLatLong center = mapview::slatlong;
    return core->SetCenter(&center, status);
}

// A null argument is not reported: the call still returns 0 and writes nothing. Only a missing
// core is an error.
int32_t MapView::ConvertToLatLong(const MapPixelPoint* pixel, Map::common::MapLatLong* out) {
    if (!core) return MAP_RESULT_NOT_INITIALIZED;
    if (pixel && out)
        *out = MapPixelToLatLong(core->ReferenceCenter(), core->ReferenceZoom(), *pixel);
    return 0;
}

// Uses the same reference centre and zoom as ConvertToLatLong, so both directions work in one
// pixel frame.
int32_t MapView::ConvertToPixel(Map::common::MapLatLong* position, MapPixelPoint* out) {
    if (!core) return MAP_RESULT_NOT_INITIALIZED;
    if (position && out)
        *out = MapLatLongToPixel(core->ReferenceCenter(), core->ReferenceZoom(), *position);
    return 0;
}

// --- touches ---

v2 MapView::ConvertCoordinateQuvToCss(v2 p) {
    return webwindow::ToPagePixels(*this, p);
}

bool MapView::SendTouch(int type, int button, const v2& css) {
    // The page is in the view's own component when it has one, else in its inner window
    // (which lets the touches through to the view).
    WbcBrowserComponent* page = m_browser_component;
    // The view's own component wins. The result is true only when a page exists and accepts the
    // touch, which is what lets the caller consume the event.
    if (!page && browserCore) page = browserCore->GetBrowserComponent();
    return page && page->sendTouchEvent(type, int(css.extract_x()), int(css.extract_y()), button, 0,
                                        0, 0) != 0;
}

int32_t MapView::HandleTouchEvent(Event* e) {
    const v2 p = XY(GetHitInfoForMe().m_pos_local);
    // Only the low 16 bits of the type select the event, so whatever the upper bits hold must be
    // masked off before comparing.
    switch (e->type & 0xFFFF) {
        case EV_TOUCH_PRESS:
        case EV_TOUCH_RELEASE: {
            const bool press = (e->type & 0xFFFF) == EV_TOUCH_PRESS;
            // False from press to release, then true again.
            m_viewport_flag = !press;
            m_touch_moving = XY(ViewPos());
            if (SendTouch(press ? eMouseEventType_ButtonDown : eMouseEventType_ButtonUp,
                          eMouseButton_Left, ConvertCoordinateQuvToCss(p)))
                e->Consume();
            if (Listener) {
                // The listener gets a pointer to this member, not to a copy of its own. The next
                // touch or drag overwrites it, so a listener that needs the point later must copy
                // it.
                eventPoint = Pixel(p);
                if (press)
                    Listener->OnMapTouchDown(this, &eventPoint, 0);
                else
                    Listener->OnMapTouchUp(this, &eventPoint, 0);
            }
            break;
        }
        case EV_TOUCH_MOVE:
            moveTexture(XY(ViewPos()));
            if (SendTouch(eMouseEventType_Moved, eMouseButton_DontCare,
                          ConvertCoordinateQuvToCss(p)))
                e->Consume();
            if (Listener) {
                eventPoint = Pixel(p);
                Listener->OnMapTouchMove(this, &eventPoint, &eventPoint, 0);
            }
            break;
        default:
            break;
    }
    // The base sees every touch, including those the page has consumed.
    ScrollViewBase::HandleTouchEvent(e);
    return 0;
}

int32_t MapView::HandleGestureMultiEvent(Event* e) {
    // Drag counting is done first, then the base handles the same event.
    HandleGestureEvent(e);
    return ScrollViewBase::HandleGestureMultiEvent(e);
}

int32_t MapView::HandleGestureEvent(Event* e) {
    if (!e) return 0;
    switch (e->type & 0xFFFF) {
        case EV_GESTURE_DRAG_BEGIN:
            // Each drag starts its own count: a begin followed by three moves leaves 3, and the
            // next begin sets it back to 0.
            movingCount = 0;
            eventPoint = Pixel(XY(GetHitInfoForMe().m_pos_local));
            break;
        case EV_GESTURE_DRAG_MOVE:
            ++movingCount;
            break;
        default:
            break;
    }
    return 0;
}

// --- browser hosting ---

int32_t MapView::ReplyBrowserComponent(WbcBrowserComponent* component) {
    if (!component) return kMissing;
    // Stored before initialize, which is given this view and may call back into it. The delegate
    // call below also needs it, since the core asks the view for its component. The view releases
    // the component in Sleep or the destructor.
    m_browser_component = component;
    const int32_t result = component->initialize(this);
    if (result == 0) component->setWindowSize(int(m_size.extract_x()), int(m_size.extract_y()));
    // Done whatever initialize returned, as is the delegate call after it; only the window size
    // depends on success.
    m_busy = false;
    if (m_delegate) m_delegate->OnInitializedBrowser(this);
    return result;
}

int32_t MapView::ShowUrlMode(Url url) {
    const quv::string text = url.GetUrlString();
    if (text.empty()) return kMissing;
    if (m_browser_component)
        return m_browser_component->loadUrl(text.c_str(), uint32_t(text.size()));
    // Without a component the URL is only remembered, and the return value tells the caller that
    // no load has begun.
    m_weburl = url;
    return kMissing;
}

int32_t MapView::RegisterAttribute(const char* url) {
    // A null pointer is replaced by an empty string, because building a string from null is
    // undefined.
    return ShowUrlMode(Url(quv::string(url ? url : "")));
}

int32_t MapView::StopLoading() {
    return m_browser_component ? m_browser_component->stopLoading() : kMissing;
}

void MapView::Sleep() {
    // The core has to let go of the component before it is released, or it could keep a dangling
    // pointer. Once the member is null, touches fall back to the inner window's page.
    if (core) core->DetachComponent(m_browser_component);
    if (m_browser_component) m_browser_component->release();
    m_browser_component = nullptr;
}

void MapView::reportError(int32_t code, common::StringUtil text) {
    // The delegate receives the address of this function's own copy of the text, valid only during
    // the call.
    if (m_delegate) m_delegate->OnReceivedError(this, code, &text);
}

int32_t MapView::setViewPort(math::rect area) {
    if (!m_window) return 0;
    const v2& vb = GetViewSize();
    // The area's y runs upward while the window counts down from the top, so the top edge is
    // flipped: in a view 540 high, a top of 500 becomes 40.
    return m_window->setViewPort(int(area.left()), int(vb.extract_y() - area.top()),
                                 int(area.width()), int(area.height()));
}

int32_t MapView::initializeWindow(WbcWindow* window) {
    m_window = window;
    return 0;
}

int32_t MapView::destroyWindow() {
    // The window is only borrowed: the pointer is forgotten and nothing is released.
    m_window = nullptr;
    return 0;
}

int32_t MapView::createTexture(int width, int height, WbcTexturePeer** out) {
    return webwindow::CreateTexture(*this, m_web_plane, width, height, out);
}

int32_t MapView::addDrawObj(graph::DrawObj* obj) {
    return webwindow::AddDrawObj(*this, obj);
}

int32_t MapView::notifyContentSize(int width, int height) {
    webwindow::FitPage(*this, width, height);
    return 0;
}

void MapView::loadStarted() {
    if (m_delegate) m_delegate->OnStartLoad(this);
}

void MapView::loadFinished() {
    // The page is fitted before the delegate hears of the finished load, so its handler runs with
    // the fit already applied.
    notifyContentSize(c_pageWidth, c_pageHeight);
    if (m_delegate) m_delegate->OnFinishLoad(this);
}

void MapView::unsupportedMimeType(const char*, uint32_t, const char* mimeType,
                                  uint32_t mimeLength) {
    quv::string text = "Received MimeType:";
    // The type is appended by its given length, so it need not end in a null character. A null
    // type leaves just the prefix.
    if (mimeType) text.append(mimeType, mimeLength);
    reportError(WEBVIEW_ERROR_UNSUPPORTED_MIMETYPE, common::StringUtil(text));
}

// --- size and drawing ---

void MapView::UpdateSize() {
    webwindow::UpdateSize(*this, m_browser_component);
}

void MapView::OnDraw(graph::DrawInfo& info) {
    // Calls Widget directly, so any drawing done by ScrollViewBase is bypassed.
    Widget::OnDraw(info);
}

}  // namespace quv::ui
