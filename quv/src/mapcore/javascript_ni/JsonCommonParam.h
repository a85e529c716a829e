// The map state that every call to the map page carries, and its two JSON texts: the full
// parameter text and the initialisation text, each written at byte 30 of a 4096-byte buffer
// that leaves room for the call around it.
#pragma once

#include <cstdint>

#include "mapcore/MapMarker.h"

namespace Map::core {

class JsonCommonParam {
public:
    static constexpr int c_bufferSize = 4096;
    static constexpr int c_textOffset = 30;
    // The call's prefix, the text, ");" and the zero byte must fit the buffer.
    static constexpr int c_maxTextBytes = c_bufferSize - c_textOffset - 3;

    JsonCommonParam() = default;
    ~JsonCommonParam();
    JsonCommonParam(const JsonCommonParam&) = delete;
    JsonCommonParam& operator=(const JsonCommonParam&) = delete;

    void UpdateCenter(Map::common::MapLatLong center) { MapCenter = center; }
    void UpdateZoom(int delta) { MapZoomLevel += delta; }
    void UpdateType(int type) { MapType = type; }
    void UpdateFunction(int id) { FunctionId = id; }
    void UpdateStepIndex(int index) { StepIndex = index; }
    void UpdateAutoZoom(bool) {}

    double getCenterLat() const { return MapCenter.Lat; }
    double getCenterLng() const { return MapCenter.Lng; }
    int getZoomLevel() const { return MapZoomLevel; }
    int getMapType() const { return MapType; }
    double getMarkerLat() const { return Marker.LatLon.Lat; }
    double getMarkerLng() const { return Marker.LatLon.Lng; }
    int getIconId() const { return IconId; }
    int getDragable() const { return Marker.IsDragable ? 1 : 0; }
    int getVisible() const { return Visible; }
    int getCenter() const { return 1; }
    const char* getPopup() const { return Marker.PopuString ? Marker.PopuString : ""; }
    double getAccuracy() const { return 0.0; }
    double getTrueHeading() const { return 0.0; }
    double getMagHeading() const { return 0.0; }
    const char* getImageUrl() const { return ""; }
    const char* getDirectionFrom() const { return DirectionFrom ? DirectionFrom : ""; }
    const char* getDirectionTo() const { return DirectionTo ? DirectionTo : ""; }
    int getDirectionMode() const { return TravelMode; }
    int getDirectionStepIndex() const { return StepIndex; }
    int getFunctionOpcode() const { return FunctionId; }
    double getInitLat() const { return InitLatlng.Lat; }
    double getInitLng() const { return InitLatlng.Lng; }
    int getInitZoomLevel() const { return InitZoom; }
    int getInitMapType() const { return InitType; }
    int getInitIcon() const { return InitIcon; }
    int encode(char*) { return 0; }

    // 0 with a new buffer (array new, the caller's) and the text's end offset, or
    // MAP_RESULT_NO_MEMORY with no buffer when it cannot be allocated or the text would not
    // fit it (a text is never cut).
    int Serialize(char** paramList, int* paramLen) const;
    int SerializeInitParam(char** paramList, int* paramLen) const;

    // Replaces a route end with a copy of `text` (null clears it).
    void SetDirectionFrom(const char* text);
    void SetDirectionTo(const char* text);

    Map::common::MapLatLong MapCenter;
    int32_t MapZoomLevel = 0;
    int32_t MapType = 0;
    quv::ui::MapMarker Marker;
    float Accuracy = 0;
    float TrueHeading = 0;
    float MagnHeading = 0;
    char* DirectionFrom = nullptr;
    char* DirectionTo = nullptr;
    int32_t TravelMode = 0;
    int32_t StepIndex = 0;
    bool AutoZoom = false;
    int32_t IconId = 0;
    int32_t MapCentered = 0;
    int32_t Visible = 1;
    int32_t FunctionId = 0;
    int32_t InitType = 0;
    Map::common::MapLatLong InitLatlng;
    int32_t InitZoom = 8;
    int32_t InitIcon = 0;
};

// The UTF-8 form of one code point (up to 0x7FFFFFFF, in up to six bytes); its byte count,
// 0 for a null buffer.
int MapUnicodeToUTF8Char(unsigned char* utf8char, unsigned long unicode);

}  // namespace Map::core
