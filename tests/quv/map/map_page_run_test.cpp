// A compiled page with a "mapview", opened through the application object: scripted touches
// on the front panel reach the map's listener and, as drag gestures, its drag count.
#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <string>
#include <utility>
#include <vector>

#include "framework_fixture.h"
#include "page_script.h"
#include "toplevel/plugin.h"
#include "widget/w_map.h"
#include "widget/w_scene.h"

namespace kiv::test {
namespace {

using Map::common::MapLatLong;
using quv::IDParam;
using quv::Plugin;
using quv::ui::MapPixelPoint;
using quv::ui::MapView;
using quv::ui::Widget;

struct TouchLog : quv::ui::MapEventListener {
    void OnMapTouchDown(MapView*, MapPixelPoint* p, int) override { Add("down", p); }
    void OnMapTouchUp(MapView*, MapPixelPoint* p, int) override { Add("up", p); }
    void OnMapTouchMove(MapView*, MapPixelPoint* p, MapPixelPoint*, int) override {
        Add("move", p);
    }
    void Add(const char* what, const MapPixelPoint* p) {
        lines.push_back(std::string(what) + " " + std::to_string(p->X) + " " +
                        std::to_string(p->Y));
    }
    std::vector<std::string> lines;
};

// A script line for the front panel at scene point (x, y).
std::string Touch(const char* what, int x, int y) {
    return "touch 0 " + std::string(what) + " 0 " + std::to_string(480 + x) + " " +
           std::to_string(272 - y);
}

class MapPageRun : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Start();
        Plugin::InitParam p;
        p.name = "map_page";
        p.resource_file = "host0:map/map_page_plugin.rco";
        p.option = Plugin::Option_Default;
        plugin = Load(p);
        ASSERT_NE(plugin, nullptr);
        page = plugin->PageOpen(IDParam("page_map"), Plugin::PageOpenParam());
        ASSERT_NE(page, nullptr);
        Widget* w = page->FindChild(IDParam("map"), Widget::FIND_RECURSIVE);
        ASSERT_TRUE(w && w->IsInherit(MapView::TypeName()));
        map = static_cast<MapView*>(w);
    }
    void TearDown() override {
        if (map && map->GetCore() && map->GetCore()->StatusThread())
            map->GetCore()->StatusThread()->Join();
        FrameworkTest::TearDown();
    }
    Plugin* plugin = nullptr;
    quv::ui::Scene* page = nullptr;
    MapView* map = nullptr;
};

TEST_F(MapPageRun, ADragOverThePageMapIsCountedAndHeard) {
    Map::common::MapStatus status;
    TouchLog touches;
    MapLatLong at{35.68054962158203, 139.7672119140625};
    ASSERT_EQ(map->Initialize(&status, &touches, 0, &at, 8, nullptr), 0);
    RunFramesWithScript(fw.get(), {}, 10);  // laid out

    ScriptLines lines = {{0, Touch("down", -100, 50)}};
    for (int i = 1; i <= 6; ++i) lines.push_back({i, Touch("move", -100 + 40 * i, 50)});
    lines.push_back({8, "touch 0 up 0"});
    RunFramesWithScript(fw.get(), std::move(lines), 14);

    EXPECT_GE(map->MovingCount(), 3) << "drag moves after the drag began";
    EXPECT_LE(map->MovingCount(), 6);
    ASSERT_GE(touches.lines.size(), 3u);
    EXPECT_EQ(touches.lines.front(), "down -100 50");
    EXPECT_EQ(touches.lines.back(), "up 140 50");

    // Without a listener the map keeps where the second drag began; its count starts afresh.
    ASSERT_EQ(map->SetEventListener(nullptr), 0);
    RunFramesWithScript(fw.get(),
                        {{0, Touch("down", 0, -100)},
                         {1, Touch("move", 0, -40)},
                         {2, Touch("move", 0, 20)},
                         {3, Touch("move", 0, 80)},
                         {5, "touch 0 up 0"}},
                        8);
    EXPECT_GE(map->MovingCount(), 1);
    EXPECT_LE(map->MovingCount(), 3);
    EXPECT_EQ(map->EventPoint().X, 0);
    EXPECT_GE(map->EventPoint().Y, -100);
    EXPECT_LT(map->EventPoint().Y, 80);
    fw->RequestShutdown();
    EXPECT_EQ(fw->Run(), 0);
}

}  // namespace
}  // namespace kiv::test
