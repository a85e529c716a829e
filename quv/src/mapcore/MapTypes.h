// The value types of the map interface: positions, result codes, map types, navigation icons
// and the pixel-relative conversion between a pixel offset and a latitude/longitude.
#pragma once

#include <atomic>
#include <cstdint>

namespace Map::common {

struct MapLatLong {
    double Lat = 0.0;
    double Lng = 0.0;
};

enum _MapNetStatus : int32_t {
    MapNetStatusReady = 0,
    MapNetStatusBusy = 1,
    MapNetStatusError = 2,
    MapNetStatusNotStarted = 3,
};
using MapNetStatus = _MapNetStatus;

// The caller's record of one map operation's progress. A status thread writes `Status` while
// the caller polls it.
class MapStatus {
public:
    virtual ~MapStatus() = default;
    int32_t Handle = 0;
    std::atomic<MapNetStatus> Status{MapNetStatusNotStarted};
    int32_t Error = 0;
};

// A status record the map core hands out on its own.
class MapStatusImpl : public MapStatus {};

}  // namespace Map::common

namespace quv::ui {

struct MapPixelPoint {
    int32_t X = 0;
    int32_t Y = 0;
};

// Results of the map operations; a negative value is a kernel error from a status thread.
enum MapResult : int32_t {
    MAP_RESULT_OK = 0,
    MAP_RESULT_INVALID_PARAM = 1,
    MAP_RESULT_ALREADY_INITIALIZED = 4,
    MAP_RESULT_UNAVAILABLE = 5,
    MAP_RESULT_NO_MEMORY = 6,
    MAP_RESULT_NOT_INITIALIZED = 7,
    MAP_RESULT_URL_TOO_BIG = 8,
    MAP_RESULT_POPUP_TOO_BIG = 9,
};

enum MapType : int32_t { MAP_NORMAL = 0, MAP_SATELLITE = 1, MAP_HYBRID = 2 };

enum MapNaviIconId : int32_t {
    MapNaviDefaultIcon = 1,
    MapNaviWalkingIcon = 2,
    MapNaviCarIcon = 3,
    MapNaviBookMarkIcon = 4,
};

using MarkerId = int32_t;

// The position `pixel` pixels away from `reference` at zoom `zoom` (Y grows northward).
Map::common::MapLatLong MapPixelToLatLong(const Map::common::MapLatLong& reference, int32_t zoom,
                                          const MapPixelPoint& pixel);
// The inverse: the pixel offset of `position` from `reference`, rounded to the nearest pixel.
MapPixelPoint MapLatLongToPixel(const Map::common::MapLatLong& reference, int32_t zoom,
                                const Map::common::MapLatLong& position);

namespace mapview {
// The zoom and running centre of the map view's pixel-relative centring; each map view
// initialisation stores its zoom here.
extern int32_t zoomLevel;
extern Map::common::MapLatLong slatlong;
}  // namespace mapview

}  // namespace quv::ui
