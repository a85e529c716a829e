// The map marker and the pixel-relative conversion it shares with the map view.
#include "mapcore/MapMarker.h"

#include <cmath>
#include <cstring>
#include <new>

#include "std/stdc/kiv_quv_stdio.h"

namespace quv::ui {

namespace mapview {
// Converts between pixel offsets and positions on a Mercator map, and keeps a marker's texts as
// owned copies. Both conversions work relative to a reference centre and zoom. SetPixel takes
// these from the two shared variables here, so its result depends on what they hold at the time of
// the call.
int32_t zoomLevel = 10;
Map::common::MapLatLong slatlong;
}  // namespace mapview

namespace {

constexpr float c_pi = 3.1415927f;
constexpr float c_latScale = 40.743664f;
// Pixels per degree of longitude at zoom 0, doubled by each zoom level: at zoom 10 a degree spans
// 0.709505 * 1024, about 727 pixels.
constexpr double c_lngScale = 0.709505;

// The Mercator ordinate of a latitude, in single precision.
float Mercator(double lat) {
    const float t = std::tan(float(lat) * c_pi / 180.0f);
    // This is asinh(t): 0 at the equator, negative to the south, and growing without bound towards
    // the poles.
    return std::log(t + std::sqrt(1.0f + t * t));
}

float ZoomScale(int32_t zoom) {
    return std::pow(2.0f, float(zoom));
}

// A zero-filled copy of the first `length` bytes of `text`, or null.
char* CopyText(const char* text, size_t length) {
    char* copy = new (std::nothrow) char[length + 1]();
    if (copy) std::memcpy(copy, text, length);
    return copy;
}

}  // namespace

Map::common::MapLatLong MapPixelToLatLong(const Map::common::MapLatLong& reference, int32_t zoom,
                                          const MapPixelPoint& pixel) {
    const float scale = ZoomScale(zoom);
    const float v = Mercator(reference.Lat) + float(pixel.Y) / (scale * c_latScale);
    Map::common::MapLatLong out;
    // Half the difference of the exponentials is sinh(v), so the arctangent turns the ordinate
    // back into a latitude in radians.
    out.Lat = std::atan(0.5f * (std::exp(v) - std::exp(-v))) * 180.0f / c_pi;
    out.Lng = reference.Lng + double(pixel.X) / (double(scale) * c_lngScale);
    return out;
}

MapPixelPoint MapLatLongToPixel(const Map::common::MapLatLong& reference, int32_t zoom,
                                const Map::common::MapLatLong& position) {
    const float scale = ZoomScale(zoom);
    MapPixelPoint out;
    out.X = int32_t(std::lround((position.Lng - reference.Lng) * double(scale) * c_lngScale));
    out.Y = int32_t(
        std::lround((Mercator(position.Lat) - Mercator(reference.Lat)) * scale * c_latScale));
    return out;
}

MapMarker::MapMarker() = default;

MapMarker::MapMarker(const Map::common::MapLatLong* latlong) {
    if (latlong) LatLon = *latlong;
}

MapMarker::MapMarker(const MapPixelPoint* pixel) {
    // Only the offset is kept; LatLon stays at 0, 0 until SetPixel derives it.
    if (pixel) Pixel = *pixel;
}

MapMarker::~MapMarker() {
    delete[] ImageUrl;
    delete[] PopuString;
}

int32_t MapMarker::SetImageUrl(const char* url) {
    if (!url) return MAP_RESULT_OK;
    const size_t length = std::strlen(url);
    if (length > c_maxTextBytes) {
        kiv_quv_printf("MAP_RESULT_URL_TOO_BIG");
        return MAP_RESULT_URL_TOO_BIG;
    }
    // Copying before the old text is freed keeps the old one when memory runs out, and lets `url`
    // be the marker's current ImageUrl.
    char* copy = CopyText(url, length);
    if (!copy) return MAP_RESULT_NO_MEMORY;
    delete[] ImageUrl;
    ImageUrl = copy;
    return MAP_RESULT_OK;
}

int32_t MapMarker::SetPopup(const char* text, uint32_t length) {
    if (!text) return MAP_RESULT_OK;
    // The test is on the stated length, not on the text: 3000 is refused even for a short string.
    if (length > c_maxTextBytes) {
        kiv_quv_printf("MAP_RESULT_POPUP_TOO_BIG");
        return MAP_RESULT_POPUP_TOO_BIG;
    }
    char* copy = CopyText(text, strnlen(text, length));
    if (!copy) return MAP_RESULT_NO_MEMORY;
    delete[] PopuString;
    PopuString = copy;
    return MAP_RESULT_OK;
}

void MapMarker::SetPixel(const MapPixelPoint* pixel) {
    if (!pixel) return;
    Pixel = *pixel;
    LatLon = MapPixelToLatLong(mapview::slatlong, mapview::zoomLevel, *pixel);
}

}  // namespace quv::ui
