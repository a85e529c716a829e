// DatabaseRecord: the accessor through which every field of one media database entry is read
// and written; a record without an entry answers empty values and ignores writes.
#pragma once

#include <cstdint>

#include "App/DatabaseEntry.h"
#include "App/MetadataInfo.h"

class DatabaseRecord {
public:
    explicit DatabaseRecord(DatabaseEntry* entry) : m_entry(entry) {}

    DatabaseEntry* GetEntry() const { return m_entry; }
    bool IsValid() const { return m_entry && TestFlag(DatabaseEntry::kFlagValid); }
    bool TestFlag(unsigned mask) const { return (m_entry->flags & mask) != 0; }
    void SetFlag(unsigned mask) { m_entry->flags |= mask; }
    void ClearFlag(unsigned mask) { m_entry->flags &= ~mask; }
    void SetValid() { SetFlag(DatabaseEntry::kFlagValid); }
    void SetInvalid() { ClearFlag(DatabaseEntry::kFlagValid); }

    const char* GetArchiveName() const { return m_entry ? m_entry->fileName : ""; }
    uint32_t GetArchiveFileSize() const { return m_entry ? m_entry->fileSize : 0; }
    const ArchiveInfo* GetArchiveInfo() const { return m_entry ? &m_entry->archiveInfo : nullptr; }
    const char* GetSeriesName() const { return m_entry ? m_entry->series : ""; }
    const char* GetPublisherName() const { return m_entry ? m_entry->publisher : ""; }
    uint32_t GetIssueNum() const { return m_entry ? m_entry->issue : 0; }
    const char* GetLanguage() const { return m_entry ? m_entry->language : ""; }
    uint32_t GetAgeRating() const { return m_entry ? m_entry->ageRating : 0; }
    uint32_t GetType() const { return m_entry ? m_entry->type : 0; }
    uint64_t GetGenres() const { return m_entry ? m_entry->genres : 0; }
    bool HasGenre(unsigned flag) const {
        return m_entry && flag < 64 && (m_entry->genres & ConvertGenreFlagToDbFormat(flag));
    }
    static uint64_t ConvertGenreFlagToDbFormat(unsigned flag) {
        return flag < 64 ? uint64_t(1) << flag : 0;
    }
    bool HasLastPositionInfo() const { return TestFlag(DatabaseEntry::kFlagHasLastPosition); }
    bool IsLastRead() const { return TestFlag(DatabaseEntry::kFlagLastRead); }
    bool GetLastPositionInfo(DatabaseEntry::Position& out) const;

    // True when the archive's modification time or size differs from the record (the creation
    // time is taken but not compared).
    bool CheckNeedUpdate(uint64_t creationTime, uint64_t modificationTime, uint32_t size) const;
    void SetFileInfo(const char* name, uint64_t creationTime, uint64_t modificationTime,
                     uint32_t size);
    void SetArchiveInfo(const ArchiveInfo& info);
    void SetSeriesName(const char* text);
    void SetPublisherName(const char* text);
    static void SetEntryMetadata(char* field, const char* text);
    static bool IsSameEntryMetadata(const char* a, const char* b);
    void SetIssueNum(int issue);
    void SetLanguage(const char* language);
    void SetAgeRating(unsigned age);
    void SetType(MetadataInfo::TypeFlags type);
    void SetType(const char* tag);
    void AddGenre(MetadataInfo::GenreFlags genre);
    void AddGenre(const char* tag);
    void ClearGenre(MetadataInfo::GenreFlags genre);
    void ClearGenre(const char* tag);
    void SetGenres(uint64_t genres);
    void ClearAllGenres() { SetGenres(0); }
    void SetLastPositionInfo(const DatabaseEntry::Position& position);
    void ClearLastReadFlag();
    void ClearLastPositionInfo();
    void Print() const {}

    // Copies at most capacity - 1 bytes of the text, trims white space at both ends and
    // zero-fills the rest of the field (null = "").
    static void CopyTrimmed(char* field, unsigned capacity, const char* text);
    // Case-blind order of the texts of two fields of the given size (at most 164), terminated
    // or not; a text sorts before every longer text that it begins.
    static int CompareText(const char* a, const char* b, unsigned size);
    // One plain component of a folder: no separators, no parent step, no device, no control bytes.
    static bool IsPlainFileName(const char* name);

private:
    DatabaseEntry* m_entry;
};
