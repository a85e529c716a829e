// TaskDbUpdate: rebuilds the media database from the media folder, reading only new or changed
// archives, lists the unreadable ones in "CORRUPT.TXT" and takes over the older reading lists.
#pragma once

#include <cstdint>

#include "App/MetadataInfo.h"
#include "Fs/FileServerStack.h"
#include "Task/Task.h"
#include "Task/TaskProgress.h"

class DatabaseRegistry;
namespace Memory {
class MemoryPool;
}

// What a rebuild found beside the records it wrote.
struct DbUpdateReport {
    DbUpdateReport() { Reset(); }
    void Reset() {
        m_foundUnsupportedMedia = 0;
        m_reachedMaxCapacity = 0;
        m_corruptedCount = 0;
    }
    void SetFoundUnsupportedMedia() { m_foundUnsupportedMedia = 1; }
    void SetReachedMaxCapacity() { m_reachedMaxCapacity = 1; }
    void SetFoundCorruptedMedia(const char*) { ++m_corruptedCount; }

    uint8_t m_foundUnsupportedMedia;
    uint8_t m_reachedMaxCapacity;
    uint32_t m_corruptedCount;
};

class TaskDbUpdate : public Task<TaskDbUpdate> {
public:
    static constexpr unsigned kFolderSize = 1024;

    TaskDbUpdate();

    void Initialise(DatabaseRegistry* registry, FileServerStack::FileServerType fileServer,
                    const char* mediaFolder, const char* dbFolder, Memory::MemoryPool* pool);
    void InitialiseProgress(unsigned n);
    void SetClearUnreadAndRecentlyAdded(bool clear) { m_clearUnreadAndRecentlyAdded = clear; }
    void SetReport(DbUpdateReport* report);
    void Execute() override;

    void ClearUnreadAndRecentlyAdded();
    void HandleConversionFromOldFormat();
    void ConvertSimpleList(const char* kind, MetadataInfo::GenreFlags genre);
    void PurgeOldDatabaseFiles();

    // 0, or the MediaFileHelpers::FolderFailure of a comics folder that could not be listed.
    int GetResult() const { return m_result; }
    const TaskProgress& GetProgress() const { return m_progress; }
    DbUpdateReport* GetReport() const { return m_report; }

private:
    DatabaseRegistry* m_registry = nullptr;
    FileServerStack::FileServerType m_fileServer = 1;
    char m_mediaFolder[kFolderSize] = {};
    char m_dbFolder[kFolderSize] = {};
    Memory::MemoryPool* m_pool = nullptr;
    int32_t m_result = -1;
    bool m_clearUnreadAndRecentlyAdded = false;
    TaskProgress m_progress;
    DbUpdateReport* m_report = nullptr;
};
