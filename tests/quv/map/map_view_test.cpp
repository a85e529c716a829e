// The map view over the recording engine: the map interface before and after Initialize, the
// pixel-relative centring and markers, touches to page and listener, hosting, the page layout
// after loading, and no engine callback reaching a core that is gone.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "map_fixture.h"
#include "map_touch_log.h"
#include "webcore/webplane.h"
#include "widget/w_map.h"
#include "widget/w_map_param.h"

namespace quv_map_test {
namespace {

using Map::common::MapLatLong;
using Map::common::MapStatus;
using quv::ui::MapPixelPoint;
using quv::ui::MapView;

const MapLatLong kTokyo{35.68054962158203, 139.7672119140625};

class MapViewTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        view = new MapView(scene, nullptr);
    }
    void TearDown() override {
        if (view->GetCore() && view->GetCore()->StatusThread())
            view->GetCore()->StatusThread()->Join();
        MapFixture::TearDown();
    }
    void Start() {
        MapLatLong at = kTokyo;
        ASSERT_EQ(view->Initialize(&status, &touches, 0, &at, 8, &id), 0);
        ASSERT_TRUE(WaitReady(status));
    }
    MapStatus status;
    TouchLog touches;
    int32_t id = 0;
    MapView* view = nullptr;
};

TEST_F(MapViewTest, ConstructionMakesTheInnerWebViewAtTheViewsSize) {
    ASSERT_NE(view->GetBrowserCore(), nullptr);
    EXPECT_EQ(view->GetSize(quv::ui::Widget::GET_CURRENT).extract_x(), 960.0f);
    EXPECT_EQ(view->GetSize(quv::ui::Widget::GET_CURRENT).extract_y(), 540.0f);
    EXPECT_EQ(view->GetBrowserCore()->GetSize(quv::ui::Widget::GET_CURRENT).extract_y(), 540.0f);
    EXPECT_TRUE(view->IsInherit(MapView::TypeName()));
    EXPECT_STREQ(view->GetTypeName(), "mapview");
    EXPECT_STREQ(quv::ui::g_factoryMapView.m_name, "mapview");
    EXPECT_STREQ(quv::ui::MapViewParam::ParamName(), "map_view_base");
    EXPECT_STREQ(quv::ui::MapViewStyleParam::ParamName(), "style_map_view");
}

TEST_F(MapViewTest, MapOperationsNeedInitialize) {
    MapLatLong at = kTokyo;
    MapPixelPoint px{1, 1};
    quv::ui::MapMarker marker;
    int zoom = 0;
    const std::function<int32_t()> ops[] = {
        [&] { return view->SetType(quv::ui::MAP_SATELLITE, &status); },
        [&] { return view->ZoomIn(&status); },
        [&] { return view->ZoomOut(&status); },
        [&] { return view->GetZoomLevel(&zoom); },
        [&] { return view->SetZoomLevel(3, &status); },
        [&] { return view->SetCenter(&at, &status); },
        [&] { return view->SetCenter(&px, &status); },
        [&] { return view->GetCenter(&at, &status); },
        [&] { return view->GetCenter(&px); },
        [&] { return view->MoveTo(&px, &status); },
        [&] { return view->MoveTo(&at, &status); },
        [&] { return view->AddMarker(&marker, &status); },
        [&] { return view->RemoveNaviIcon(quv::ui::MapNaviCarIcon); },
        [&] { return view->EnableTraffic(true, &status); },
        [&] { return view->DisableTraffic(); },
        [&] { return view->NorthUpMode(); },
        [&] { return view->DirectionMoveToStep(1, false, &status); },
        [&] { return view->ConvertToLatLong(&px, &at); },
        [&] { return view->ConvertToPixel(&at, &px); },
        [&] { return view->SetEventListener(nullptr); },
        [&] { return view->Destroy(); },
        [&] { return view->Rotate(); },
        [&] { return view->ClearMarkerFromMap(); },
    };
    for (size_t i = 0; i < std::size(ops); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ops[i](), quv::ui::MAP_RESULT_NOT_INITIALIZED);
    }
    EXPECT_EQ(status.Status.load(), Map::common::MapNetStatusNotStarted);
}

TEST_F(MapViewTest, InitializeOnceDelegatingBothViewsToTheCore) {
    Start();
    Map::core::MapCore* core = view->GetCore();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(view->GetDelegate(), core);
    EXPECT_GT(id, 0);
    EXPECT_LT(id, 1000) << "a small identifier, not an address";
    EXPECT_EQ(quv::ui::mapview::zoomLevel, 8);
    MapLatLong at = kTokyo;
    int32_t second_id = 0;
    EXPECT_EQ(view->Initialize2(&status, nullptr, 0, &at, 3, quv::ui::MapNaviCarIcon, &second_id),
              quv::ui::MAP_RESULT_ALREADY_INITIALIZED);
    EXPECT_EQ(view->GetCore(), core);
    EXPECT_EQ(view->Rotate(), 0);
    int zoom = 0;
    EXPECT_EQ(view->GetZoomLevel(&zoom), 0);
    EXPECT_EQ(zoom, 8);
}

TEST_F(MapViewTest, PixelCentringMovesFromTheLastCentre) {
    Start();
    ASSERT_EQ(view->GetBrowserCore()->ReplyBrowserComponent(&component), 0);
    view->GetCore()->Initialize(view->GetBrowserCore());
    quv::ui::mapview::slatlong = {0, 0};
    component.loads.clear();
    MapPixelPoint origin{0, 0};
    ASSERT_EQ(view->SetCenter(&origin, &status), 0);
    EXPECT_EQ(view->GetCore()->Param().MapCenter.Lat, 0.0);
    EXPECT_EQ(view->GetCore()->Param().MapCenter.Lng, 0.0);
    ASSERT_TRUE(WaitReady(status));
    MapPixelPoint step{10, 0};
    ASSERT_EQ(view->SetCenter(&step, &status), 0);
    EXPECT_DOUBLE_EQ(view->GetCore()->Param().MapCenter.Lng, 10.0 / (256.0 * 0.709505));
    ASSERT_EQ(component.loads.size(), 2u);
    EXPECT_EQ(component.loads[1], Call(view->GetCore()->Param()));
}

TEST_F(MapViewTest, MarkersFromPixelsTakeTheirPositionFromTheReference) {
    Start();
    MapLatLong at{34.0, 135.0};
    quv::ui::MapMarker by_position(&at);
    ASSERT_EQ(view->AddMarker(&by_position, &status), 0);
    EXPECT_EQ(view->GetCore()->Param().Marker.LatLon.Lat, 34.0);
    ASSERT_TRUE(WaitReady(status));

    MapPixelPoint five{5, 0};
    quv::ui::MapMarker by_pixel(&five);
    ASSERT_EQ(view->AddMarker(&by_pixel, &status), 0);
    MapLatLong expected;
    view->ConvertToLatLong(&five, &expected);
    EXPECT_DOUBLE_EQ(by_pixel.LatLon.Lng, expected.Lng);
    EXPECT_DOUBLE_EQ(expected.Lng, kTokyo.Lng + 5.0 / (256.0 * 0.709505));
    EXPECT_EQ(view->GetCore()->Param().Marker.LatLon.Lng, expected.Lng);
    MapPixelPoint back;
    view->ConvertToPixel(&expected, &back);
    EXPECT_EQ(back.X, 5);
    EXPECT_EQ(back.Y, 0);
}

TEST_F(MapViewTest, TouchesGoToPageAndListener) {
    Start();
    engine.SetResult("component.sendTouchEvent", 1);
    // The page is in the inner window until the view gets a component of its own.
    for (const char* host : {"inner window", "own component"}) {
        SCOPED_TRACE(host);
        if (host[0] == 'i') {
            ASSERT_EQ(view->GetBrowserCore()->ReplyBrowserComponent(&component), 0);
        } else {
            ASSERT_EQ(view->ReplyBrowserComponent(&component), 0);
        }
        engine.Take();
        touches.lines.clear();
        const int types[] = {quv::ui::EV_TOUCH_PRESS, quv::ui::EV_TOUCH_MOVE,
                             quv::ui::EV_TOUCH_RELEASE};
        for (int type : types) {
            quv::ui::Event e(unsigned(type), quv::ui::Event::MODE_DISPATCH,
                             quv::ui::Event::ROUTE_FORWARD, 0, 0, 0, 0, 0);
            EXPECT_EQ(view->HandleTouchEvent(&e), 0);
            EXPECT_TRUE(e.IsConsume());
        }
        const quv_widget_test::Lines sent = engine.Take();
        ASSERT_EQ(sent.size(), 3u);
        EXPECT_EQ(sent[0].rfind("component.sendTouchEvent 0 ", 0), 0u);
        EXPECT_EQ(sent[1].rfind("component.sendTouchEvent 4 ", 0), 0u);
        EXPECT_EQ(sent[2].rfind("component.sendTouchEvent 1 ", 0), 0u);
        ASSERT_EQ(touches.lines.size(), 3u);
        EXPECT_EQ(touches.lines[0].rfind("down ", 0), 0u);
        EXPECT_EQ(touches.lines[1].rfind("move ", 0), 0u);
        EXPECT_EQ(touches.lines[2].rfind("up ", 0), 0u);
    }

    quv::ui::Event begin(unsigned(quv::ui::EV_GESTURE_DRAG_BEGIN), 0u, 0u, 0u, 0, 0, 0, 0);
    quv::ui::Event move(unsigned(quv::ui::EV_GESTURE_DRAG_MOVE), 0u, 0u, 0u, 0, 0, 0, 0);
    view->HandleGestureEvent(&begin);
    view->HandleGestureEvent(&move);
    view->HandleGestureEvent(&move);
    EXPECT_EQ(view->MovingCount(), 2);
}

TEST_F(MapViewTest, HostingTheMapPage) {
    EXPECT_EQ(view->ReplyBrowserComponent(nullptr), int32_t(0x80AF0001));
    EXPECT_EQ(view->ShowUrlMode(quv::Url(quv::string("http://127.0.0.1/x.htm"))),
              int32_t(0x80AF0001));
    EXPECT_FALSE(view->GetStoredUrl().GetUrlString().empty()) << "kept, never loaded";

    Start();
    ASSERT_TRUE(Map::core::MapJSContext::SetTestPageUrl("https://maps.example.net/test.htm"));
    component.loads.clear();
    ASSERT_EQ(view->ReplyBrowserComponent(&component), 0);
    Map::core::MapJSContext::SetTestPageUrl("");
    ASSERT_EQ(component.loads.size(), 1u);
    EXPECT_EQ(component.loads[0], "https://maps.example.net/test.htm");
    // Calls now go to the view's own component.
    ASSERT_EQ(view->ZoomIn(&status), 0);
    EXPECT_EQ(component.loads.back(), Call(view->GetCore()->Param()));

    engine.Take();
    view->initializeWindow(&engine.window);
    view->loadFinished();
    EXPECT_EQ(view->GetViewSize().extract_x(), 1680.0f);
    EXPECT_EQ(view->GetViewSize().extract_y(), 1024.0f);
    EXPECT_EQ(view->setViewPort(quv::math::rect(quv::math::v2(-100, 600), quv::math::v2(960, 540))),
              0);
    EXPECT_EQ(engine.Take().back(), "window.setViewPort -580 154 960 540") << "not clamped";

    // A component the view lets go of no longer serves the map.
    ASSERT_EQ(component.js_handler, view->GetCore()->ScriptContext());
    ASSERT_TRUE(WaitReady(status));
    view->Sleep();
    EXPECT_EQ(component.js_handler, nullptr);
    EXPECT_EQ(engine.Take().back(), "component.release");
    const size_t loads = component.loads.size();
    ASSERT_EQ(view->ZoomIn(&status), 0);
    EXPECT_EQ(component.loads.size(), loads);
}

TEST_F(MapViewTest, EngineTexturesAndSizeReachTheViewAsTheWebViewsDo) {
    ASSERT_EQ(view->ReplyBrowserComponent(&component), 0);
    const size_t parts = view->m_draw_parts.size();
    WbcTexturePeer* texture = nullptr;
    EXPECT_EQ(view->createTexture(1680, 1024, nullptr), int32_t(0x80AF0001));
    ASSERT_EQ(view->createTexture(1680, 1024, &texture), 0);
    ASSERT_EQ(view->m_draw_parts.size(), parts + 1);
    EXPECT_EQ(
        static_cast<WbcTexturePeer*>(static_cast<quv::WebPlane*>(view->GetDrawObj(int32_t(parts)))),
        texture);
    EXPECT_EQ(view->addDrawObj(nullptr), int32_t(0x80AF0001));

    engine.Take();
    view->SetSize_core(quv::math::v4(800, 480, 0, 0), 0);
    EXPECT_EQ(engine.Take(), (std::vector<std::string>{"component.setWindowSize 800 480"}));
    EXPECT_EQ(view->ConvertCoordinateQuvToCss(quv::math::v2(-400, 240)), quv::math::v2(0, 0));
    view->notifyContentSize(1000, 600);
    EXPECT_EQ(view->GetViewSize(), quv::math::v2(1000, 600));
}

TEST_F(MapViewTest, TheLocalPageReportsThroughTheInnerWebView) {
    struct Case {
        const char* name;
        bool window_first;
    };
    for (const Case c : {Case{"map first", false}, Case{"window first", true}}) {
        SCOPED_TRACE(c.name);
        auto* map = new MapView(scene, nullptr);
        quv::ui::WebViewCore* inner = map->GetBrowserCore();
        component.loads.clear();
        component.js_handler = nullptr;
        if (c.window_first) {
            ASSERT_EQ(inner->ReplyBrowserComponent(&component), 0);
        }
        MapLatLong at = kTokyo;
        MapStatus record;
        ASSERT_EQ(map->Initialize(&record, nullptr, 0, &at, 8, nullptr), 0);
        if (!c.window_first) {
            ASSERT_EQ(inner->ReplyBrowserComponent(&component), 0);
        }
        ASSERT_FALSE(component.loads.empty());
        EXPECT_EQ(component.loads.back(), "file:///mapview\\loadmapview.htm");
        ASSERT_EQ(component.js_handler, map->GetCore()->ScriptContext());

        kiv_test::WbcExtPage page(component.js_handler, u"file:///mapview/loadmapview.htm");
        ASSERT_TRUE(page.Set("MapExt", "MapLat", u"36.25"));
        ASSERT_TRUE(page.Set("MapExt", "MapLon", u"140.5"));
        MapLatLong center;
        ASSERT_EQ(map->GetCenter(&center, nullptr), 0);
        EXPECT_EQ(center.Lat, 36.25);
        EXPECT_EQ(center.Lng, 140.5);

        ASSERT_TRUE(WaitReady(record));
        EXPECT_EQ(map->Destroy(), 0);
        EXPECT_EQ(component.js_handler, nullptr) << "the page keeps no handler that is gone";
        map->DestroyWidget();
    }
}

TEST_F(MapViewTest, NoCallbackReachesADestroyedCore) {
    Start();
    quv::ui::WebViewCore* inner = view->GetBrowserCore();
    ASSERT_EQ(inner->ReplyBrowserComponent(&component), 0);
    EXPECT_EQ(view->Destroy(), 0);
    EXPECT_EQ(view->GetCore(), nullptr);
    EXPECT_EQ(view->GetDelegate(), nullptr);
    // Engine callbacks on both views after the core has gone.
    inner->loadStarted();
    inner->loadFinished();
    view->loadStarted();
    view->loadFinished();
    view->reportError(3, quv::common::StringUtil("late"));
    EXPECT_EQ(view->ZoomIn(&status), quv::ui::MAP_RESULT_NOT_INITIALIZED);

    // A view destroyed while its map runs ends the map too.
    auto* other = new MapView(scene, nullptr);
    MapLatLong at = kTokyo;
    MapStatus record;
    ASSERT_EQ(other->Initialize(&record, nullptr, 0, &at, 8, nullptr), 0);
    ASSERT_TRUE(WaitReady(record));
    quv::ui::WebViewCore* other_inner = other->GetBrowserCore();
    other->DestroyWidget();
    EXPECT_EQ(other->GetCore(), nullptr);
    EXPECT_EQ(other->GetBrowserCore(), nullptr);
    EXPECT_TRUE(other_inner->IsDestroy());
}

}  // namespace
}  // namespace quv_map_test
