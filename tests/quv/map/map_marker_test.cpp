// Map markers: constructors leave every field defined, the 2048-byte texts, the popup copy
// stopping at the text's end, and the pixel-relative conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "mapcore/MapMarker.h"

using quv::ui::MapMarker;
using quv::ui::MapPixelPoint;

// A marker built from a position keeps a zero pixel offset, and one built from an offset keeps a
// zero position: the constructors don't convert between the two, whereas SetPixel does.
TEST(MapMarkerTest, ConstructorsDefineEveryField) {
    const Map::common::MapLatLong at{35.5, 139.5};
    const MapPixelPoint px{5, -3};
    const MapMarker markers[] = {MapMarker(), MapMarker(&at), MapMarker(&px)};
    for (const MapMarker& m : markers) {
        EXPECT_FALSE(m.IsDragable || m.IsPopup || m.IsBounce || m.IsVisible || m.Center);
        EXPECT_EQ(m.GetImageUrl(), nullptr);
        EXPECT_EQ(m.GetPopup(), nullptr);
        EXPECT_EQ(m.GetMarkerId(), 0);
        EXPECT_EQ(int(m.IconId), 0);
    }
    EXPECT_EQ(markers[1].LatLon.Lat, 35.5);
    EXPECT_EQ(markers[1].Pixel.X, 0);
    EXPECT_EQ(markers[2].Pixel.X, 5);
    EXPECT_EQ(markers[2].LatLon.Lng, 0.0);
}

// The limit is inclusive, and a refused text leaves the earlier one in place. A null image address
// also changes nothing but returns 0, so success doesn't mean that a new address was stored.
TEST(MapMarkerTest, TextsUpTo2048BytesAreKept) {
    MapMarker m;
    const std::string url2048(2048, 'u'), url2049(2049, 'v');
    EXPECT_EQ(m.SetImageUrl(url2048.c_str()), 0);
    EXPECT_EQ(m.SetImageUrl(url2049.c_str()), quv::ui::MAP_RESULT_URL_TOO_BIG);
    EXPECT_EQ(std::string(m.GetImageUrl()), url2048);
    EXPECT_EQ(m.SetImageUrl(nullptr), 0);
    EXPECT_EQ(std::string(m.GetImageUrl()), url2048);

    EXPECT_EQ(m.SetPopup("first", 5), 0);
    const std::string popup2049(2049, 'p');
    EXPECT_EQ(m.SetPopup(popup2049.c_str(), 2049), quv::ui::MAP_RESULT_POPUP_TOO_BIG);
    EXPECT_STREQ(m.GetPopup(), "first");
    // A length beyond the text stops at its end; a shorter one cuts the copy.
    EXPECT_EQ(m.SetPopup("short", 2048), 0);
    EXPECT_STREQ(m.GetPopup(), "short");
    EXPECT_EQ(m.SetPopup("longer", 4), 0);
    EXPECT_STREQ(m.GetPopup(), "long");
}

TEST(MapMarkerTest, PixelOffsetsConvertAroundTheReference) {
    // SetPixel is given no reference point or zoom, so these shared values must be set before it
    // is called.
    quv::ui::mapview::slatlong = {0.0, 0.0};
    quv::ui::mapview::zoomLevel = 10;
    MapMarker m;
    const MapPixelPoint px{10, 0};
    m.SetPixel(&px);
    EXPECT_EQ(m.Pixel.X, 10);
    // At zoom 10 the scale factor is 2 to the 10th, 1024, so 10 pixels east come to about 0.01376
    // degrees.
    EXPECT_DOUBLE_EQ(m.LatLon.Lng, 10.0 / (1024.0 * 0.709505));
    EXPECT_NEAR(m.LatLon.Lat, 0.0, 1e-6);

    const Map::common::MapLatLong ref{35.68054962158203, 139.7672119140625};
    // Converts each offset to a position and back with an explicit reference, independent of the
    // shared values above. The zero offset must come back to the reference itself.
    for (MapPixelPoint p : {MapPixelPoint{0, 0}, MapPixelPoint{5, 0}, MapPixelPoint{-40, 300}}) {
        // Folds both coordinates into one label for failures: {-40, 300} shows as -39700.
        SCOPED_TRACE(p.X * 1000 + p.Y);
        const auto at = quv::ui::MapPixelToLatLong(ref, 8, p);
        const auto back = quv::ui::MapLatLongToPixel(ref, 8, at);
        EXPECT_EQ(back.X, p.X);
        EXPECT_NEAR(back.Y, p.Y, 1);
        // Only the last point has a positive Y, so it alone checks the vertical direction; a round
        // trip would still succeed if both conversions flipped the sign.
        if (p.Y > 0) {
            EXPECT_GT(at.Lat, ref.Lat) << "Y grows northward";
        }
    }
}
