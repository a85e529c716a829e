// TaskDbCheck: compares the media folder with the media database without opening an archive:
// which files are new or changed, and which records lost their file.
#pragma once

#include <cstdint>

#include "Fp/FwCrc.h"
#include "Fs/FileServerStack.h"
#include "Task/Task.h"

class DatabaseRegistry;

class TaskDbCheck : public Task<TaskDbCheck> {
public:
    static constexpr unsigned kFolderSize = 1024;

    TaskDbCheck();

    void Initialise(DatabaseRegistry* registry, FileServerStack::FileServerType fileServer,
                    const char* mediaFolder, FwHashedString expectedDbId);
    void Execute() override;
    bool DbNeedUpdate() const { return m_changedCount != 0; }

    // 0, or the MediaFileHelpers::FolderFailure of a comics folder that could not be listed.
    int GetResult() const { return m_result; }
    bool IsDbIdChanged() const { return m_dbIdChanged; }
    unsigned GetFoundCount() const { return m_foundCount; }
    unsigned GetChangedCount() const { return m_changedCount; }
    unsigned GetStaleCount() const { return m_staleCount; }

private:
    DatabaseRegistry* m_registry = nullptr;
    FileServerStack::FileServerType m_fileServer = 0;
    char m_mediaFolder[kFolderSize] = {};
    uint32_t m_expectedDbId = 0;
    int32_t m_result = 0;
    bool m_dbIdChanged = false;
    uint32_t m_foundCount = 0;
    uint32_t m_changedCount = 0;
    uint32_t m_staleCount = 0;
};
