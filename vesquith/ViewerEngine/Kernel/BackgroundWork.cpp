#include "Kernel/BackgroundWork.h"

#include <kiv/display.h>

#include "Archive/ArchiveManager.h"
#include "Kernel/AppModule.h"
#include "Os/Thread.h"
#include "Resources/AsyncLoader.h"
#include "SaveData/SaveDataMgr.h"
#include "Task/TaskManager.h"

bool AreFramesVirtual() {
    return kivDisplayIsVblankVirtual() == 1;
}

void WaitForBackgroundWork(const AppModule& module) {
    const auto busy = [&] {
        return (TaskManager::ms_pSingleton && TaskManager::ms_pSingleton->HasWorkInHand()) ||
               (ArchiveManager::ms_pSingleton && ArchiveManager::ms_pSingleton->HasWorkInHand()) ||
               (AsyncLoader::ms_pSingleton && AsyncLoader::ms_pSingleton->HasWorkInHand()) ||
               module.HasBackgroundWork();
    };
    // A worker hands the next job on (to itself or another worker) before it lets go of the
    // one it did, so a look that finds every worker idle may only have missed a job handed on
    // to a worker looked at before: quiet is two looks in a row. The save-data manager's
    // completions, handed over between looks, may give more work too.
    constexpr int kQuietLooks = 2;
    constexpr unsigned kPollMicros = 200;
    constexpr int kMaxBusyLooks = 10000;
    for (int quiet = 0, busyLooks = 0; quiet < kQuietLooks && busyLooks < kMaxBusyLooks;) {
        if (SaveDataMgr::ms_pSingleton) SaveDataMgr::ms_pSingleton->Update();
        if (!busy()) {
            ++quiet;
            continue;
        }
        quiet = 0;
        ++busyLooks;
        Thread::Delay(kPollMicros);
    }
}
