// The map operation status thread.
#include "mapcore/MapCoreThread.h"

#include "mapcore/common/src/sync/MapObject.h"

namespace Map::core {

// Ties one thread to a caller's status record: construction marks the record Busy and stores a
// registry handle in it, and the run marks it Ready.
MapCoreThread::MapCoreThread(Map::common::MapStatus* status)
    : MapThread(c_priority, c_stackSize, "_Map::core"), mstatus(status) {
    if (mstatus) {
        mstatus->Status.store(Map::common::MapNetStatusBusy);
        mstatus->Handle = Map::Ui::common::MapObject::AddMapObject(this);
    }
}

void MapCoreThread::Run() {
    if (mstatus) mstatus->Status.store(Map::common::MapNetStatusReady);
}

void MapCoreThread::UpdateStatus(Map::common::MapNetStatus status) {
    if (mstatus) mstatus->Status.store(status);
}

void MapCoreThread::Release(MapCoreThread* thread) {
    if (!thread) return;
    if (thread->IsRunning()) thread->Join();
    // A thread made without a status was never registered; the removal then finds no slot and
    // changes nothing.
    Map::Ui::common::MapObject::RemoveMapObject(thread);
    delete thread;
}

}  // namespace Map::core
