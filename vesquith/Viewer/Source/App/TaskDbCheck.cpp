// TaskDbCheck: one directory pass and a binary search per file; no archive is opened. A
// cancelled check stops after the folder is closed, before any record is removed.
#include "App/TaskDbCheck.h"

#include <cstdio>
#include <cstring>

#include "App/DatabaseEntry.h"
#include "App/DatabaseRegistry.h"
#include "App/MediaFileHelpers.h"
#include "Fs/DirParser.h"

TaskDbCheck::TaskDbCheck() = default;

void TaskDbCheck::Initialise(DatabaseRegistry* registry, FileServerStack::FileServerType fileServer,
                             const char* mediaFolder, FwHashedString expectedDbId) {
    m_registry = registry;
    m_fileServer = fileServer;
    std::snprintf(m_mediaFolder, sizeof m_mediaFolder, "%s", mediaFolder ? mediaFolder : "");
    m_expectedDbId = expectedDbId.GetHash();
    m_result = 0;
    m_dbIdChanged = false;
    m_foundCount = m_changedCount = m_staleCount = 0;
}

void TaskDbCheck::Execute() {
    const RealProfilerTimer timer;
    DirParser* dirs = DirParser::ms_pSingleton;
    m_dbIdChanged = m_registry && m_registry->GetDbId() != m_expectedDbId;
    int folder = dirs && m_registry ? dirs->OpenDir(m_fileServer, m_mediaFolder, 0) : -1;
    if (!Fs::IsValidHandle(folder)) {
        m_result = MediaFileHelpers::WhyFolderFailed(m_fileServer, m_mediaFolder);
        timer.Report("Db check time ");
        return;
    }
    m_registry->ResetForRebuild();
    EntryStat entry;
    while (GetState() != kStateCancelled &&
           dirs->GetNextEntryInDir(folder, &entry, DirParser::kSkipDots)) {
        // A longer name would be cut in its record and then name another file.
        if (entry.isDirectory || std::strlen(entry.name) >= sizeof(DatabaseEntry::fileName) ||
            !MediaFileHelpers::IsSupportedMediaFile(entry.name))
            continue;
        ++m_foundCount;
        if (m_registry->CheckAndValidate(entry.name, uint64_t(entry.creationTime),
                                         uint64_t(entry.modificationTime),
                                         uint32_t(entry.size & 0xFFFFFFFFu)))
            ++m_changedCount;
    }
    dirs->CloseDir(folder);
    // A cancelled check saw only part of the folder: removing the rest would lose records.
    if (GetState() == kStateCancelled) {
        timer.Report("Db check time ");
        return;
    }
    m_staleCount = m_registry->CountNeedDelete();
    m_registry->Stamp();
    m_result = 0;
    timer.Report("Db check time ");
}
