// The map core over the recording engine: the operation steps and their results, the record
// each operation sends, page loading with the delayed initialisation call, the hosts, the
// pixel grid, the named calls and the page's extension objects.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "map_fixture.h"

namespace quv_map_test {
namespace {

using Map::common::MapLatLong;
using Map::common::MapStatus;
using Map::core::MapCore;
using quv::ui::MapPixelPoint;

// The map core turns each operation into an update of one parameter record, encodes that record as
// text and hands the text to a browser component that only records what it is given. The tests
// therefore read the result in two places, the record in the core and the list of loads. Binding a
// component or web view creates the script context that operations need, and an accepted operation
// with a status starts a thread that reports into it. The page answers through extension objects,
// whose reports go to a caller's result and to the map state.
const MapLatLong kTokyo{35.68054962158203, 139.7672119140625};

class MapCoreTest : public MapFixture {
protected:
    // A core bound directly to the recording component and initialised at Tokyo, zoom 8.
    void Start() {
        // Binding comes first because it creates the context; the second call sets position and
        // zoom and starts the status thread.
        ASSERT_EQ(core.Initialize(&status, &component), 0);
        MapLatLong at = kTokyo;
        ASSERT_EQ(core.Initialize(&status, nullptr, quv::ui::MAP_NORMAL, &at, 8, nullptr), 0);
        ASSERT_TRUE(WaitReady(status));
        // Loads made while starting are dropped, so a test can count its own calls from zero.
        component.loads.clear();
    }
    // The last operation's thread ends before the host is reset.
    void TearDown() override {
        if (core.StatusThread()) core.StatusThread()->Join();
        MapFixture::TearDown();
    }
    // The record outlives the core, whose last status thread writes to it.
    MapStatus status;
    MapCore core;
};

TEST_F(MapCoreTest, OperationsFailInOrderWithoutContextStatusOrMemory) {
    struct Row {
        const char* name;
        std::function<int32_t(MapCore&, MapStatus*)> op;
    };
    MapLatLong at = kTokyo;
    MapPixelPoint px{1, 2};
    quv::ui::MapMarker marker(&at);
    const Row rows[] = {
        {"SetType", [](MapCore& c, MapStatus* s) { return c.SetType(quv::ui::MAP_HYBRID, s); }},
        {"ZoomIn", [](MapCore& c, MapStatus* s) { return c.ZoomIn(s); }},
        {"ZoomOut", [](MapCore& c, MapStatus* s) { return c.ZoomOut(s); }},
        {"SetZoomLevel", [](MapCore& c, MapStatus* s) { return c.SetZoomLevel(3, s); }},
        {"SetCenter", [&](MapCore& c, MapStatus* s) { return c.SetCenter(&at, s); }},
        {"SetCenterPx", [&](MapCore& c, MapStatus* s) { return c.SetCenter(&px, s); }},
        {"MoveTo", [&](MapCore& c, MapStatus* s) { return c.MoveTo(&at, s); }},
        {"MoveToPx", [&](MapCore& c, MapStatus* s) { return c.MoveTo(&px, s); }},
        {"AddMarker", [&](MapCore& c, MapStatus* s) { return c.AddMarker(&marker, s); }},
        {"ShowNaviIcon",
         [&](MapCore& c, MapStatus* s) {
             return c.ShowNaviIcon(true, quv::ui::MapNaviCarIcon, &at, true, s);
         }},
        {"UpdatePositioning",
         [&](MapCore& c, MapStatus* s) { return c.UpdatePositioning(&at, 1.0f, s); }},
        {"DirectionMoveToStep",
         [](MapCore& c, MapStatus* s) { return c.DirectionMoveToStep(2, true, s); }},
        {"EnableTraffic", [](MapCore& c, MapStatus* s) { return c.EnableTraffic(true, s); }},
    };
    // The checks run in the order the core makes them: without a context the status is not looked
    // at, with a context a null status is refused before a thread starts, and with both the call
    // goes out.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MapStatus record;  // outlives the core, which joins its thread
        MapCore fresh;
        EXPECT_EQ(row.op(fresh, &record), quv::ui::MAP_RESULT_NOT_INITIALIZED);
        EXPECT_EQ(record.Status.load(), Map::common::MapNetStatusNotStarted);
        // Binding with a null status starts no thread, so the null thread checked below speaks for
        // the refused operation alone.
        ASSERT_EQ(fresh.Initialize(nullptr, &component), 0);
        EXPECT_EQ(row.op(fresh, nullptr), quv::ui::MAP_RESULT_INVALID_PARAM);
        EXPECT_EQ(fresh.StatusThread(), nullptr);
        EXPECT_EQ(row.op(fresh, &record), 0);
        EXPECT_TRUE(WaitReady(record));
    }
    // The refused attempts must not have sent anything, and neither must the binding.
    EXPECT_TRUE(component.loads.size() == std::size(rows)) << "one call per accepted operation";
    MapCore fresh;
    // These two take no status, so the missing context is the failure they can show.
    EXPECT_EQ(fresh.RemoveNaviIcon(quv::ui::MapNaviCarIcon), 7);
    EXPECT_EQ(fresh.DisableTraffic(), 7);
    int zoom = -1;
    EXPECT_EQ(fresh.GetZoomLevel(nullptr), 7);
    // Reading the zoom needs no context; before initialisation the level is 0.
    EXPECT_EQ(fresh.GetZoomLevel(&zoom), 0);
    EXPECT_EQ(zoom, 0);
}

TEST_F(MapCoreTest, EachOperationSendsTheWholeRecordWithItsFunctionId) {
    Start();
    struct Row {
        const char* name;
        std::function<int32_t()> op;
        int function_id;
        std::function<void(const Map::core::JsonCommonParam&)> check;
    };
    MapLatLong there{34.5, 135.25};
    // A pixel 480 left of and 270 above the grid centre, 2^28 on both axes, is the one that
    // converts to latitude and longitude 0.
    MapPixelPoint origin{int32_t(268435456 - 480), int32_t(268435456 - 270)};
    quv::ui::MapMarker marker(&there);
    marker.SetCenter(true);
    marker.SetDragable(true);
    ASSERT_EQ(marker.SetPopup("Gate 'B'", 8), 0);
    using P = const Map::core::JsonCommonParam&;
    // The rows share one core and run in order, so each starts from the state the previous ones
    // left: the zoom goes 8, 9, 10, 9 and then straight to 25. Moving a row changes the expected
    // numbers of those after it.
    const Row rows[] = {
        {"ZoomIn", [&] { return core.ZoomIn(&status); }, 266,
         [](P p) { EXPECT_EQ(p.MapZoomLevel, 9); }},
        {"ZoomIn again", [&] { return core.ZoomIn(&status); }, 266,
         [](P p) { EXPECT_EQ(p.MapZoomLevel, 10); }},
        {"ZoomOut", [&] { return core.ZoomOut(&status); }, 267,
         [](P p) { EXPECT_EQ(p.MapZoomLevel, 9); }},
        {"SetZoomLevel", [&] { return core.SetZoomLevel(25, &status); }, 266,
         [](P p) { EXPECT_EQ(p.MapZoomLevel, 25); }},
        {"SetType", [&] { return core.SetType(quv::ui::MAP_HYBRID, &status); }, 282,
         [](P p) { EXPECT_EQ(p.MapType, 2); }},
        {"SetCenter", [&] { return core.SetCenter(&there, &status); }, 298,
         [](P p) { EXPECT_EQ(p.MapCenter.Lat, 34.5); }},
        {"SetCenter pixel", [&] { return core.SetCenter(&origin, &status); }, 298,
         [](P p) {
             EXPECT_EQ(p.MapCenter.Lat, 0.0);
             EXPECT_EQ(p.MapCenter.Lng, 0.0);
         }},
        {"MoveTo", [&] { return core.MoveTo(&there, &status); }, 314,
         [](P p) { EXPECT_EQ(p.MapCenter.Lng, 135.25); }},
        {"UpdatePositioning", [&] { return core.UpdatePositioning(&there, 3.0f, &status); }, 331,
         [](P p) { EXPECT_EQ(p.Accuracy, 0.0f); }},
        {"AddMarker", [&] { return core.AddMarker(&marker, &status); }, 117,
         [](P p) {
             EXPECT_EQ(p.Marker.IconId, quv::ui::MapNaviBookMarkIcon);
             EXPECT_TRUE(p.Marker.Center);
             EXPECT_FALSE(p.Marker.IsDragable) << "drag is not copied";
             EXPECT_STREQ(p.Marker.GetPopup(), "Gate 'B'");
             EXPECT_EQ(p.Marker.LatLon.Lat, 34.5);
         }},
        {"ShowNaviIcon",
         [&] { return core.ShowNaviIcon(false, quv::ui::MapNaviCarIcon, &there, true, &status); },
         330,
         [](P p) {
             EXPECT_EQ(p.IconId, 3);
             EXPECT_EQ(p.MapCentered, 1);
         }},
        {"DirectionMoveToStep", [&] { return core.DirectionMoveToStep(4, true, &status); }, 1435,
         [](P p) { EXPECT_EQ(p.StepIndex, 4); }},
        {"EnableTraffic", [&] { return core.EnableTraffic(true, &status); }, 1562, [](P) {}},
        {"RemoveNaviIcon", [&] { return core.RemoveNaviIcon(quv::ui::MapNaviCarIcon); }, 333,
         [](P) {}},
        {"DisableTraffic", [&] { return core.DisableTraffic(); }, 1563, [](P) {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared for each row, so that exactly one load can be demanded of it.
        component.loads.clear();
        ASSERT_EQ(row.op(), 0);
        EXPECT_EQ(core.Param().FunctionId, row.function_id);
        row.check(core.Param());
        ASSERT_EQ(component.loads.size(), 1u);
        // The whole text is compared with a fresh encoding of the record, so fields that the
        // operation did not touch are covered as well.
        EXPECT_EQ(component.loads[0], Call(core.Param()));
        // The rows share one status record, so the thread of this row has to report before the
        // next operation uses it.
        EXPECT_TRUE(WaitReady(status));
    }
}

TEST_F(MapCoreTest, ZoomingInTwiceFromEightSendsTen) {
    Start();
    // No wait lies between the two calls: the level changes in the call itself and does not depend
    // on the status thread.
    ASSERT_EQ(core.ZoomIn(&status), 0);
    ASSERT_EQ(core.ZoomIn(&status), 0);
    // Quotes travel as entities in the sent text, so the search has to use the same form.
    EXPECT_NE(component.loads.back().find("&quot;level&quot;: &quot;10&quot;"), std::string::npos);
}

TEST_F(MapCoreTest, UnencodableRecordIsSentAsAnEmptyText) {
    Start();
    quv::ui::MapMarker huge;
    // The popup accepts 2048 characters. The failure comes later, when the quotes grow in the
    // encoding, and the operation still returns 0, so its result does not reveal the empty text.
    ASSERT_EQ(huge.SetPopup(std::string(2048, '"').c_str(), 2048), 0);
    ASSERT_EQ(core.AddMarker(&huge, &status), 0);
    ASSERT_EQ(component.loads.size(), 1u);
    EXPECT_EQ(component.loads[0], "");
}

TEST_F(MapCoreTest, ReplacedStatusThreadsLeaveTheRegistry) {
    Start();
    // Each round replaces the thread of the one before. A slot left behind per round would add up
    // to about 300.
    for (int i = 0; i < 300; ++i) {
        MapStatus record;
        ASSERT_EQ(core.ZoomIn(&record), 0) << i;
        ASSERT_NE(record.Handle, -1) << i;
        // The record ends with this pass of the loop, so the thread has to report before that.
        ASSERT_TRUE(WaitReady(record));
    }
    // The slot number is read from the bits above the low eight.
    EXPECT_EQ(Map::Ui::common::MapObject::AddMapObject(nullptr) >> 8, 2)
        << "only the latest thread holds a slot";
}

TEST_F(MapCoreTest, InitialisationWithoutStatusStartsNoThread) {
    MapLatLong at = kTokyo;
    ASSERT_EQ(core.Initialize(nullptr, &component), 0);
    EXPECT_EQ(core.Initialize(nullptr, nullptr, 1, &at, 5, nullptr), 0);
    EXPECT_EQ(core.StatusThread(), nullptr);
    EXPECT_EQ(core.Initialize(&status, nullptr, 1, nullptr, 5, nullptr),
              quv::ui::MAP_RESULT_INVALID_PARAM);
    // The cast picks the component overload, since a bare null would fit several.
    EXPECT_EQ(core.Initialize(&status, static_cast<WbcBrowserComponent*>(nullptr)), 5);
    // A bound component gets the local page first.
    EXPECT_EQ(component.loads.back(), "file:///mapview\\loadmapview.htm");
    EXPECT_EQ(core.Param().InitZoom, 5);
    EXPECT_EQ(core.Param().MapType, 1);
}

TEST_F(MapCoreTest, PageLoadedInTheWebViewGetsMapInitTwoSecondsLater) {
    auto* view = new quv::ui::WebView(scene, nullptr);
    view->SetSize_core(quv::math::v4(960, 544, 0, 0), 0);
    // The component is given to the view after the engine has booted; the loads this causes are
    // cleared so that the page load is counted alone.
    engine.Boot();
    ASSERT_EQ(view->ReplyBrowserComponent(&component), 0);
    component.loads.clear();
    MapLatLong at = kTokyo;
    ASSERT_EQ(core.Initialize(&status, nullptr, 0, &at, 8, nullptr), 0);
    // Binding a view returns 5 even though the local page is loaded, as the next lines show, so
    // the result alone does not tell whether the page went out.
    EXPECT_EQ(core.Initialize(view), 5);
    ASSERT_EQ(component.loads.size(), 1u);
    EXPECT_EQ(component.loads[0], "file:///mapview\\loadmapview.htm");
    // The status has to be ready first; the busy state checked next can then come only from the
    // start of the load.
    ASSERT_TRUE(WaitReady(status));

    core.OnStartLoad(view);
    EXPECT_EQ(status.Status.load(), Map::common::MapNetStatusBusy);
    // The end of the page load starts the two-second delay.
    core.OnFinishLoad(view);
    // A frame is 1000000 / 60 = 16666 microseconds, so 119 of them make 1,983,254, just short of
    // the two seconds. The further second added afterwards passes the mark by a wide margin.
    for (int frame = 0; frame < 119; ++frame) {
        kivTestAdvanceClock(1000000 / 60);
        Pump();
    }
    EXPECT_EQ(component.loads.size(), 1u) << "nothing before two seconds";
    kivTestAdvanceClock(1000000);
    Pump();
    ASSERT_EQ(component.loads.size(), 2u);
    EXPECT_EQ(core.Param().FunctionId, 10);
    Map::core::JsonEncoder encoder;
    // The encoder returns an array made with new[], which the caller has to delete. Encoding the
    // same record again must give the same text as the one sent.
    std::unique_ptr<char[]> init(encoder.EncodeInitParam(&core.Param()));
    EXPECT_EQ(component.loads[1], init.get());
    // One more frame after the deadline would repeat the call if the delay were not cleared when
    // it fires.
    Pump();
    EXPECT_EQ(component.loads.size(), 2u) << "sent once";

    // Calls go through the web view unchanged.
    ASSERT_EQ(core.ZoomIn(&status), 0);
    EXPECT_EQ(component.loads.back(), Call(core.Param()));
}

TEST_F(MapCoreTest, PixelGridConversions) {
    MapPixelPoint px;
    MapLatLong zero{0, 0};
    ASSERT_EQ(core.getLatLongToPixel(&zero, &px), 0);
    EXPECT_EQ(px.X, 268435456);
    EXPECT_EQ(px.Y, 268435456);
    // The two conversions are not inverses: position 0, 0 goes to 2^28 on both axes, but the way
    // back gives 0, 0 for a pixel 480 and 270 less.
    MapPixelPoint origin{268435456 - 480, 268435456 - 270};
    MapLatLong out{9, 9};
    core.getPixelToLatLong(&origin, &out);
    EXPECT_EQ(out.Lat, 0.0);
    EXPECT_EQ(out.Lng, 0.0);
    // Null pointers are accepted with result 0, so the result does not tell whether anything was
    // converted.
    EXPECT_EQ(core.getPixelToLatLong(nullptr, &out), 0);
    EXPECT_EQ(core.getLatLongToPixel(&zero, nullptr), 0);

    // X is linear with 2^29 / 360 steps a degree, so 90 degrees add 2^27 and -45 take off 2^26. Y
    // follows the Mercator curve and falls as the angle grows: 45 degrees take off 75,309,552,
    // where a linear scale would take off 67,108,864.
    struct Row {
        MapLatLong at;
        int32_t x, y;
    };
    // Lat runs along X, Lng along Y; near 2^28 single precision gives steps of 16.
    const Row rows[] = {
        {{90.0, 0.0}, 402653184, 268435456},
        {{-45.0, 0.0}, 201326592, 268435456},
        {{0.0, 45.0}, 268435456, 193125904},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.at.Lat * 1000 + row.at.Lng);
        MapLatLong at = row.at;
        core.getLatLongToPixel(&at, &px);
        EXPECT_EQ(px.X, row.x);
        EXPECT_EQ(px.Y, row.y);
        // Between 2^27 and 2^28 the 24 significant bits of a float leave steps of 16; 193125904 is
        // 12070369 x 16.
        EXPECT_EQ(px.X % 16, 0);
    }
    // The centre is read from a started core, as it needs a position to convert.
    Start();
    MapPixelPoint center;
    ASSERT_EQ(core.GetCenter(&center), 0);
    // GetCenter has a pixel and a position overload, and the cast chooses between them.
    EXPECT_EQ(core.GetCenter(static_cast<MapPixelPoint*>(nullptr)), 1);
}

TEST_F(MapCoreTest, NamedCallsAndTheirForms) {
    Start();
    Map::core::MapJSContext& js = *core.ScriptContext();
    struct Row {
        Map::core::JSInvokerScript* script;
        const char* text;
    };
    // Whole numbers are written plainly, doubles with six decimals and booleans as 1 or 0. Text
    // gets single quotes, with quotes and backslashes escaped. A percent sign becomes %25 because
    // a javascript: address is percent-decoded once before it runs, so %20 has to travel as %2520.
    // The direction calls insert their text arguments unquoted, so those must already be valid
    // script.
    const Row rows[] = {
        {js.PrepareMethod("f"), "javascript:f"},
        {js.PrepareMethod("f", 7), "javascript:f(7);"},
        {js.PrepareMethod("f", 1.5, 2.0), "javascript:f(1.500000,2.000000);"},
        {js.PrepareMethod("f", 1.5, 2.0, 9), "javascript:f(1.500000,2.000000,9);"},
        {js.PrepareMethod("m", 1.0, 2.0, true, false, "http://x/a%20b.png", "It's a \\ test"),
         "javascript:m(1.000000,2.000000,1,0,'http://x/a%2520b.png','It\\'s a \\\\ test');"},
        {js.PrepareDirectionMethod("d", "a()", "b"), "javascript:d(a(),b);"},
        {js.PrepareDirectionMethod2("r", 1, 2, 3, 4),
         "javascript:r(1.000000,2.000000,3.000000,4.000000);"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // The prepared script belongs to the caller, which is why each one is put into an owner
        // here.
        std::unique_ptr<Map::core::JSInvokerScript> owned(row.script);
        ASSERT_NE(row.script, nullptr);
        EXPECT_EQ(row.script->Text(), row.text);
    }
    // A number too long for its 24-character field gives no call rather than a cut one.
    EXPECT_EQ(js.PrepareMethod("f", 1e17, 0.0), nullptr);
    // 1e15 prints as 16 digits, a point and six decimals, 23 characters in all; 1e17 needs 25 and
    // no longer fits.
    EXPECT_NE(std::unique_ptr<Map::core::JSInvokerScript>(js.PrepareMethod("f", 1e15, 0.0)),
              nullptr);

    ASSERT_EQ(js.Evaluate("javascript:go()"), 0);
    EXPECT_EQ(component.loads.back(), "javascript:go()");
}

TEST_F(MapCoreTest, ExtensionObjectsCollectTenReports) {
    Start();
    Map::core::MapJSContext& js = *core.ScriptContext();
    char16_t* objects[2] = {};
    int32_t count = 0;
    // The context allocates the names with new[] and writes the pointers into the caller's arrays,
    // which need room for them; the caller deletes them, as the loops below do.
    js.declareObject(objects, &count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(std::u16string(objects[0]), u"MapExt");
    EXPECT_EQ(std::u16string(objects[1]), u"MapEvent");
    char16_t* properties[5] = {};
    char16_t* methods[10] = {};
    js.declareProperty(0, properties, methods);
    EXPECT_EQ(std::u16string(properties[3]), u"MapLo2");
    EXPECT_EQ(std::u16string(properties[4]), u"MapLo2");
    EXPECT_EQ(std::u16string(methods[9]), u"Descript");
    for (char16_t* p : objects) delete[] p;
    for (char16_t* p : properties) delete[] p;
    for (char16_t* p : methods) delete[] p;
    ASSERT_NE(js.GetMapExt(), nullptr);

    Map::core::MapExt result;
    // Values other than 0, so that the reset to 0 by the later reports is visible.
    result.ZoomLevel = 12;
    result.Type = 2;
    // The result passed along with the script is where the following reports are written, so it
    // has to outlive them.
    js.Evaluate("javascript:report()", &result);
    struct Row {
        int32_t property;
        std::u16string text;
        int32_t type;
    };
    // Five of these six rows count towards the limit. The one with type 1 is dropped uncounted,
    // while property 9 counts although it changes no field.
    const Row rows[] = {
        {0, u"35.5\u00e9x", WbcJSPrivilegeExtObjectVariant::TYPE_TEXT},
        {1, u"139.25", WbcJSPrivilegeExtObjectVariant::TYPE_TEXT},
        {2, u"17", WbcJSPrivilegeExtObjectVariant::TYPE_TEXT},
        {3, u"2", WbcJSPrivilegeExtObjectVariant::TYPE_TEXT},
        {1, u"1.0", 1},  // not a text: ignored
        {9, u"5", WbcJSPrivilegeExtObjectVariant::TYPE_TEXT},
    };
    for (const Row& row : rows) {
        TextValue value(row.text, row.type);
        js.setProperty(0, row.property, &value);
    }
    // A null value is ignored and not counted.
    js.setProperty(0, 0, nullptr);
    EXPECT_EQ(result.Latitude, 35.5) << "characters from 0x80 up are dropped";
    EXPECT_EQ(result.Longitude, 139.25);
    EXPECT_EQ(result.ZoomLevel, 0) << "zoom and type reports reset to 0";
    EXPECT_EQ(result.Type, 0);
    EXPECT_EQ(js.ReportCount(), 5);
    // Seven reports follow the five already counted. Those for i = 5 to 9 fill the count and leave
    // -1.9; the last two, -1.0 and -1.1, come too late.
    for (int i = 5; i < 12; ++i) {
        TextValue value(u"-1." + std::u16string(1, char16_t(u'0' + i % 10)));
        js.setProperty(0, 0, &value);
    }
    EXPECT_EQ(js.ReportCount(), 10);
    EXPECT_TRUE(js.IsReady(9));
    EXPECT_EQ(result.Latitude, -1.9) << "reports past the tenth are ignored";

    std::u16string long_text(3000, u'1');
    // A new Evaluate starts the count again; without that the next report would be the eleventh
    // and be ignored.
    js.Evaluate("javascript:again()", &result);
    TextValue value(long_text);
    js.setProperty(0, 1, &value);
    EXPECT_EQ(result.Longitude, std::atof(std::string(2047, '1').c_str()));
}

TEST_F(MapCoreTest, ExtensionObjectsOnlyForTheMapPages) {
    // The test page address is static state shared by all contexts, and an empty one means that no
    // test page is set.
    ASSERT_TRUE(Map::core::MapJSContext::SetTestPageUrl(""));
    Map::core::MapJSContext js(&core);
    struct Row {
        const char* test_page;
        const char16_t* origin;
        bool accepted;
    };
    // The local page matches with either slash before its name. With a test page, scheme, host and
    // port must be equal while the path is free: /x.htm passes for /test/map.htm, but a longer
    // host name, http for https or port 8081 for 8080 does not.
    const Row rows[] = {
        {"", u"file:///mapview\\loadmapview.htm", true},
        {"", u"file:///mapview/loadmapview.htm", true},
        {"", u"file:///other.htm", false},
        {"", u"https://maps.example.net", false},
        {"https://maps.example.net/test/map.htm", u"https://maps.example.net/x.htm", true},
        {"https://maps.example.net/test/map.htm", u"https://maps.example.net.evil.org/", false},
        {"https://maps.example.net/test/map.htm", u"http://maps.example.net/", false},
        {"http://127.0.0.1:8080/map.htm", u"http://127.0.0.1:8080/", true},
        {"http://127.0.0.1:8080/map.htm", u"http://127.0.0.1:8081/", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.test_page) + " " + std::to_string(row.accepted));
        ASSERT_TRUE(Map::core::MapJSContext::SetTestPageUrl(row.test_page));
        EXPECT_EQ(js.auth(0, row.origin, false), row.accepted);
    }
    // Plain http is taken for the loopback address but not for a named host, and https needs a
    // host after the slashes.
    for (const char* refused : {"http://maps.example.net/", "ftp://127.0.0.1/", "javascript:x",
                                "file:///tmp/a.htm", "https://"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(Map::core::MapJSContext::SetTestPageUrl(refused));
    }
    // A refused address leaves the last accepted one in force.
    EXPECT_EQ(Map::core::MapJSContext::TestPageUrl(), "http://127.0.0.1:8080/map.htm");

    // Bound to a component, the test page loads only when one is set.
    ASSERT_TRUE(Map::core::MapJSContext::SetTestPageUrl(""));
    ASSERT_EQ(core.Initialize(&status, &component), 0);
    EXPECT_TRUE(component.loads.empty());
    ASSERT_TRUE(Map::core::MapJSContext::SetTestPageUrl("https://maps.example.net/t.htm"));
    // Binding the same component again is allowed and replaces the context; this time the page is
    // loaded because an address is set.
    ASSERT_EQ(core.Initialize(&status, &component), 0);
    ASSERT_EQ(component.loads.size(), 1u);
    EXPECT_EQ(component.loads[0], "https://maps.example.net/t.htm");
    // The address would otherwise outlast this test and add a page load wherever a later test
    // binds a component.
    Map::core::MapJSContext::SetTestPageUrl("");
}

TEST_F(MapCoreTest, PageReportsThroughTheInstalledHandlerMoveTheMapState) {
    Start();
    ASSERT_EQ(component.js_handler, core.ScriptContext()) << "installed when bound";
    // The simulated page passes its own address to the handler, which decides by it whether the
    // page sees the objects.
    kiv_test::WbcExtPage page(component.js_handler, u"file:///mapview\\loadmapview.htm");
    EXPECT_EQ(page.Objects(), (std::vector<std::string>{"MapExt", "MapEvent"}));
    struct Row {
        const char* property;
        const char16_t* text;
        double lat, lng;
        int zoom;
    };
    // The rows build on each other, so a refused report must leave the values of the row before.
    // The map state takes a report only if the whole text is a number: 7.5e is refused although it
    // begins with one. 1e300 is a number but no usable zoom level.
    const Row rows[] = {
        {"MapLat", u"40.5", 40.5, kTokyo.Lng, 8},
        {"MapLon", u"-3.25", 40.5, -3.25, 8},
        {"MapLo1", u"12", 40.5, -3.25, 12},
        {"MapLat", u"north", 40.5, -3.25, 12},  // no number: the state stays
        {"MapLon", u"7.5e", 40.5, -3.25, 12},
        {"MapLo1", u"1e300", 40.5, -3.25, 12},
        {"MapLo2", u"2", 40.5, -3.25, 12},  // the map type is ours to set
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.property);
        // Set succeeds for a refused value too, since it tells that the property was reached and
        // not that the state changed.
        ASSERT_TRUE(page.Set("MapExt", row.property, row.text));
        MapLatLong center;
        ASSERT_EQ(core.GetCenter(&center, nullptr), 0);
        EXPECT_EQ(center.Lat, row.lat);
        EXPECT_EQ(center.Lng, row.lng);
        int zoom = 0;
        ASSERT_EQ(core.GetZoomLevel(&zoom), 0);
        EXPECT_EQ(zoom, row.zoom);
    }
    // The next call carries the page's state.
    ASSERT_EQ(core.ZoomIn(&status), 0);
    // The latitude comes from the page's report and the level is its 12 plus one, so our next call
    // does not throw the map back to Tokyo and zoom 8.
    EXPECT_NE(component.loads.back().find("&quot;lat&quot;:&quot;40.500000&quot;"),
              std::string::npos);
    EXPECT_NE(component.loads.back().find("&quot;level&quot;: &quot;13&quot;"), std::string::npos);

    // Another page does not see the objects.
    kiv_test::WbcExtPage stranger(component.js_handler, u"https://tiles.example.org/a.htm");
    // The refusal lies in the address: the same property was accepted from the local page.
    EXPECT_FALSE(stranger.Set("MapExt", "MapLat", u"1"));
    MapLatLong center;
    core.GetCenter(&center, nullptr);
    EXPECT_EQ(center.Lat, 40.5);

    // A replaced context takes over the component; a core that ends takes its context off.
    ASSERT_TRUE(WaitReady(status));
    ASSERT_EQ(core.Initialize(&status, &component), 0);
    EXPECT_EQ(component.js_handler, core.ScriptContext());
    {
        // The second core takes the component over while the first still exists. When it ends the
        // handler becomes null and does not go back to the first core, which would have to be
        // bound again to receive reports.
        MapCore other;
        ASSERT_EQ(other.Initialize(&status, &component), 0);
        EXPECT_EQ(component.js_handler, other.ScriptContext());
    }
    EXPECT_EQ(component.js_handler, nullptr);
}

TEST_F(MapCoreTest, HandlerInstallFailureIsReturned) {
    engine.SetResult("component.setJavaScriptExternalObjectHandler", -5);
    // A test page is set so that the empty list of loads means something: without one, binding
    // would load nothing even on success.
    ASSERT_TRUE(Map::core::MapJSContext::SetTestPageUrl("https://maps.example.net/t.htm"));
    // The engine's code is handed on unchanged, and the order matters: the handler is installed
    // before the page is loaded.
    EXPECT_EQ(core.Initialize(&status, &component), -5);
    Map::core::MapJSContext::SetTestPageUrl("");
    EXPECT_TRUE(component.loads.empty()) << "no page without its objects";
}

TEST(MapNetworkHandleTest, HandlesCycleFromZeroToHundred) {
    // The counter is shared by the whole process, so the 0 expected here requires that no number
    // was drawn earlier in the run.
    const int first = Map::core::MapCreateNetworkHandle();
    EXPECT_EQ(first, 0);
    int last = first;
    // The calls for i = 1 to 100 return 1 to 100, and the one for 101 wraps to 0.
    for (int i = 1; i <= 101; ++i) last = Map::core::MapCreateNetworkHandle();
    EXPECT_EQ(last, 0) << "after 100 the numbers start again";
    // The status is allocated for the caller, who has to delete it.
    std::unique_ptr<Map::common::MapStatus> handle(Map::core::MapNetworkHandle(3));
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->Handle, 0);
}

}  // namespace
}  // namespace quv_map_test
