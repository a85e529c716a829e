// DatabaseRegistry: the records of the media database block: scans add, update and mark them,
// Stamp compacts them, and sorted binary searches find them by file or catalogue name.
#pragma once

#include <cstdint>

#include "App/DatabaseRecord.h"
#include "App/DatabaseStore.h"
#include "Fp/FwCrc.h"

class MediaItem;

class DatabaseRegistry {
public:
    using Comparison = int (*)(const DatabaseEntry&, const DatabaseEntry&);

    DatabaseRegistry() = default;
    ~DatabaseRegistry() { Reset(); }
    DatabaseRegistry(const DatabaseRegistry&) = delete;
    DatabaseRegistry& operator=(const DatabaseRegistry&) = delete;

    void Initialise(DatabaseStore* store);
    void Reset();
    bool Load();
    bool Save(FwHashedString dbId, bool force);
    void Clear();
    // Forgets every record and any unsaved change: a partial scan is never saved.
    void ClearDb();
    bool IsFull() const { return !m_buffer || m_header->count >= m_capacity; }
    bool IsDirty() const { return m_dirty != 0; }
    void SetDirty() { m_dirty = 1; }
    uint32_t GetDbId() const { return m_buffer ? m_header->dbId : 0; }
    unsigned GetNumEntries() const { return m_buffer ? m_header->count : 0; }
    unsigned GetCapacity() const { return m_capacity; }
    DatabaseEntry* GetEntry(unsigned index) const;
    unsigned GetEntryIdx(const DatabaseEntry* entry) const;
    void SetHeaderVersion();
    bool ValidateHeader();

    void Sort(bool byFileName);
    void SortInternal(Comparison comparison);
    DatabaseEntry* Find(DatabaseEntry* probe, bool byFileName) const;
    DatabaseEntry* FindByFileName(const char* name) const;
    // With a file name, the record of that file among those sharing the catalogue name.
    DatabaseEntry* FindByCatalogueName(const char* series, unsigned issue, const char* language,
                                       const char* fileName = nullptr) const;
    DatabaseEntry* FindInternal(const DatabaseEntry* probe, unsigned n,
                                Comparison comparison) const;

    void ResetForRebuild();
    DatabaseEntry* FindEntryDuringUpdate(const char* name) const;
    bool CheckAndValidate(const char* name, uint64_t creationTime, uint64_t modificationTime,
                          uint32_t size);
    bool ValidateEntryInRegistry(const char* name, uint64_t creationTime, uint64_t modificationTime,
                                 uint32_t size);
    // Keeps an unchanged file's record without opening it; otherwise reads the item's metadata.
    bool Add(const char* name, uint64_t creationTime, uint64_t modificationTime, uint32_t size,
             MediaItem& item);
    bool Add(const char* name, uint64_t creationTime, uint64_t modificationTime, uint32_t size,
             const ArchiveInfo& archiveInfo, const MetadataInfo& metadata);
    bool Add(const char* name, const ArchiveInfo& archiveInfo, const MetadataInfo& metadata,
             const char* folder);
    bool AddInternal(const char* name, uint64_t creationTime, uint64_t modificationTime,
                     uint32_t size, const ArchiveInfo& archiveInfo, const MetadataInfo& metadata);
    DatabaseEntry* GetFreeEntry(const char* name);
    unsigned CountNeedDelete() const;
    void ClearOldRecentlyAddedItems();
    void Stamp();
    void PrintEntry(unsigned, const DatabaseEntry*) const {}
    void Dump() const {}

    static int CompareByFileName(const DatabaseEntry& a, const DatabaseEntry& b);
    static int CompareByCatalogueName(const DatabaseEntry& a, const DatabaseEntry& b);

private:
    void ClearRecentlyAddedMarks();

    char* m_buffer = nullptr;
    unsigned m_bufferSize = 0;
    DatabaseHeader* m_header = nullptr;
    DatabaseEntry* m_entries = nullptr;
    unsigned m_capacity = 0;
    DatabaseStore* m_store = nullptr;
    uint8_t m_recentlyAddedCleared = 1;
    unsigned m_rebuildCount = 0;
    uint8_t m_dirty = 0;
};
