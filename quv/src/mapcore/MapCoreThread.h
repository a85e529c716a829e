// The status thread of one map operation: it marks the caller's status record Busy and gives
// it a registry handle when made, and Ready when it has run.
#pragma once

#include "mapcore/MapTypes.h"
#include "mapcore/common/src/sync/MapThread.h"

namespace Map::core {

class MapCoreThread : public Map::Ui::common::MapThread {
public:
    static constexpr int32_t c_priority = 96;
    static constexpr uint32_t c_stackSize = 0x40000;

    explicit MapCoreThread(Map::common::MapStatus* status);
    ~MapCoreThread() override { mstatus = nullptr; }

    void Run() override;
    void UpdateStatus(Map::common::MapNetStatus status);
    Map::common::MapStatus* GetStatus() const { return mstatus; }

    // Ends a thread that is no longer needed: waits for its run, takes it out of the registry
    // and deletes it. Null does nothing.
    static void Release(MapCoreThread* thread);

private:
    Map::common::MapStatus* mstatus;
    int32_t errorCode = 0;
};

}  // namespace Map::core
