// The map view: a scroll view showing a map page in a browser window, with the map interface
// (initialise, move, zoom, markers, icons, traffic, pixel conversions) that its map core
// carries out. Touches go to the page as mouse events and to the application's listener as
// map pixel points.
#pragma once

#include <kiv/wbc.h>

#include <cstdint>
#include <vector>

#include "common/string_util.h"
#include "mapcore/MapCore.h"
#include "mapcore/MapMarker.h"
#include "mapcore/MapTypes.h"
#include "math/rect.h"
#include "misc/url/url.h"
#include "widget/w_scroll_view_base.h"
#include "widget/w_web.h"

namespace quv {
// Binds a scroll view, an embedded browser and a map core into one widget. The browser side calls
// in through the two peer bases, the application through the map interface, which reports back by
// status codes and the touch listener. The core pointer ties the halves together: while it is null
// the map calls answer that the map is not initialised, so Initialize has to come before the rest.
// Several interface calls and many peer notifications are present only to complete their
// interfaces and change nothing.
class WebPlane;
}

namespace quv::ui {

// Declared ahead because the listener's methods take a MapView pointer before the class itself is
// defined.
class MapView;

// The application's touch listener; the last argument is always 0.
class MapEventListener {
public:
    virtual ~MapEventListener() = default;
    // The handlers have empty bodies rather than being pure, so a listener overrides just the
    // touches it cares about.
    virtual void OnMapTouchDown(MapView*, MapPixelPoint*, int) {}
    virtual void OnMapTouchUp(MapView*, MapPixelPoint*, int) {}
    virtual void OnMapTouchMove(MapView*, MapPixelPoint*, MapPixelPoint*, int) {}
};

// The two peer bases are separate subobjects, so a pointer to either one differs from the MapView
// address. Convert between them with typed casts and never through void*.
class MapView : public ScrollViewBase, public WbcBrowserComponentPeer, public WbcWindowPeer {
public:
    // The end marker is zero because the view has no registered parts of its own, in line with
    // RegisterWidget and GetRegisterWidget below.
    enum : int32_t { REGISTER_ID_END = 0 };
    // Unscoped with a fixed int32_t base, so a value passes as reportError's code without a cast.
    enum WEB_ERR : int32_t {
        WEBVIEW_ERROR_UNSUPPORTED_MIMETYPE = 16,
        WEBVIEW_ERROR_UNSUPPORTED_SCHEME = 17,
    };
    // The page size the view lays itself out for once a page has loaded.
    static constexpr int c_pageWidth = 1680;
    static constexpr int c_pageHeight = 1024;

    MapView(Widget* parent, CreateParam* param);
    ~MapView() override;

    static const char* TypeName() { return m_widget_type; }
    // Compares addresses, not text: a string with the same letters in another buffer does not
    // match. Callers should pass TypeName(), as MapViewParam::Set does. Anything else is handed up
    // to the scroll view base, so a match on a base type also answers true.
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || ScrollViewBase::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }
    // Ends the map (so no engine callback reaches a deleted core) and the inner web view.
    void DestroyWidget() override;
    void UpdateSize() override;
    // Names Widget::Update directly, so an Update belonging to the scroll view base would not run
    // for this view.
    void Update() override { Widget::Update(); }
    void OnDraw(graph::DrawInfo& info) override;
    int32_t HandleTouchEvent(Event* e) override;
    // Drag gestures reach HandleGestureEvent, then the scroll view base.
    int32_t HandleGestureMultiEvent(Event* e) override;
    void OnPartsLayoutUpdated(bool dirty) override { ScrollViewBase::OnPartsLayoutUpdated(dirty); }
    virtual int32_t HandleGestureEvent(Event* e);

    // The map interface; 7 without a core.
    int32_t Initialize(Map::common::MapStatus* ioStatus, MapEventListener* listener,
                       int32_t mapType, Map::common::MapLatLong* latlong, int32_t zoomLevel,
                       int32_t* mapViewId);
    int32_t Initialize2(Map::common::MapStatus* ioStatus, MapEventListener* listener,
                        int32_t mapType, Map::common::MapLatLong* latlong, int32_t zoomLevel,
                        MapNaviIconId iconId, int32_t* mapViewId);
    int32_t Destroy();
    int32_t SetEventListener(MapEventListener* listener);
    int32_t SetType(MapType type, Map::common::MapStatus* status);
    int32_t ZoomIn(Map::common::MapStatus* status);
    int32_t ZoomOut(Map::common::MapStatus* status);
    int32_t GetZoomLevel(int* out);
    int32_t SetZoomLevel(int level, Map::common::MapStatus* status);
    // The first argument's type picks the overload, geographic here and pixel below. A bare
    // nullptr fits both and does not compile, so it would need a cast; the same holds for MoveTo.
    int32_t SetCenter(Map::common::MapLatLong* center, Map::common::MapStatus* status);
    // Moves the running centre by a pixel offset from the last one.
    int32_t SetCenter(MapPixelPoint* pixel, Map::common::MapStatus* status);
    int32_t GetCenter(Map::common::MapLatLong* out, Map::common::MapStatus* status);
    int32_t GetCenter(MapPixelPoint* out);
    int32_t MoveTo(MapPixelPoint* pixel, Map::common::MapStatus* status);
    int32_t MoveTo(Map::common::MapLatLong* position, Map::common::MapStatus* status);
    int32_t AddMarker(MapMarker* marker, Map::common::MapStatus* status);
    int32_t RemoveNaviIcon(MapNaviIconId icon);
    int32_t EnableTraffic(bool enable, Map::common::MapStatus* status);
    int32_t DisableTraffic();
    int32_t NorthUpMode();
    int32_t DirectionMoveToStep(int stepindex, bool autoZoom, Map::common::MapStatus* status);
    int32_t ConvertToLatLong(const MapPixelPoint* pixel, Map::common::MapLatLong* out);
    int32_t ConvertToPixel(Map::common::MapLatLong* position, MapPixelPoint* out);
    // Accepted without effect.
    int32_t GetCurrentBounds(MapPixelPoint*, MapPixelPoint*) { return Accepted(); }
    // Neither bound is written, even when the result is 0, so a caller has to give its two points
    // values beforehand.
    int32_t GetCurrentBounds(Map::common::MapLatLong*, Map::common::MapLatLong*) {
        return Accepted();
    }
    // No image comes back through this call; the result is only the status from Accepted.
    int32_t GetCurrentTileImagePNG() { return Accepted(); }
    int32_t GetMapExportUrl() { return Accepted(); }
    int32_t SetMapImportedUrl() { return Accepted(); }
    int32_t AddNaviIcon() { return Accepted(); }
    // The result is a status and not a yes or no: with a core it is 0 for every point, inside the
    // map or outside it.
    int32_t IsOnMap(MapPixelPoint*) { return Accepted(); }
    int32_t IsOnMap(Map::common::MapLatLong*) { return Accepted(); }
    int32_t Rotate() { return Accepted(); }
    int32_t Transpose() { return Accepted(); }
    int32_t SetTileColor() { return Accepted(); }
    int32_t ResetTileColor() { return Accepted(); }
    int32_t RemoveImage() { return Accepted(); }
    int32_t RemoveMarker() { return Accepted(); }
    int32_t ClearDirectionFromMap() { return Accepted(); }
    int32_t ClearMarkerFromMap() { return Accepted(); }

    // Browser hosting.
    int32_t ShowUrlMode(Url url);
    int32_t StopLoading();
    void Sleep();
    int32_t ReplyBrowserComponent(WbcBrowserComponent* component);
    int32_t RegisterAttribute(const char* url);
    // Registration keeps nothing: it answers 0, and GetRegisterWidget still returns null
    // afterwards, so callers must be ready for null.
    int32_t RegisterWidget(Widget*, int32_t, bool) { return 0; }
    void UnRegisterWidget(int32_t) {}
    Widget* GetRegisterWidget(int32_t) const { return nullptr; }
    int32_t addDrawObj(graph::DrawObj* obj);
    void reportError(int32_t code, common::StringUtil text);
    math::v2 ConvertCoordinateQuvToCss(math::v2 point);
    int32_t setViewPort(math::rect area);
    // Reports 0 without moving anything; the offset is ignored.
    int32_t moveTexture(math::v2) { return 0; }
    void SetDirectionParam(char*, int, char*, int, int) {}

    // Window peer.
    int32_t initializeWindow(WbcWindow* window) override;
    int32_t destroyWindow() override;
    int32_t createTexture(int width, int height, WbcTexturePeer** out) override;
    int32_t notifyContentSize(int width, int height) override;

    // Component peer.
    void loadStarted() override;
    void loadFinished() override;
    void unsupportedMimeType(const char* url, uint32_t urlLength, const char* mimeType,
                             uint32_t mimeLength) override;
    // From here to the end of the component peer the notifications are dropped. Within that peer
    // only loadStarted, loadFinished and unsupportedMimeType have bodies elsewhere; a URL change
    // reported here, for instance, leaves m_weburl as it was.
    void unsupportedScheme(const char*, uint32_t) override {}
    void currentUrlChanged(const char*, uint32_t) override {}
    void currentTitleChanged(const char*, uint32_t) override {}
    void historyStackStatusChanged(bool, bool) override {}
    void focusedAnchorChanged(const char*, uint32_t, const char*, uint32_t) override {}
    void securityStatusChanged(securityStatus) override {}
    // Dialog requests end in these empty bodies, so m_messageDialogListener plays no part in them.
    void requestWindowAlert(char*, uint32_t, void*) override {}
    void requestWindowConfirm(char*, uint32_t, void*) override {}
    void requestWindowPrompt(char*, uint32_t, char*, uint32_t, void*) override {}
    void requestWindowClose(int32_t, void*) override {}
    void initializeIME(char*, uint32_t, int32_t, uint32_t, int32_t, int32_t, int32_t, int32_t,
                       void*) override {}
    void shutdownIME(void*) override {}
    void pendingDownloadCountChanged(int32_t) override {}
    void replyServerCertificateInformationCount(uint32_t, void*) override {}
    void replyServerCertificateInformation(char*, uint32_t, char*, uint32_t, double, double, char*,
                                           uint32_t, char*, uint32_t, void*) override {}
    void requestConfirmJavaScript(int32_t, void*) override {}
    void requestBadCertificate(certErrCode, void*) override {}
    void requestNavigationWarning(navigationWarningEventType, void*) override {}
    void requestBasicAuthentication(const char*, uint32_t, const char*, uint32_t, const char*,
                                    uint32_t, const char*, uint32_t, bool, void*) override {}
    void requestNetworkErrorOnBody(void*) override {}
    void replyThumbnailImage(uint32_t, uint32_t, pixelFormat, void*, uint32_t, void*) override {}
    void requestFileChooser(const char*, uint32_t, void*) override {}
    void onDownloadStart(const char*, uint32_t, const char*, uint32_t, void*) override {}
    void onDownloadProgress(void*, uint32_t, void*) override {}
    void onDownloadCompleted(int32_t, void*) override {}

    // The pointer getters return the members as they stand, and these start as null, so a caller
    // has to test the result before using it.
    WebViewCore* GetBrowserCore() const { return browserCore; }
    Map::core::MapCore* GetCore() const { return core; }
    WbcBrowserComponent* GetBrowserComponent() const { return m_browser_component; }
    const MapViewDelegate* GetDelegate() const { return m_delegate; }
    // Returns a reference to the member: it shows later changes to the address and must not be
    // kept beyond the life of the view.
    const Url& GetStoredUrl() const { return m_weburl; }
    int32_t MovingCount() const { return movingCount; }
    const MapPixelPoint& EventPoint() const { return eventPoint; }

protected:
    // One shared pointer whose address serves as the type's identity in IsInherit, so it must stay
    // a single definition.
    static const char* const m_widget_type;

    // Takes the arguments of Initialize. It has no icon argument, so the icon given to Initialize2
    // has to be dealt with outside this helper.
    int32_t initializeHelper(Map::common::MapStatus* ioStatus, MapEventListener* listener,
                             int32_t mapType, Map::common::MapLatLong* latlong, int32_t zoomLevel,
                             int32_t* mapViewId);
    // Gives the calls without effect the same precondition as the working ones: 0 once a core
    // exists, MAP_RESULT_NOT_INITIALIZED before that.
    int32_t Accepted() const { return core ? 0 : MAP_RESULT_NOT_INITIALIZED; }
    // Sends one touch to the page; true when the page took it.
    bool SendTouch(int type, int button, const math::v2& css);

    WebViewCore* browserCore = nullptr;
    // A plain pointer that the view's type does nothing to keep alive, so the listener must stay
    // valid while it is set.
    MapEventListener* Listener = nullptr;
    MapPixelPoint eventPoint;
    bool m_busy = false;
    Url m_weburl;
    const MapViewDelegate* m_delegate = nullptr;
    MessageDialogListener* m_messageDialogListener = nullptr;
    WbcBrowserComponent* m_browser_component = nullptr;
    WbcWindow* m_window = nullptr;
    bool m_viewport_flag = false;
    // Holds raw pointers: clearing or destroying the vector frees its own storage but not the
    // planes.
    std::vector<WebPlane*> m_web_plane;
    math::v2 m_touch_moving{0, 0};
    int32_t movingCount = 0;
    // Doubles as the initialised flag, since Accepted tests nothing else. It has to return to null
    // whenever the core goes away, or those calls would go on reporting success.
    Map::core::MapCore* core = nullptr;
    // The small identifier handed out for this view by Initialize (0 while none).
    int32_t m_viewId = 0;
};

}  // namespace quv::ui
