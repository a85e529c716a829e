// The map core: operations, page loading, hosts and the pixel grid.
#include "mapcore/MapCore.h"

#include <kiv/kernel.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "common/main_thread_call_list.h"
#include "mapcore/javascript_ni/MapPageReport.h"
#include "misc/url/url.h"
#include "std/stdc/kiv_quv_stdio.h"
#include "widget/w_web.h"

namespace Map::core {

using Map::common::MapLatLong;
using Map::common::MapStatus;
using quv::ui::MapPixelPoint;

namespace {

constexpr float c_pi = 3.1415927410125732f;
constexpr float c_halfPi = 1.5707964f;
constexpr double c_gridOrigin = 268435456.0;
// Chosen so that half the circumference, pi times the radius, equals the origin. On the linear
// axis 180 degrees therefore spans 268435456 units, and 90 degrees lies at 268435456 + 134217728 =
// 402653184.
const float c_gridRadius = float(268435456.0f / c_pi);

// Rounds half up in single precision.
int32_t RoundHalfUp(double v) {
    const float s = float(v);
    const float f = std::floor(s);
    // The fraction is measured against the unrounded double: 2.5 gives 3 and -2.5 gives -2. A
    // float holds 24 significant bits, so results between 268435456 and 536870912 are multiples of
    // 32.
    return int32_t(v - f >= 0.5 ? std::ceil(s) : f);
}

int s_mapHandleCount = 0;

}  // namespace

MapCore::MapCore() = default;

MapCore::~MapCore() {
    // The timer list holds this object's address, so the entry must go before the object does.
    CancelInitTimer();
    // A bound component outlives the core (it is released after it, or detached first); a
    // web view may already be gone, so its owner detaches it beforehand.
    if (m_scriptHost && m_scriptHost == m_browser_component)
        m_browser_component->setJavaScriptExternalObjectHandler(nullptr);
    delete mapJSContext;
    SetStatusThread(nullptr);
}

// --- status threads and script contexts ---

bool MapCore::NewStatusThread(MapStatus* status) {
    // When memory runs out the earlier status thread stays in place, and the caller sees false.
    auto* thread = new (std::nothrow) MapCoreThread(status);
    if (!thread) return false;
    SetStatusThread(thread);
    return true;
}

// The new thread is stored before the old one is released, so mstatus does not point at a released
// thread. Passing null empties the slot, as the destructor does.
void MapCore::SetStatusThread(MapCoreThread* thread) {
    MapCoreThread* previous = mstatus;
    mstatus = thread;
    MapCoreThread::Release(previous);
}

// The new context is made first, so a failed allocation leaves the old one working. The handler is
// taken off the host before the old context is deleted, so that the page cannot call into a
// deleted object.
bool MapCore::NewScriptContext() {
    auto* context = new (std::nothrow) MapJSContext(this);
    if (!context) return false;
    RemoveScriptHandler();
    delete mapJSContext;
    mapJSContext = context;
    return true;
}

// A bound component takes precedence over the web view. The result is null with neither, and also
// while the web view has no component yet.
WbcBrowserComponent* MapCore::HostComponent() const {
    if (m_browser_component) return m_browser_component;
    return webviewPtr ? webviewPtr->GetBrowserComponent() : nullptr;
}

// Without a host nothing is installed, yet the result is 0 as on success. A change of host first
// takes the handler off the previous one, so at most one component is remembered as holding it.
int32_t MapCore::InstallScriptHandler(WbcJSPrivilegeExtObjectHandler* handler) {
    WbcBrowserComponent* host = HostComponent();
    if (!host) return 0;
    if (host != m_scriptHost) RemoveScriptHandler();
    const int32_t result = host->setJavaScriptExternalObjectHandler(handler);
    // Remembered only on success, so that a host which refused the handler is not told later to
    // drop it.
    m_scriptHost = result == 0 ? host : nullptr;
    return result;
}

void MapCore::RemoveScriptHandler() {
    WbcBrowserComponent* host = std::exchange(m_scriptHost, nullptr);
    // A component its web view has let go of may be gone: only a live host is told.
    const bool live = host && (host == m_browser_component ||
                               (webviewPtr && host == webviewPtr->GetBrowserComponent()));
    if (live) host->setJavaScriptExternalObjectHandler(nullptr);
}

void MapCore::DetachWebView() {
    // The handler goes while webviewPtr is still set, because RemoveScriptHandler uses that
    // pointer to tell whether the host is live. Cleared first, the component would keep the
    // handler.
    if (webviewPtr && m_scriptHost && m_scriptHost == webviewPtr->GetBrowserComponent())
        RemoveScriptHandler();
    webviewPtr = nullptr;
}

void MapCore::DetachComponent(WbcBrowserComponent* component) {
    // A component other than the bound one is ignored, so a late detach of an old component does
    // not unbind its successor.
    if (!component || component != m_browser_component) return;
    if (m_scriptHost == component) RemoveScriptHandler();
    m_browser_component = nullptr;
}

void MapCore::OnPageReport(int32_t property, const char* text) {
    double value = 0;
    // A report that cannot be read leaves the stored centre and zoom as they were.
    if (!ReadReportedValue(property, text, &value)) return;
    switch (property) {
        case 0:
            mapParam.MapCenter.Lat = value;
            break;
        case 1:
            mapParam.MapCenter.Lng = value;
            break;
        default:
            // The page may report a fractional zoom, which is rounded to the nearest level: 14.6
            // is stored as 15.
            mapParam.MapZoomLevel = int32_t(std::lround(value));
            break;
    }
}

// The common path of the operations that carry a status. All checks and the allocation come before
// update, so a refused call leaves mapParam unchanged. Each operation replaces the status thread
// of the one before it.
template <typename Update>
int32_t MapCore::Operate(MapStatus* status, MapFunctionId id, Update update) {
    if (!mapJSContext) return quv::ui::MAP_RESULT_NOT_INITIALIZED;
    if (!status) return quv::ui::MAP_RESULT_INVALID_PARAM;
    if (!NewStatusThread(status)) return quv::ui::MAP_RESULT_NO_MEMORY;
    update();
    mapParam.UpdateFunction(id);
    // A nonzero result ends the call with the new thread not started, but the change to mapParam
    // stays.
    if (const int32_t sent = mapJSContext->JsEvaluate(&mapParam)) return sent;
    return mstatus->Start();
}

// Leaves the current status thread alone, so an earlier operation goes on reporting through it.
int32_t MapCore::SendWithoutStatus(MapFunctionId id) {
    if (!mapJSContext) return quv::ui::MAP_RESULT_NOT_INITIALIZED;
    mapParam.UpdateFunction(id);
    return mapJSContext->JsEvaluate(&mapParam);
}

// --- binding ---

int32_t MapCore::Initialize(MapStatus* ioStatus, quv::ui::MapEventListener* listener, int32_t type,
                            MapLatLong* latlong, int32_t zoomlevel, quv::ui::MapView* mapview) {
    // Checked before anything is stored, so a call without a position leaves the core as it was.
    if (!latlong) return quv::ui::MAP_RESULT_INVALID_PARAM;
    mapParam.InitType = type;
    mapParam.InitLatlng = *latlong;
    mapParam.MapType = type;
    mapParam.InitZoom = zoomlevel;
    // The current centre and zoom start out as the initial ones; later operations and page reports
    // change only the current pair.
    mapParam.MapCenter = *latlong;
    mapParam.MapZoomLevel = zoomlevel;
    mapviewPtr = mapview;
    northUpMode = false;
    if (ioStatus && !NewStatusThread(ioStatus)) return quv::ui::MAP_RESULT_NO_MEMORY;
    minitParam.Listener = listener;
    minitParam.Type = type;
    minitParam.Latlong = *latlong;
    minitParam.Zoomlevel = zoomlevel;
    if (m_browser_component) {
        const char* page = MapJSContext::c_localPage;
        m_browser_component->loadUrl(page, uint32_t(std::strlen(page)));
    }
    if (!NewScriptContext()) return quv::ui::MAP_RESULT_NO_MEMORY;
    mapJSContext->RegisterScript();
    // Without a status record there is no thread to start.
    if (!ioStatus) return quv::ui::MAP_RESULT_OK;
    return mstatus->Start();
}

int32_t MapCore::BindComponent(WbcBrowserComponent* component) {
    // Stored before the context is made, so that HostComponent already answers with the new
    // component when the script is registered.
    m_browser_component = component;
    if (!NewScriptContext()) return quv::ui::MAP_RESULT_NO_MEMORY;
    const int32_t registered = mapJSContext->RegisterScript();
    // The library is loaded only when registration returned 0; otherwise the caller gets the
    // registration's error.
    return registered == 0 ? mapJSContext->LoadJSLib() : registered;
}

int32_t MapCore::Initialize(MapStatus*, WbcBrowserComponent* component) {
    // A null component is refused here, before BindComponent could replace the one now bound.
    if (!component) return quv::ui::MAP_RESULT_UNAVAILABLE;
    return BindComponent(component);
}

int32_t MapCore::Initialize(quv::ui::WebView* webview) {
    // A null web view only clears the pointer: nothing is registered or loaded.
    webviewPtr = webview;
    // The page's reports reach the script context from the page's first load on.
    if (webview && mapJSContext) mapJSContext->RegisterScript();
    if (webview) SendToWebView(MapJSContext::c_localPage);
    return quv::ui::MAP_RESULT_UNAVAILABLE;
}

int32_t MapCore::InvokeURL(char* url) {
    // Script calls and addresses take the same way to the page, as text given to loadUrl.
    return InvokeJS(url);
}

int32_t MapCore::InvokeJS(const char* script) {
    // A null script is sent as empty text. The result is 0 even when there is neither a component
    // nor a web view to send to, so it does not tell whether the text arrived.
    const quv::string text = script ? script : "";
    if (m_browser_component) {
        m_browser_component->loadUrl(text.c_str(), uint32_t(text.size()));
    } else if (webviewPtr) {
        SendToWebView(text);
    }
    return 0;
}

void MapCore::SendToWebView(const quv::string& text) {
    // An address rebuilt from its parts would not keep a call text byte for byte, so a web
    // view with a component gets the text as it is; one still waking keeps it as its address.
    if (WbcBrowserComponent* component = webviewPtr->GetBrowserComponent()) {
        // webviewPtr is used unchecked here: both callers make sure it is set.
        component->loadUrl(text.c_str(), uint32_t(text.size()));
    } else {
        webviewPtr->LoadUrl(quv::Url(text));
    }
}

// --- page loading ---

void MapCore::OnStartLoad(quv::ui::WebView*) {
    UpdateStatus();
}

void MapCore::OnFinishLoad(quv::ui::WebView*) {
    UpdateStatus();
    // The page's scripts settle while frames run (the engine is pumped on this thread), so
    // the initialisation waits on a timer instead of blocking the frame.
    if (m_initDueUsec == 0)
        quv::common::MainThreadCallList::Register(&MapCore::InitTimerTick, this);
    // Each finished load moves the due time on, while the tick is registered only when none is
    // pending. Two loads in quick succession thus lead to one initialisation, a full delay after
    // the second.
    m_initDueUsec = kivKernelGetSystemTimeWide() + uint64_t(c_initDelayMsec) * 1000;
}

void MapCore::InitTimerTick(void* data) {
    auto* self = static_cast<MapCore*>(data);
    if (kivKernelGetSystemTimeWide() < self->m_initDueUsec) return;
    // Taken off before the script runs, so the initialisation happens once per wait and a load
    // that finishes later can set the timer again.
    self->CancelInitTimer();
    if (!self->mapJSContext) return;
    self->mapParam.UpdateFunction(MAP_FUNC_INIT);
    // A failure is only printed; the next attempt comes with the next finished load.
    if (const int32_t result = self->mapJSContext->JsEvaluateForInit(&self->mapParam))
        kiv_quv_printf("Critical : Returned error %d\n", result);
}

// A due time of 0 means that no tick is registered. Keeping the two in step makes repeated calls
// harmless and lets the destructor call this at any time.
void MapCore::CancelInitTimer() {
    if (m_initDueUsec == 0) return;
    m_initDueUsec = 0;
    quv::common::MainThreadCallList::Unregister(&MapCore::InitTimerTick, this);
}

void MapCore::OnInitializedBrowser(quv::ui::WebView* view) {
    Initialize(view);
}

// --- operations ---

int32_t MapCore::SetType(quv::ui::MapType type, MapStatus* status) {
    return Operate(status, MAP_FUNC_SET_TYPE, [&] { mapParam.UpdateType(type); });
}

int32_t MapCore::ZoomIn(MapStatus* status) {
    return Operate(status, MAP_FUNC_ZOOM_IN, [&] { mapParam.UpdateZoom(1); });
}

int32_t MapCore::ZoomOut(MapStatus* status) {
    return Operate(status, MAP_FUNC_ZOOM_OUT, [&] { mapParam.UpdateZoom(-1); });
}

int32_t MapCore::GetZoomLevel(int* out) {
    if (!out) return quv::ui::MAP_RESULT_NOT_INITIALIZED;
    *out = mapParam.MapZoomLevel;
    return 0;
}

int32_t MapCore::SetZoomLevel(int level, MapStatus* status) {
    return Operate(status, MAP_FUNC_ZOOM_IN, [&] { mapParam.MapZoomLevel = level; });
}

int32_t MapCore::SetCenter(MapLatLong* center, MapStatus* status) {
    // A null centre is refused here only when a context exists. Without one Operate returns the
    // not-initialised error before it runs the update, so the null pointer is not followed and
    // that error takes precedence. MoveTo, UpdatePositioning and AddMarker do the same.
    if (!center && mapJSContext) return quv::ui::MAP_RESULT_INVALID_PARAM;
    return Operate(status, MAP_FUNC_SET_CENTER, [&] { mapParam.UpdateCenter(*center); });
}

int32_t MapCore::SetCenter(MapPixelPoint* pixel, MapStatus* status) {
    // Operate would make this check too, but the conversion comes before it; checking here keeps
    // the same order of errors as in the other operations.
    if (!mapJSContext) return quv::ui::MAP_RESULT_NOT_INITIALIZED;
    if (!pixel) return quv::ui::MAP_RESULT_INVALID_PARAM;
    MapLatLong center;
    getPixelToLatLong(pixel, &center);
    // The local centre can be captured by reference because Operate runs the update before it
    // returns.
    return Operate(status, MAP_FUNC_SET_CENTER, [&] { mapParam.UpdateCenter(center); });
}

int32_t MapCore::GetCenter(MapLatLong* out, MapStatus*) {
    // Answered at once from the stored centre, so the status record is not used; a null out is
    // accepted and still gives 0.
    if (out) *out = mapParam.MapCenter;
    return 0;
}

int32_t MapCore::GetCenter(MapPixelPoint* out) {
    if (!out) return quv::ui::MAP_RESULT_INVALID_PARAM;
    getLatLongToPixel(&mapParam.MapCenter, out);
    return 0;
}

int32_t MapCore::MoveTo(MapPixelPoint* pixel, MapStatus* status) {
    if (!mapJSContext) return quv::ui::MAP_RESULT_NOT_INITIALIZED;
    if (!pixel) return quv::ui::MAP_RESULT_INVALID_PARAM;
    MapLatLong position;
    // Converted as in SetCenter; the two calls differ only in the function sent to the page.
    getPixelToLatLong(pixel, &position);
    return Operate(status, MAP_FUNC_MOVE_TO, [&] { mapParam.UpdateCenter(position); });
}

int32_t MapCore::MoveTo(MapLatLong* position, MapStatus* status) {
    if (!position && mapJSContext) return quv::ui::MAP_RESULT_INVALID_PARAM;
    return Operate(status, MAP_FUNC_MOVE_TO, [&] { mapParam.UpdateCenter(*position); });
}

int32_t MapCore::UpdatePositioning(MapLatLong* position, float, MapStatus* status) {
    if (!position && mapJSContext) return quv::ui::MAP_RESULT_INVALID_PARAM;
    // Only the position is taken over; the float argument has no effect.
    return Operate(status, MAP_FUNC_UPDATE_POSITIONING, [&] { mapParam.UpdateCenter(*position); });
}

int32_t MapCore::AddMarker(const quv::ui::MapMarker* marker, MapStatus* status) {
    if (!marker && mapJSContext) return quv::ui::MAP_RESULT_INVALID_PARAM;
    return Operate(status, MAP_FUNC_ADD_MARKER, [&] {
        quv::ui::MapMarker& sent = mapParam.Marker;
        // The bookmark icon is sent whatever icon the caller's marker carries.
        sent.IconId = quv::ui::MapNaviBookMarkIcon;
        sent.Center = marker->Center;
        sent.LatLon = marker->LatLon;
        if (const char* popup = marker->GetPopup())
            sent.SetPopup(popup, uint32_t(std::strlen(popup)));
    });
}

int32_t MapCore::ShowNaviIcon(bool, quv::ui::MapNaviIconId icon, MapLatLong* position,
                              bool mapCentered, MapStatus* status) {
    return Operate(status, MAP_FUNC_SHOW_NAVI_ICON, [&] {
        // Without a position the marker keeps the last one stored, which may come from AddMarker,
        // as both write the same record.
        if (position) mapParam.Marker.LatLon = *position;
        mapParam.MapCentered = mapCentered;
        mapParam.IconId = icon;
    });
}

int32_t MapCore::DirectionMoveToStep(int stepindex, bool autoZoom, MapStatus* status) {
    return Operate(status, MAP_FUNC_DIRECTION_STEP, [&] {
        // Step and zoom choice are both stored before the single send, so the page gets them
        // together.
        mapParam.UpdateStepIndex(stepindex);
        mapParam.UpdateAutoZoom(autoZoom);
    });
}

int32_t MapCore::EnableTraffic(bool, MapStatus* status) {
    return Operate(status, MAP_FUNC_ENABLE_TRAFFIC, [] {});
}

int32_t MapCore::RemoveNaviIcon(quv::ui::MapNaviIconId) {
    return SendWithoutStatus(MAP_FUNC_REMOVE_NAVI_ICON);
}

int32_t MapCore::DisableTraffic() {
    return SendWithoutStatus(MAP_FUNC_DISABLE_TRAFFIC);
}

int32_t MapCore::NorthUpMode() {
    // Only a flag: nothing is sent to the page, and the next Initialize with a position clears it.
    northUpMode = true;
    return 0;
}

void MapCore::UpdateStatus() {
    // Page loads can start or finish before any operation has made a status thread, hence the
    // check.
    if (mstatus) mstatus->UpdateStatus(Map::common::MapNetStatusBusy);
}

// --- the pixel grid ---

int32_t MapCore::getLatLongToPixel(MapLatLong* position, MapPixelPoint* out) {
    // With either pointer null, out is left untouched and the result is still 0.
    if (!position || !out) return 0;
    const float a = float(position->Lng) * c_pi / 180.0f;
    const float sine = std::sin(a);
    // X is linear in Lat and Y logarithmic in Lng, and getPixelToLatLong undoes the same pairing,
    // so the two must change together. Position (0, 0) gives 268435456 on both axes.
    out->X = RoundHalfUp(c_gridOrigin + double(c_gridRadius) * position->Lat * c_pi / 180.0);
    out->Y = RoundHalfUp(c_gridOrigin -
                         double(c_gridRadius) * std::log((1.0f + sine) / (1.0f - sine)) * 0.5);
    return 0;
}

int32_t MapCore::getPixelToLatLong(MapPixelPoint* pixel, MapLatLong* out) {
    if (!pixel || !out) return 0;
    // The point converted lies 480 further in X and 270 further in Y than the one given, so the
    // two conversions are not exact inverses. Pixel (268434976, 268435186) becomes 268435456 on
    // both axes and yields position (0, 0). The sum is made in double, where it cannot overflow an
    // int32_t.
    const int32_t x = RoundHalfUp(double(pixel->X) + 480.0);
    const int32_t y = RoundHalfUp(double(pixel->Y) + 270.0);
    out->Lat = ((double(x) - c_gridOrigin) / c_gridRadius) * 180.0 / c_pi;
    const float e = std::exp(float((double(y) - c_gridOrigin) / c_gridRadius));
    // Undoes the logarithm: the arctangent of a positive number lies between 0 and a quarter turn,
    // so Lng stays within -90 to 90 degrees and falls as Y grows.
    out->Lng = (c_halfPi - 2.0f * std::atan(e)) * 180.0f / c_pi;
    return 0;
}

// --- network handles ---

int MapCreateNetworkHandle() {
    // Handles run from 0 to 100 and then repeat: after 100 the count is 101, so the next call
    // returns 0 again. A handle is therefore not unique over the whole run.
    if (s_mapHandleCount > 100) s_mapHandleCount = 0;
    return s_mapHandleCount++;
}

Map::common::MapStatus* MapNetworkHandle(int) {
    // The handle number plays no part: each call makes a new object, or returns null when memory
    // runs out. Nothing here keeps the pointer, so releasing it is up to the caller.
    return new (std::nothrow) Map::common::MapStatusImpl;
}

}  // namespace Map::core
