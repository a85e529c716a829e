// The map's script context: sends encoded parameter records and named calls to the map page
// through its core, builds those calls, and serves the page's extension objects ("MapExt",
// "MapEvent") whose reported property values it collects.
#pragma once

#include <kiv/wbc.h>

#include <cstdint>
#include <string>

#include "mapcore/javascript_ni/JSInvokerScript.h"
#include "mapcore/javascript_ni/JsonEncoder.h"

namespace Map::core {

class MapCore;

// Values the page reports: 0 latitude, 1 longitude, 2 zoom level, 3 map type.
class MapExt {
public:
    void SetValue(int32_t id, double d, int i);

    double Latitude = 0.0;
    double Longitude = 0.0;
    int32_t ZoomLevel = 0;
    int32_t Type = 0;
};

// Serves the page's extension objects once installed as its component's handler, so the
// page's reports reach `setProperty`.
class MapJSContext : public WbcJSPrivilegeExtObjectHandler {
public:
    static constexpr int c_readyFlags = 10;
    // The address of the local map page (the engine reads its `\` as `/`).
    static constexpr const char* c_localPage = "file:///mapview\\loadmapview.htm";

    explicit MapJSContext(MapCore* core) : core(core) {}
    ~MapJSContext() override;
    MapJSContext(const MapJSContext&) = delete;
    MapJSContext& operator=(const MapJSContext&) = delete;

    // The map page's test version, loaded into a browser component handed to the map view:
    // empty by default (nothing is loaded); only https or loopback http addresses are taken.
    // False, keeping the old address, for any other.
    static bool SetTestPageUrl(const std::string& url);
    static const std::string& TestPageUrl();

    // Installs this context as the handler of the core's browser component (0 while the core
    // has none yet: it is installed once one arrives).
    int32_t RegisterScript();
    // Loads the test page into the core's host; 0 and nothing sent while none is set.
    int32_t LoadJSLib();
    int32_t Evaluate(const char* script);
    int32_t JsEvaluate(const JsonCommonParam* param);
    int32_t JsEvaluateForInit(const JsonCommonParam* param);
    // Sends and collects the page's next reports into `result`.
    int32_t Evaluate(const char* script, MapExt* result);
    // Sends; with `wait` sleeps up to 10 times 500 microseconds for the page to finish.
    int32_t Evaluate(const char* script, bool wait);

    // Built calls (the caller's), or null.
    JSInvokerScript* PrepareMethod(const char* name);
    JSInvokerScript* PrepareMethod(const char* name, int n);
    JSInvokerScript* PrepareMethod(const char* name, double lat, double lan);
    JSInvokerScript* PrepareMethod(const char* name, double lat, double lan, int zoom);
    JSInvokerScript* PrepareMethod(const char* name, double lat, double lan, bool drag, bool bounce,
                                   const char* url, const char* popup);
    JSInvokerScript* PrepareDirectionMethod(const char* name, const char* a, const char* b);
    JSInvokerScript* PrepareDirectionMethod2(const char* name, double fromLat, double fromLng,
                                             double toLat, double toLng);

    // The extension objects. Name buffers are new arrays of the caller's.
    int32_t declareObject(char16_t** objects, int32_t* count) override;
    int32_t declareProperty(int32_t object, char16_t** properties, char16_t** methods) override;
    // True only for the local map page and the test page's origin.
    bool auth(int32_t object, const char16_t* origin, bool secure) override;
    void getProperty(int32_t, int32_t, WbcJSPrivilegeExtObjectVariant*) override {}
    // Collects a reported value and passes it on to the core.
    void setProperty(int32_t object, int32_t property,
                     const WbcJSPrivilegeExtObjectVariant* value) override;
    void invokeMethod(int32_t, int32_t, WbcJSPrivilegeExtObjectVariant*) override {}

    MapExt* GetMapExt() const { return mapExt; }
    int32_t ReportCount() const { return gCount; }
    bool IsReady(int index) const { return index >= 0 && index < c_readyFlags && ready[index]; }
    void SetStatusFinished() { JSStatusFinish = true; }

private:
    int32_t Send(char* call);

    JsonEncoder encoder;
    MapCore* core;
    MapExt* mapExt = nullptr;
    MapExt* resultObject = nullptr;
    bool ready[c_readyFlags] = {};
    int32_t gCount = 0;
    bool JSStatusFinish = false;
};

}  // namespace Map::core
