// DatabaseRegistry: adoption of the store's block, the rebuild protocol, compaction, orders and
// binary searches over the fixed records.
#include "App/DatabaseRegistry.h"

#include <kiv/io.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "App/MediaItem.h"
#include "Fp/String.h"
#include "Fs/FileServerStack.h"

namespace {

// Keeps the comic records as an array behind a header in the store's block and finds them by
// binary search. There are two orders, by file name and by catalogue name, and a search is right
// only while the records stand in the order it compares by. A rebuild starts with ResetForRebuild,
// which invalidates the records and sorts them by file name; CheckAndValidate or Add then
// validates or replaces those that are met, and Stamp drops the rest and returns to catalogue
// order. Meanwhile m_rebuildCount bounds the sorted part, and m_dirty tells Save whether there is
// something to write.
constexpr char kVersion[4] = {'0', '.', '3', 0};

bool FileExistsOnCurrentServer(const char* path) {
    FileServerStack* stack = FileServerStack::ms_pSingleton;
    const FileServerStack::FileServerType type = stack ? stack->GetFileServerType() : 0;
    // One byte more than the reported length, zero-filled, leaves room for a terminator.
    std::vector<char> full(FileServerStack::GetFullPathLength(type, path) + 1, 0);
    if (!FileServerStack::GetFullPath(full.data(), type, path)) return false;
    KivIoStat stat;
    return kivIoGetstat(full.data(), &stat) >= 0;
}

}  // namespace

// A null store changes nothing. A store whose block is missing or too small is kept, but m_buffer
// stays null, which the other methods take as having no records.
void DatabaseRegistry::Initialise(DatabaseStore* store) {
    if (!store) return;
    m_store = store;
    Reset();
    if (!store->GetBuffer() ||
        store->GetBufferSize() <= sizeof(DatabaseHeader) + sizeof(DatabaseEntry))
        return;
    m_buffer = store->GetBuffer();
    m_bufferSize = store->GetBufferSize();
    m_capacity = store->GetCapacity();
    m_header = reinterpret_cast<DatabaseHeader*>(m_buffer);
    m_entries = reinterpret_cast<DatabaseEntry*>(m_buffer + sizeof(DatabaseHeader));
    ValidateHeader();
}

void DatabaseRegistry::Reset() {
    m_buffer = nullptr;
    m_bufferSize = 0;
    m_header = nullptr;
    m_entries = nullptr;
    m_capacity = 0;
}

// A nonzero result from the store counts as success; version and count are checked by
// ValidateHeader, not here.
bool DatabaseRegistry::Load() {
    return m_buffer && m_store && m_store->Load(m_buffer, m_bufferSize) != 0;
}

// Without force, an unchanged registry reports success and writes nothing. The header gets its id
// and version just before the block goes to the store.
bool DatabaseRegistry::Save(FwHashedString dbId, bool force) {
    if (!m_buffer || !m_store) return false;
    if (!force && !m_dirty) return true;
    m_dirty = 0;
    m_header->dbId = dbId.GetHash();
    SetHeaderVersion();
    const bool saved = m_store->Save(m_buffer, m_bufferSize);
    // A refused or failed save (busy handler, storage not ready, a card that could not take a
    // synchronous save) must be retried, not forgotten.
    if (!saved) m_dirty = 1;
    return saved;
}

void DatabaseRegistry::Clear() {
    if (m_buffer) m_header->count = 0;
}

// Dropping m_dirty as well means that an unforced Save after this writes nothing.
void DatabaseRegistry::ClearDb() {
    Clear();
    m_rebuildCount = 0;
    m_dirty = 0;
}

DatabaseEntry* DatabaseRegistry::GetEntry(unsigned index) const {
    return m_buffer && index < m_header->count ? &m_entries[index] : nullptr;
}

// Null gives 0, which is also the index of the first record, so the caller must rule out null
// beforehand.
unsigned DatabaseRegistry::GetEntryIdx(const DatabaseEntry* entry) const {
    return m_entries && entry ? unsigned(entry - m_entries) : 0;
}

void DatabaseRegistry::SetHeaderVersion() {
    if (m_buffer) std::memcpy(m_header->version, kVersion, sizeof kVersion);
}

// A wrong version zeroes the whole header and with it the count, so records of another layout are
// not read. The result tells only whether the version matched: a count reset for being too large
// still returns true.
bool DatabaseRegistry::ValidateHeader() {
    if (!m_buffer) return false;
    const bool versionRight = std::memcmp(m_header->version, kVersion, sizeof kVersion) == 0;
    if (!versionRight) {
        std::memset(m_header, 0, sizeof *m_header);
        SetHeaderVersion();
    }
    // A count past the block's own capacity would index outside it.
    if (m_header->count > DatabaseStore::kMaxEntries || m_header->count > m_capacity)
        m_header->count = 0;
    return versionRight;
}

int DatabaseRegistry::CompareByFileName(const DatabaseEntry& a, const DatabaseEntry& b) {
    return DatabaseRecord::CompareText(a.fileName, b.fileName, sizeof a.fileName);
}

// Series decides first, then language, then issue as a number, so the issues of one series in one
// language stand together in rising order.
int DatabaseRegistry::CompareByCatalogueName(const DatabaseEntry& a, const DatabaseEntry& b) {
    if (int c = DatabaseRecord::CompareText(a.series, b.series, sizeof a.series)) return c;
    if (int c = DatabaseRecord::CompareText(a.language, b.language, sizeof a.language)) return c;
    return a.issue < b.issue ? -1 : a.issue > b.issue ? 1 : 0;
}

void DatabaseRegistry::Sort(bool byFileName) {
    SortInternal(byFileName ? &CompareByFileName : &CompareByCatalogueName);
}

namespace {

// The two records must be different ones, because memcpy does not allow its source and target to
// overlap.
void SwapEntries(DatabaseEntry& a, DatabaseEntry& b) {
    DatabaseEntry held;
    std::memcpy(static_cast<void*>(&held), &a, sizeof held);
    std::memcpy(static_cast<void*>(&a), &b, sizeof held);
    std::memcpy(static_cast<void*>(&b), &held, sizeof held);
}

// In-place quick sort whose every scan is bounded by its range: stored names may hold text
// that the collation calls equal to everything, and no such order may lead a scan outside.
void QuickSort(DatabaseEntry* entries, int low, int high, DatabaseRegistry::Comparison less) {
    // Ranges of up to 13 records skip the partition and go to the insertion sort below. The
    // argument less is a three-way comparison, so its result is tested against 0 and not used as a
    // truth value.
    while (high - low > 12) {
        const int middle = low + (high - low) / 2;
        // These three steps order the first, middle and last records, which leaves their median in
        // the middle as the pivot.
        if (less(entries[middle], entries[low]) < 0) SwapEntries(entries[middle], entries[low]);
        if (less(entries[high], entries[low]) < 0) SwapEntries(entries[high], entries[low]);
        if (less(entries[high], entries[middle]) < 0) SwapEntries(entries[high], entries[middle]);
        SwapEntries(entries[middle], entries[high - 1]);  // the pivot waits at high - 1
        // The reference stays on the pivot throughout the loop: swaps happen only for i < j, and j
        // is at most high - 2 by then.
        DatabaseEntry& pivot = entries[high - 1];
        int i = low, j = high - 1;
        for (;;) {
            // Both scans also stop at records equal to the pivot, so a long run of equal names is
            // split between the sides instead of piling up on one.
            while (++i < high - 1 && less(entries[i], pivot) < 0) {
            }
            while (--j > low && less(pivot, entries[j]) < 0) {
            }
            if (i >= j) break;
            SwapEntries(entries[i], entries[j]);
        }
        // Moves the pivot to its final place, after which neither side includes it. When i is high
        // - 1 it already stands there, and swapping a record with itself must be avoided.
        if (i != high - 1) SwapEntries(entries[i], entries[high - 1]);
        // Recurse into the smaller side, loop on the larger: the stack stays logarithmic.
        if (i - low < high - i) {
            QuickSort(entries, low, i - 1, less);
            low = i + 1;
        } else {
            QuickSort(entries, i + 1, high, less);
            high = i - 1;
        }
    }
    // Insertion sort for what is left; a range of one record or none passes straight through.
    for (int i = low + 1; i <= high; ++i)
        for (int j = i; j > low && less(entries[j], entries[j - 1]) < 0; --j)
            SwapEntries(entries[j], entries[j - 1]);
}

}  // namespace

void DatabaseRegistry::SortInternal(Comparison comparison) {
    if (!m_buffer || m_header->count < 2) return;
    // Libraries often name their files after series and issues, so a check or a rebuild finds
    // the records already in the order it asks for: one pass tells.
    unsigned ordered = 1;
    // Equal neighbours count as ordered. For A, C, B the pass stops at 2, short of the count of 3,
    // and the sort runs.
    while (ordered < m_header->count && comparison(m_entries[ordered - 1], m_entries[ordered]) <= 0)
        ++ordered;
    if (ordered == m_header->count) return;
    QuickSort(m_entries, 0, int(m_header->count) - 1, comparison);
}

// Searches the first n records, which must be sorted by the given comparison. Among equal records
// it returns whichever it meets first, valid or not.
DatabaseEntry* DatabaseRegistry::FindInternal(const DatabaseEntry* probe, unsigned n,
                                              Comparison comparison) const {
    if (!m_buffer) return nullptr;
    unsigned low = 0, high = std::min(n, unsigned(m_header->count));
    while (low < high) {
        // The range excludes high. With six records and a match at index 4, middle goes 3, 5, 4.
        const unsigned middle = low + (high - low) / 2;
        const int c = comparison(m_entries[middle], *probe);
        if (c == 0) return &m_entries[middle];
        if (c < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return nullptr;
}

DatabaseEntry* DatabaseRegistry::Find(DatabaseEntry* probe, bool byFileName) const {
    if (!m_buffer || !probe) return nullptr;
    DatabaseEntry* found = FindInternal(probe, m_header->count,
                                        byFileName ? &CompareByFileName : &CompareByCatalogueName);
    // An invalid record counts as not found here, unlike in FindInternal.
    return found && DatabaseRecord(found).IsValid() ? found : nullptr;
}

// Needs the records in file name order, which Sort(true) sets up; Stamp leaves them in catalogue
// order.
DatabaseEntry* DatabaseRegistry::FindByFileName(const char* name) const {
    if (!m_buffer || !name) return nullptr;
    DatabaseEntry probe;
    ZeroEntry(probe);
    // Going through SetFileInfo trims and cuts the probe's name just as the stored names were, so
    // the two can compare equal.
    DatabaseRecord(&probe).SetFileInfo(name, 0, 0, 0);
    return Find(&probe, true);
}

DatabaseEntry* DatabaseRegistry::FindByCatalogueName(const char* series, unsigned issue,
                                                     const char* language,
                                                     const char* fileName) const {
    if (!m_buffer || !series) return nullptr;
    DatabaseEntry probe;
    ZeroEntry(probe);
    DatabaseRecord record(&probe);
    record.SetSeriesName(series);
    record.SetLanguage(language);
    // The issue is cut to 16 bits as in stored records: 70000 becomes 4464 on both sides.
    record.SetIssueNum(int(issue));
    DatabaseEntry* found = Find(&probe, false);
    // Find is not enough here: it gives null when the search meets an invalid record, although a
    // valid one with the wanted file name may stand beside it.
    DatabaseEntry* met =
        fileName ? FindInternal(&probe, m_header->count, &CompareByCatalogueName) : nullptr;
    if (!met) return found;
    // Two files of one issue share its catalogue name and stand side by side in catalogue
    // order; the search meets either, and only the file name tells which comic is meant.
    record.SetFileInfo(fileName, 0, 0, 0);
    unsigned first = GetEntryIdx(met);
    while (first > 0 && CompareByCatalogueName(m_entries[first - 1], probe) == 0) --first;
    // Setting the file name left the probe's series, language and issue alone, so the catalogue
    // comparison still marks the end of the run.
    for (unsigned i = first;
         i < m_header->count && CompareByCatalogueName(m_entries[i], probe) == 0; ++i) {
        if (DatabaseRecord(&m_entries[i]).IsValid() && CompareByFileName(m_entries[i], probe) == 0)
            return &m_entries[i];
    }
    // No valid record of the run has this file name, so the plain catalogue match is returned,
    // which may be null.
    return found;
}

// Every record starts out invalid and has to be confirmed by a file that is met during the
// rebuild; Stamp removes those that were not.
void DatabaseRegistry::ResetForRebuild() {
    m_recentlyAddedCleared = 0;
    if (!m_buffer) return;
    m_rebuildCount = m_header->count;
    for (unsigned i = 0; i < m_header->count; ++i) DatabaseRecord(&m_entries[i]).SetInvalid();
    Sort(true);
}

// Only the first m_rebuildCount records are searched, as records added since then stand behind
// them unsorted. Validity is ignored because a rebuild begins with every record invalid.
DatabaseEntry* DatabaseRegistry::FindEntryDuringUpdate(const char* name) const {
    if (!m_buffer || !name) return nullptr;
    DatabaseEntry probe;
    ZeroEntry(probe);
    DatabaseRecord(&probe).SetFileInfo(name, 0, 0, 0);
    return FindInternal(&probe, m_rebuildCount, &CompareByFileName);
}

// True means that the archive has to be read, being unknown or changed. A changed record is
// validated too, so Stamp keeps it even if no new data follows.
bool DatabaseRegistry::CheckAndValidate(const char* name, uint64_t creationTime,
                                        uint64_t modificationTime, uint32_t size) {
    if (!m_buffer) return false;
    DatabaseRecord record(FindEntryDuringUpdate(name));
    if (!record.GetEntry()) return true;
    const bool changed = record.CheckNeedUpdate(creationTime, modificationTime, size);
    record.SetValid();
    return changed;
}

// Unlike CheckAndValidate, this leaves a changed record invalid and returns false, which sends Add
// on to replace it.
bool DatabaseRegistry::ValidateEntryInRegistry(const char* name, uint64_t creationTime,
                                               uint64_t modificationTime, uint32_t size) {
    DatabaseRecord record(FindEntryDuringUpdate(name));
    if (!record.GetEntry() || record.CheckNeedUpdate(creationTime, modificationTime, size))
        return false;
    record.SetValid();
    return true;
}

bool DatabaseRegistry::Add(const char* name, uint64_t creationTime, uint64_t modificationTime,
                           uint32_t size, MediaItem& item) {
    if (!m_buffer) return false;
    // An unchanged archive ends here, before its metadata has to be loaded.
    if (ValidateEntryInRegistry(name, creationTime, modificationTime, size)) return true;
    if (!item.LoadMetadata()) return false;
    return AddInternal(name, creationTime, modificationTime, size, item.GetArchiveInfo(),
                       item.GetMetadata());
}

bool DatabaseRegistry::Add(const char* name, uint64_t creationTime, uint64_t modificationTime,
                           uint32_t size, const ArchiveInfo& archiveInfo,
                           const MetadataInfo& metadata) {
    if (!m_buffer) return false;
    if (ValidateEntryInRegistry(name, creationTime, modificationTime, size)) return true;
    return AddInternal(name, creationTime, modificationTime, size, archiveInfo, metadata);
}

bool DatabaseRegistry::Add(const char* name, const ArchiveInfo& archiveInfo,
                           const MetadataInfo& metadata, const char* folder) {
    if (!m_buffer || !name) return false;
    if (folder) {
        char path[1024];
        const int length = std::snprintf(path, sizeof path, "%s/%s", folder, name);
        // A cut path would name another file.
        if (length < 0 || unsigned(length) >= sizeof path || !FileExistsOnCurrentServer(path))
            return false;
    }
    // Zeros stand in for times and size, so a later CheckAndValidate with a nonzero modification
    // time or size reports this record as changed.
    return Add(name, 0, 0, 0, archiveInfo, metadata);
}

// Reads the header unchecked, so callers make sure of m_buffer first. The flag limits the clearing
// to once per rebuild, and marks set afterwards survive.
void DatabaseRegistry::ClearRecentlyAddedMarks() {
    for (unsigned i = 0; i < m_header->count; ++i)
        DatabaseRecord(&m_entries[i]).ClearGenre(MetadataInfo::kGenreRecentlyAdded);
    m_recentlyAddedCleared = 1;
}

bool DatabaseRegistry::AddInternal(const char* name, uint64_t creationTime,
                                   uint64_t modificationTime, uint32_t size,
                                   const ArchiveInfo& archiveInfo, const MetadataInfo& metadata) {
    if (!m_buffer) return false;
    DatabaseEntry* slot = FindEntryDuringUpdate(name);
    if (!slot) {
        // A full block refuses new names, but a known name still gets its old slot back.
        if (m_header->count >= m_capacity) return false;
        slot = &m_entries[m_header->count++];
    }
    // A reused slot must be emptied first: AddGenre only ORs bits in, so old genres would
    // otherwise remain. The old clearing of marks follows before this record gets its own.
    ZeroEntry(*slot);
    if (!m_recentlyAddedCleared) ClearRecentlyAddedMarks();

    DatabaseRecord record(slot);
    record.SetFileInfo(name, creationTime, modificationTime, size);
    record.SetArchiveInfo(archiveInfo);
    char series[DatabaseEntry::kMetadataFieldSize] = {};
    String seriesText(series, sizeof series);
    if (!metadata.GetElementLocalised(MetadataInfo::kElementSeries, seriesText, 0, nullptr))
        series[0] = 0;
    record.SetSeriesName(series);
    if (auto* issue = static_cast<const int32_t*>(
            metadata.GetElementData(MetadataInfo::kElementSeriesNumber, 0)))
        record.SetIssueNum(*issue);
    // The extra zero byte ends the text even when the metadata field is filled to its last byte.
    char publisher[sizeof metadata.m_publisher + 1] = {};
    std::memcpy(publisher, metadata.m_publisher, sizeof metadata.m_publisher);
    record.SetPublisherName(publisher);
    char language[sizeof metadata.m_language + 1] = {};
    std::memcpy(language, metadata.m_language, sizeof metadata.m_language);
    record.SetLanguage(language);
    record.SetAgeRating(metadata.m_ageRating);
    record.SetType(
        static_cast<const char*>(metadata.GetElementData(MetadataInfo::kElementType, 0)));
    // Genres are read by rising index until the metadata has no more.
    for (int i = 0;; ++i) {
        auto* genre =
            static_cast<const char*>(metadata.GetElementData(MetadataInfo::kElementGenre, i));
        if (!genre) break;
        record.AddGenre(genre);
    }
    // A replaced record is marked unread and recently added just like a new one.
    record.AddGenre(MetadataInfo::kGenreUnread);
    record.AddGenre(MetadataInfo::kGenreRecentlyAdded);
    record.SetValid();
    m_dirty = 1;
    return true;
}

// The caller must fill the slot with the same name, since a reused one lies in the range that is
// searched by file name, and must validate it, or Stamp drops it.
DatabaseEntry* DatabaseRegistry::GetFreeEntry(const char* name) {
    if (!m_buffer) return nullptr;
    DatabaseEntry* slot = FindEntryDuringUpdate(name);
    if (!slot) {
        if (m_header->count >= m_capacity) return nullptr;
        slot = &m_entries[m_header->count++];
    }
    ZeroEntry(*slot);
    return slot;
}

// During a rebuild this also counts records whose files have not been met yet, so the number is
// final only after the last file.
unsigned DatabaseRegistry::CountNeedDelete() const {
    unsigned count = 0;
    for (unsigned i = 0; i < GetNumEntries(); ++i)
        if (!DatabaseRecord(&m_entries[i]).IsValid()) ++count;
    return count;
}

// Covers a rebuild that added nothing. After an addition the flag is set, and the new marks are
// left alone.
void DatabaseRegistry::ClearOldRecentlyAddedItems() {
    if (m_buffer && !m_recentlyAddedCleared) ClearRecentlyAddedMarks();
}

// Closes gaps by moving valid records from the end into them. With A valid, B invalid, C valid and
// D invalid, D is dropped, C moves into B's place and the count becomes 2.
void DatabaseRegistry::Stamp() {
    if (!m_buffer) return;
    // A reference into the header, so each decrement shortens the stored array and also the loop's
    // own limit.
    uint32_t& count = m_header->count;
    for (unsigned i = 0; i < count; ++i) {
        if (DatabaseRecord(&m_entries[i]).IsValid()) continue;
        bool replaced = false;
        // Since i is below count, count - 1 cannot wrap below zero.
        while (count - 1 > i) {
            DatabaseEntry& last = m_entries[count - 1];
            --count;
            m_dirty = 1;
            if (DatabaseRecord(&last).IsValid()) {
                std::memcpy(&m_entries[i], &last, sizeof last);
                replaced = true;
                break;
            }
            ZeroEntry(last);
        }
        // Nothing valid was left behind record i, so it is now the last one and dropping it ends
        // the pass.
        if (!replaced) {
            --count;  // record i itself goes
            m_dirty = 1;
            break;
        }
    }
    // Moving records broke the file name order, and the sort below sets catalogue order, so the
    // next rebuild has to begin with ResetForRebuild.
    m_rebuildCount = count;
    Sort(false);
}
