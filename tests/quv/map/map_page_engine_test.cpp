// End to end over the browser engine: the compiled page's map loads our map page from a web
// root of the test's own, the page draws loopback tiles around the map's centre, follows
// ZoomIn and SetCenter, reports its centre and zoom back to the map, and the frame shown
// matches its golden frame. Skipped when the build carries no browser engine (failed instead
// when KIV_WEB_ENGINE_REQUIRED=1).
#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "imggen.h"
#include "loopback_http.h"
#include "map_page_fixture.h"
#include "shown_frame.h"
#include "webcore/webcore.h"

namespace quv_map_test {
namespace {

using Map::common::MapLatLong;
using Paths = std::set<std::string>;

constexpr int kTile = 256;
constexpr double kPi = 3.14159265358979323846;

// The tile paths a 960 x 540 window of the map page shows around (lat, lng) at zoom z, as the
// page works them out.
Paths TilesAround(double lat, double lng, int z) {
    const double size = kTile * std::pow(2.0, z);
    const double phi = std::fmax(-85.05112878, std::fmin(85.05112878, lat)) * kPi / 180;
    const double cx = (lng + 180) / 360 * size;
    const double cy = (1 - std::log(std::tan(phi) + 1 / std::cos(phi)) / kPi) / 2 * size;
    const int width = 960, height = 540, count = 1 << z;
    const long left = long(std::floor(cx - width / 2.0)), top = long(std::floor(cy - height / 2.0));
    Paths paths;
    for (long ty = long(std::floor(double(top) / kTile)); ty * kTile < top + height; ++ty) {
        if (ty < 0 || ty >= count) continue;
        for (long tx = long(std::floor(double(left) / kTile)); tx * kTile < left + width; ++tx)
            paths.insert("/tiles/" + std::to_string(z) + "/" +
                         std::to_string(((tx % count) + count) % count) + "/" + std::to_string(ty) +
                         ".png");
    }
    return paths;
}

// Serves "/tiles/z/x/y.png": 256 x 256 pictures whose pattern seed encodes z, x and y; the
// paths asked for are kept.
class TileServer {
public:
    TileServer() : m_server([this](const std::string& head) { return Answer(head); }) {}
    std::string Address() const {
        return "http://127.0.0.1:" + std::to_string(m_server.port()) + "/tiles/{z}/{x}/{y}.png";
    }
    Paths Asked() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_asked;
    }

private:
    loopback::Reply Answer(const std::string& head) {
        int z = 0, x = 0, y = 0;
        imggen::Generated tile;
        std::string error;
        if (std::sscanf(head.c_str(), "GET /tiles/%d/%d/%d.png", &z, &x, &y) != 3 ||
            !imggen::Generate(
                "png 256x256 color=rgb seed=" + std::to_string(z * 1000000 + x * 1000 + y), &tile,
                &error))
            return {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"};
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_asked.insert("/tiles/" + std::to_string(z) + "/" + std::to_string(x) + "/" +
                           std::to_string(y) + ".png");
        }
        return {
            "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nCache-Control: no-store\r\n"
            "Connection: close\r\nContent-Length: " +
            std::to_string(tile.bytes.size()) + "\r\n\r\n" +
            std::string(tile.bytes.begin(), tile.bytes.end())};
    }

    std::mutex m_lock;
    Paths m_asked;
    loopback::ScriptedServer m_server;
};

bool Includes(const Paths& all, const Paths& some) {
    for (const std::string& p : some)
        if (!all.count(p)) return false;
    return true;
}

class MapPageEngineRun : public MapPageFixture {
protected:
    void SetUp() override {
        // The web root of this test: our map page and a configuration naming the tile server.
        const std::filesystem::path page_dir = m_root.path() / "mapview";
        std::filesystem::create_directories(page_dir);
        std::filesystem::copy_file(std::string(KIV_MAP_TEST_DATA) + "/mapview/loadmapview.htm",
                                   page_dir / "loadmapview.htm");
        std::ofstream(page_dir / "config.js")
            << "var MAP_TILE_URL = \"" << m_tiles.Address() << "\";\n";
        setenv("KIV_WEB_ROOT", m_root.path().c_str(), 1);
        MapPageFixture::SetUp();
        if (HasFatalFailure()) return;
        quv::WebCore* core = map->GetBrowserCore()->GetWebCore();
        if (!core || !core->HasEngine()) {
            const char* required = std::getenv("KIV_WEB_ENGINE_REQUIRED");
            if (required && std::string(required) == "1")
                FAIL() << "no browser engine, and KIV_WEB_ENGINE_REQUIRED=1";
            GTEST_SKIP() << "no browser engine in this build";
        }
    }
    void TearDown() override {
        MapPageFixture::TearDown();
        unsetenv("KIV_WEB_ROOT");
    }
    // Runs frames until `done` holds; false after `seconds` of wall time.
    bool RunUntil(const std::function<bool()>& done, double seconds = 15) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(long(seconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // The map's own waits (the page's two seconds before "MapInit") run on the virtual
            // clock: it goes ahead faster than the frames, the engine keeps its own time.
            kivTestAdvanceClock(500000);
            Run({}, 4);
        }
        return true;
    }
    // The shown frame matches the golden frame once the page has painted its tiles.
    ::testing::AssertionResult ShowsGolden(const char* name) {
        const std::string path = std::string(KIV_MAP_TEST_DATA) + "/map_page/" + name;
        if (kivtest::UpdatingGoldenFrames()) {
            RunUntil([] { return false; }, 2);
            return kivtest::ShownFrameMatchesGolden(path);
        }
        ::testing::AssertionResult last = ::testing::AssertionFailure();
        RunUntil([&] { return bool(last = kivtest::ShownFrameMatchesGolden(path)); }, 5);
        return last;
    }
    int Reports() const {
        return map->GetCore() && map->GetCore()->ScriptContext()
                   ? map->GetCore()->ScriptContext()->ReportCount()
                   : 0;
    }

    loopback::TempFolder m_root;
    TileServer m_tiles;
};

const MapLatLong kTokyo{35.68054962158203, 139.7672119140625};

TEST_F(MapPageEngineRun, TheMapPageDrawsLoopbackTilesAndFollowsTheMap) {
    Map::common::MapStatus status;
    MapLatLong tokyo = kTokyo;
    ASSERT_EQ(map->Initialize(&status, nullptr, 0, &tokyo, 8, nullptr), 0);

    // The window comes up, the local page loads, "MapInit" follows and the page draws.
    EXPECT_TRUE(RunUntil([&] {
        return Includes(m_tiles.Asked(), TilesAround(tokyo.Lat, tokyo.Lng, 8));
    })) << "tiles asked: "
        << m_tiles.Asked().size();
    EXPECT_EQ(map->GetCore()->Param().FunctionId, 10);
    EXPECT_TRUE(ShowsGolden("map_page_tokyo.png"));

    // Zooming in and moving the centre ask for the tiles of the new view.
    ASSERT_EQ(map->ZoomIn(&status), 0);
    EXPECT_TRUE(
        RunUntil([&] { return Includes(m_tiles.Asked(), TilesAround(tokyo.Lat, tokyo.Lng, 9)); }));
    MapLatLong osaka{34.69374, 135.50218};
    ASSERT_EQ(map->SetCenter(&osaka, &status), 0);
    EXPECT_TRUE(
        RunUntil([&] { return Includes(m_tiles.Asked(), TilesAround(osaka.Lat, osaka.Lng, 9)); }));
    fw->RequestShutdown();
    EXPECT_EQ(fw->Run(), 0);
}

TEST_F(MapPageEngineRun, ThePageReportsItsCentreAndZoomToTheMap) {
    Map::common::MapStatus status;
    MapLatLong tokyo = kTokyo;
    ASSERT_EQ(map->Initialize(&status, nullptr, 0, &tokyo, 8, nullptr), 0);
    ASSERT_TRUE(RunUntil([&] { return map->GetBrowserCore()->GetBrowserComponent() != nullptr; }));
    if (!map->GetCore()->ScriptHost()) GTEST_SKIP() << "the engine serves no extension objects";

    // After "MapInit" the page reports the centre it parsed (six decimals) and its zoom.
    EXPECT_TRUE(RunUntil([&] { return Reports() >= 3; }));
    MapLatLong center;
    ASSERT_EQ(map->GetCenter(&center, nullptr), 0);
    EXPECT_EQ(center.Lat, 35.68055);
    EXPECT_EQ(center.Lng, 139.767212);
    ASSERT_EQ(map->SetZoomLevel(11, &status), 0);
    EXPECT_TRUE(RunUntil([&] { return Reports() >= 6; }));
    int zoom = 0;
    ASSERT_EQ(map->GetZoomLevel(&zoom), 0);
    EXPECT_EQ(zoom, 11);
    fw->RequestShutdown();
    EXPECT_EQ(fw->Run(), 0);
}

}  // namespace
}  // namespace quv_map_test
