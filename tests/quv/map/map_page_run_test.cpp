// A compiled page with a "mapview", opened through the application object: scripted touches
// on the front panel reach the map's listener and, as drag gestures, its drag count.
#include <gtest/gtest.h>

#include <utility>

#include "map_page_fixture.h"
#include "wbc_recorder.h"
#include "map_touch_log.h"

namespace quv_map_test {
namespace {

// Touches need no page: a recording engine stands in for the browser, which never answers.
class MapPageRun : public MapPageFixture {
    kiv_test::WbcRecorder engine;
};

TEST_F(MapPageRun, ADragOverThePageMapIsCountedAndHeard) {
    Map::common::MapStatus status;
    TouchLog touches;
    Map::common::MapLatLong at{35.68054962158203, 139.7672119140625};
    ASSERT_EQ(map->Initialize(&status, &touches, 0, &at, 8, nullptr), 0);
    Run({}, 10);  // laid out

    kiv::test::ScriptLines lines = {{0, Touch("down", -100, 50)}};
    for (int i = 1; i <= 6; ++i) lines.push_back({i, Touch("move", -100 + 40 * i, 50)});
    lines.push_back({8, "touch 0 up 0"});
    Run(std::move(lines), 14);

    EXPECT_GE(map->MovingCount(), 3) << "drag moves after the drag began";
    EXPECT_LE(map->MovingCount(), 6);
    ASSERT_GE(touches.lines.size(), 3u);
    EXPECT_EQ(touches.lines.front(), "down -100 50");
    EXPECT_EQ(touches.lines.back(), "up 140 50");

    // Without a listener the map keeps where the second drag began; its count starts afresh.
    ASSERT_EQ(map->SetEventListener(nullptr), 0);
    Run({{0, Touch("down", 0, -100)},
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
}  // namespace quv_map_test
