// One map marker: position (given directly or as a pixel offset), flags, icon and the owned
// image address and popup text, each at most 2048 bytes.
#pragma once

#include <cstdint>

#include "mapcore/MapTypes.h"

namespace quv::ui {

class MapMarker {
public:
    static constexpr uint32_t c_maxTextBytes = 2048;

    MapMarker();
    explicit MapMarker(const Map::common::MapLatLong* latlong);
    explicit MapMarker(const MapPixelPoint* pixel);
    ~MapMarker();
    MapMarker(const MapMarker&) = delete;
    MapMarker& operator=(const MapMarker&) = delete;

    void SetDragable(bool dragable) { IsDragable = dragable; }
    bool GetDragable() const { return IsDragable; }
    // 0, MAP_RESULT_URL_TOO_BIG (the old address kept) or MAP_RESULT_NO_MEMORY.
    int32_t SetImageUrl(const char* url);
    const char* GetImageUrl() const { return ImageUrl; }
    // Copies at most `length` bytes, stopping at the text's end; 0, MAP_RESULT_POPUP_TOO_BIG
    // (the old popup kept) or MAP_RESULT_NO_MEMORY.
    int32_t SetPopup(const char* text, uint32_t length);
    const char* GetPopup() const { return PopuString; }
    // Stores the pixel and derives the position from the map view's running centre and zoom.
    void SetPixel(const MapPixelPoint* pixel);
    void SetBounce(bool bounce) { IsBounce = bounce; }
    bool GetBounce() const { return IsBounce; }
    void SetVisible(bool visible) { IsVisible = visible; }
    void SetCenter(bool center) { Center = center; }
    void SetIconId(MapNaviIconId icon) { IconId = icon; }
    MarkerId GetMarkerId() const { return Id; }

    bool IsDragable = false;
    char* ImageUrl = nullptr;
    bool IsPopup = false;
    bool IsBounce = false;
    char* PopuString = nullptr;
    Map::common::MapLatLong LatLon;
    MapPixelPoint Pixel;
    MarkerId Id = 0;
    bool IsVisible = false;
    bool Center = false;
    MapNaviIconId IconId = MapNaviIconId(0);
};

}  // namespace quv::ui
