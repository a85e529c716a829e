// The map status threads and the thread registry: start once, Busy then Ready, the handle
// format per class, a full table, handles outside the tables, release of ended threads.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "mapcore/MapCoreThread.h"
#include "mapcore/common/src/sync/MapObject.h"

using Map::common::MapStatus;
using Map::core::MapCoreThread;
using Map::Ui::common::MapObject;
using Map::Ui::common::MapObjectResolver;
using Map::Ui::common::MapThread;

namespace {

class MapThreadsTest : public ::testing::Test {
protected:
    void SetUp() override { MapObjectResolver::Clear(); }
    void TearDown() override { MapObjectResolver::Clear(); }
};

bool WaitReady(const MapStatus& status) {
    for (int i = 0; i < 2000 && status.Status.load() != Map::common::MapNetStatusReady; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return status.Status.load() == Map::common::MapNetStatusReady;
}

std::vector<KivUsec> g_delays;
int RecordDelay(KivUsec usec) {
    g_delays.push_back(usec);
    return 0;
}

}  // namespace

TEST_F(MapThreadsTest, StatusThreadMarksBusyThenReadyAndStartsOnce) {
    MapStatus status;
    auto* thread = new MapCoreThread(&status);
    EXPECT_EQ(status.Status.load(), Map::common::MapNetStatusBusy);
    EXPECT_EQ(status.Handle, 256);
    EXPECT_EQ(MapObject::GetObject(256), thread);
    EXPECT_GT(thread->ThreadId(), 0);

    EXPECT_EQ(thread->Start(), 0);
    EXPECT_EQ(thread->Start(), 5);
    thread->Join();
    EXPECT_TRUE(WaitReady(status));
    EXPECT_EQ(thread->Cancel(), 0);
    EXPECT_EQ(thread->Cancel(), 7);
    EXPECT_TRUE(thread->IsCanceled());

    MapCoreThread::Release(thread);
    EXPECT_EQ(MapObject::GetObject(256), nullptr);
}

TEST_F(MapThreadsTest, HandlesCarryTheSlotInTheClassByte) {
    MapThread a(96, 0x40000, "a"), b(96, 0x40000, "b");
    EXPECT_EQ(MapObject::AddSearchObject(&a), 0);
    EXPECT_EQ(MapObject::AddMapObject(&a), 256);
    EXPECT_EQ(MapObject::AddMapObject(&b), 512);
    EXPECT_EQ(MapObject::AddGeoObject(&b), 65536);
    EXPECT_EQ(MapObject::AddDirectionObject(&b), 16777216);
    EXPECT_EQ(MapObject::GetObject(0), &a);
    EXPECT_EQ(MapObject::GetObject(512), &b);
    EXPECT_EQ(MapObject::GetObject(65536), &b);
    EXPECT_EQ(MapObject::GetObject(16777216), &b);
    EXPECT_EQ(MapObjectResolver::AddObject(&a, 5), -1);

    EXPECT_EQ(MapObject::RemoveMapObject(&a), 0);
    EXPECT_EQ(MapObject::RemoveMapObject(&a), -1);
    EXPECT_EQ(MapObject::GetObject(256), nullptr);
    EXPECT_EQ(MapObject::AddMapObject(&b), 256) << "a freed slot is used again";
}

TEST_F(MapThreadsTest, FullTableGivesMinusOneAndOutOfRangeSlotsNothing) {
    MapThread t(96, 0x40000, "t");
    for (int i = 1; i <= 254; ++i) ASSERT_EQ(MapObject::AddMapObject(&t), i << 8);
    EXPECT_EQ(MapObject::AddMapObject(&t), -1);
    for (int i = 0; i < 255; ++i) ASSERT_GE(MapObject::AddSearchObject(&t), 0);
    EXPECT_EQ(MapObject::AddSearchObject(&t), -1);

    for (int handle : {-1, 255, 255 << 8, 255 << 16, int(0xFF000000u)}) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(MapObject::GetObject(handle), nullptr);
    }
    EXPECT_EQ(MapObject::GetObject(254), &t);
    EXPECT_EQ(MapObject::GetObject(254 << 8), &t);
}

TEST_F(MapThreadsTest, ReleasedThreadsKeepHandlesAvailableOverManyOperations) {
    MapStatus status;
    for (int i = 0; i < 300; ++i) {
        auto* thread = new MapCoreThread(&status);
        ASSERT_EQ(status.Handle, 256) << "operation " << i;
        ASSERT_EQ(thread->Start(), 0);
        MapCoreThread::Release(thread);
        ASSERT_EQ(status.Status.load(), Map::common::MapNetStatusReady);
    }
}

TEST_F(MapThreadsTest, SleepOfZeroMeansThreeSeconds) {
    g_delays.clear();
    MapThread::DelayFunc previous = MapThread::SetDelayFunction(&RecordDelay);
    MapThread::TSleep(0);
    MapThread::TSleep(500);
    MapThread::SetDelayFunction(previous);
    EXPECT_EQ(g_delays, (std::vector<KivUsec>{3000000, 500}));
}
