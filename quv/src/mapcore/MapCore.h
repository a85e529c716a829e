// The map core: keeps the map state in one parameter record, turns each map operation into a
// call to the map page (through a browser component or a web view) and reports the
// operation's progress through the caller's status record and a short-lived status thread.
#pragma once

#include <kiv/wbc.h>

#include <cstdint>

#include "common/string_types.h"

#include "mapcore/MapCoreThread.h"
#include "mapcore/MapTypes.h"
#include "mapcore/javascript_ni/JsonCommonParam.h"
#include "mapcore/javascript_ni/MapJSContext.h"
#include "widget/w_web_listeners.h"

namespace quv::ui {

class MapView;
class MapEventListener;

// The map view's side of its core: each handler passes the view's browser events on to the
// core's handler of the same name.
class MapViewDelegate {
public:
    void OnStartLoad(MapView* view) const;
    void OnFinishLoad(MapView* view) const;
    void OnReceivedError(MapView* view) const;
    void OnReceivedError(MapView* view, int32_t code, common::StringUtil* text) const;
    void OnStartLoadWithRequest(MapView* view) const;
    void OnInitializedBrowser(MapView* view) const;
    void OnProgressChanged(MapView* view) const;
    void OnTitleChanged(MapView* view) const;
    void OnSslStatusChanged(MapView* view) const;
};

}  // namespace quv::ui

namespace Map::core {

// Function identifiers of the page calls.
enum MapFunctionId : int32_t {
    MAP_FUNC_INIT = 10,
    MAP_FUNC_ADD_MARKER = 117,
    MAP_FUNC_ZOOM_IN = 266,
    MAP_FUNC_ZOOM_OUT = 267,
    MAP_FUNC_SET_TYPE = 282,
    MAP_FUNC_SET_CENTER = 298,
    MAP_FUNC_MOVE_TO = 314,
    MAP_FUNC_SHOW_NAVI_ICON = 330,
    MAP_FUNC_UPDATE_POSITIONING = 331,
    MAP_FUNC_REMOVE_NAVI_ICON = 333,
    MAP_FUNC_DIRECTION_STEP = 1435,
    MAP_FUNC_ENABLE_TRAFFIC = 1562,
    MAP_FUNC_DISABLE_TRAFFIC = 1563,
};

struct MapCoreInitParam {
    quv::ui::MapEventListener* Listener = nullptr;
    int32_t Type = 0;
    Map::common::MapLatLong Latlong;
    int32_t Zoomlevel = 0;
};

class MapCore : public quv::ui::MapViewDelegate, public quv::ui::WebViewDelegate {
public:
    // The wait between the local page's end of loading and its "MapInit" call.
    static constexpr uint32_t c_initDelayMsec = 2000;

    MapCore();
    ~MapCore() override;
    MapCore(const MapCore&) = delete;
    MapCore& operator=(const MapCore&) = delete;

    // Binding and set-up.
    int32_t Initialize(Map::common::MapStatus* ioStatus, quv::ui::MapEventListener* listener,
                       int32_t type, Map::common::MapLatLong* latlong, int32_t zoomlevel,
                       quv::ui::MapView* mapview);
    int32_t Initialize(Map::common::MapStatus* ioStatus, WbcBrowserComponent* component);
    int32_t Initialize(quv::ui::WebView* webview);
    int32_t Destroy() { return 0; }
    int32_t InvokeURL(char* url);
    int32_t InvokeJS(const char* script);
    // Makes `handler` serve the extension objects of the browser component the calls go to;
    // 0 and nothing installed while there is none.
    int32_t InstallScriptHandler(WbcJSPrivilegeExtObjectHandler* handler);
    // A value the page reported for property `property` (0 latitude, 1 longitude, 2 zoom
    // level of its centre): the map state follows the page. Texts that are no number are
    // ignored.
    void OnPageReport(int32_t property, const char* text);
    // The owner lets go of a host while it is still alive: the script context leaves it and
    // the core forgets it. The web view's, before the core goes; a bound component, before
    // it is released.
    void DetachWebView();
    void DetachComponent(WbcBrowserComponent* component);

    // Map operations.
    int32_t SetType(quv::ui::MapType type, Map::common::MapStatus* status);
    int32_t ZoomIn(Map::common::MapStatus* status);
    int32_t ZoomOut(Map::common::MapStatus* status);
    int32_t GetZoomLevel(int* out);
    int32_t SetZoomLevel(int level, Map::common::MapStatus* status);
    int32_t SetCenter(Map::common::MapLatLong* center, Map::common::MapStatus* status);
    int32_t SetCenter(quv::ui::MapPixelPoint* pixel, Map::common::MapStatus* status);
    int32_t GetCenter(Map::common::MapLatLong* out, Map::common::MapStatus* status);
    int32_t GetCenter(quv::ui::MapPixelPoint* out);
    int32_t MoveTo(quv::ui::MapPixelPoint* pixel, Map::common::MapStatus* status);
    int32_t MoveTo(Map::common::MapLatLong* position, Map::common::MapStatus* status);
    int32_t AddMarker(const quv::ui::MapMarker* marker, Map::common::MapStatus* status);
    int32_t RemoveNaviIcon(quv::ui::MapNaviIconId icon);
    int32_t DirectionMoveToStep(int stepindex, bool autoZoom, Map::common::MapStatus* status);
    int32_t NorthUpMode();
    int32_t EnableAutoNavi(Map::common::MapStatus*) { return 0; }
    int32_t DisableAutoNavi(Map::common::MapStatus*) { return 0; }
    int32_t UpdatePositioning(Map::common::MapLatLong* position, float accuracy,
                              Map::common::MapStatus* status);
    int32_t ShowNaviIcon(bool show, quv::ui::MapNaviIconId icon, Map::common::MapLatLong* position,
                         bool mapCentered, Map::common::MapStatus* status);
    int32_t EnableTraffic(bool enable, Map::common::MapStatus* status);
    int32_t DisableTraffic();
    void UpdateStatus();

    // World-pixel grid conversions (the grid's origin at 2^28, X along latitude).
    int32_t getPixelToLatLong(quv::ui::MapPixelPoint* pixel, Map::common::MapLatLong* out);
    int32_t getLatLongToPixel(Map::common::MapLatLong* position, quv::ui::MapPixelPoint* out);

    // The map view's handlers.
    void OnStartLoad(quv::ui::MapView*) {}
    void OnFinishLoad(quv::ui::MapView*) {}
    void OnReceivedError(quv::ui::MapView*, int32_t, quv::common::StringUtil) {}
    void OnStartLoadWithRequest(quv::ui::MapView*) {}
    // Binds the view's browser component and loads the map page's test version into it.
    void OnInitializedBrowser(quv::ui::MapView* view);
    void OnProgressChanged(quv::ui::MapView*) {}
    void OnTitleChanged(quv::ui::MapView*) {}
    void OnSslStatusChanged(quv::ui::MapView*) {}

    // The web view's handlers.
    void OnStartLoad(quv::ui::WebView* view) override;
    void OnFinishLoad(quv::ui::WebView* view) override;
    void OnInitializedBrowser(quv::ui::WebView* view) override;

    const JsonCommonParam& Param() const { return mapParam; }
    MapJSContext* ScriptContext() const { return mapJSContext; }
    MapCoreThread* StatusThread() const { return mstatus; }
    // The component the page's extension objects are served to, or null.
    WbcBrowserComponent* ScriptHost() const { return m_scriptHost; }
    quv::ui::MapView* MapViewPtr() const { return mapviewPtr; }
    bool IsNorthUp() const { return northUpMode; }
    const Map::common::MapLatLong& ReferenceCenter() const { return Mapcenter; }
    int32_t ReferenceZoom() const { return ZoomLevel; }

private:
    // Runs the steps every status-reporting operation shares; `update` changes the record.
    template <typename Update>
    int32_t Operate(Map::common::MapStatus* status, MapFunctionId id, Update update);
    // A new status thread for `status` (it becomes Busy); false when none could be made.
    bool NewStatusThread(Map::common::MapStatus* status);
    void SetStatusThread(MapCoreThread* thread);
    // Replaces the script context with a new one; false when none could be made.
    bool NewScriptContext();
    // The browser component the calls go to: the bound one, else the web view's.
    WbcBrowserComponent* HostComponent() const;
    // Takes the script context off the component it serves, when that is still a host.
    void RemoveScriptHandler();
    int32_t BindComponent(WbcBrowserComponent* component);
    int32_t SendWithoutStatus(MapFunctionId id);
    void SendToWebView(const quv::string& text);
    // The per-frame check that sends "MapInit" once its delay has passed.
    static void InitTimerTick(void* self);
    void CancelInitTimer();

    MapCoreInitParam minitParam;
    JsonCommonParam mapParam;
    char* initChar = nullptr;
    void* handler = nullptr;
    WbcBrowserComponent* m_browser_component = nullptr;
    MapJSContext* mapJSContext = nullptr;
    // The component the script context is installed on, or null.
    WbcBrowserComponent* m_scriptHost = nullptr;
    Map::common::MapLatLong Mapcenter{35.68054962158203, 139.7672119140625};
    int32_t ZoomLevel = 8;
    MapCoreThread* mstatus = nullptr;
    int32_t errorCode = 0;
    quv::ui::MapView* mapviewPtr = nullptr;
    quv::ui::WebView* webviewPtr = nullptr;
    bool northUpMode = false;
    // When the pending "MapInit" is due (system microseconds); 0 while none is pending.
    uint64_t m_initDueUsec = 0;
};

// Cycling network handle numbers 0 to 100.
int MapCreateNetworkHandle();
// A new empty status record (the caller's).
Map::common::MapStatus* MapNetworkHandle(int handle);

}  // namespace Map::core
