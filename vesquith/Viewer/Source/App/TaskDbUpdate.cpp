// TaskDbUpdate: the rebuild scan, then compaction, the older lists' conversion and purge. A
// cancelled rebuild stops after the scan, so nothing half-scanned is compacted or converted.
#include "App/TaskDbUpdate.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "App/CorruptedList.h"
#include "App/DatabaseHandler.h"
#include "App/DatabaseRegistry.h"
#include "App/MediaFileHelpers.h"
#include "App/MediaItem.h"
#include "App/SimplelistBlock.h"
#include "Fs/DirParser.h"
#include "Fs/FileManager.h"

namespace {

// Scans the media folder into the registry, one supported file at a time, then stamps it and moves
// the older reading lists into genre flags. Execute drives it all and needs Initialise first, for
// the registry and both folders. Unreadable files go to a list that is committed as the last step
// of a full run. The old list files are deleted only after their entries have been converted.
constexpr const char* kReportLabel = "Db update time ";
// One byte of the record's name field is left for the terminator.
constexpr unsigned kMaxNameLength = sizeof(DatabaseEntry::fileName) - 1;

// The closing null ends the loop in IsOldListFile, so it has to stay last.
const char* const* OldExtensions() {
    static const char* const kOldExtensions[] = {
        RepositoryCommon::kMotherlistName, RepositoryCommon::kUnreadListName,
        RepositoryCommon::kRecentlyAddedListName, RepositoryCommon::kAllListName, nullptr};
    return kOldExtensions;
}

// Looks at the text after the last dot, ignoring case: "00000000.un" matches, while
// "00000000.UN.bak" does not.
bool IsOldListFile(const char* name) {
    const char* dot = std::strrchr(name, '.');
    if (!dot) return false;
    for (const char* const* ext = OldExtensions(); *ext; ++ext)
        if (strcasecmp(dot + 1, *ext) == 0) return true;
    return false;
}

// Builds the value byte by byte, lowest first, so neither alignment nor the machine's byte order
// matters: 10 00 00 00 in hex gives 16.
int32_t ReadS32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                   uint32_t(p[3]) << 24);
}

}  // namespace

TaskDbUpdate::TaskDbUpdate() {
    m_progress.Initialise(0, 0);
}

void TaskDbUpdate::Initialise(DatabaseRegistry* registry,
                              FileServerStack::FileServerType fileServer, const char* mediaFolder,
                              const char* dbFolder, Memory::MemoryPool* pool) {
    m_registry = registry;
    m_fileServer = fileServer;
    std::snprintf(m_mediaFolder, sizeof m_mediaFolder, "%s", mediaFolder ? mediaFolder : "");
    std::snprintf(m_dbFolder, sizeof m_dbFolder, "%s", dbFolder ? dbFolder : "");
    m_pool = pool;
    if (m_report) m_report->Reset();
    SetState(kStateInitialised);
}

// For n = 250 the total is 250 + 4 * 2 + 1 = 259. The final 1 keeps the total above zero when n is
// 0.
void TaskDbUpdate::InitialiseProgress(unsigned n) {
    // About 4 % of room for the steps after the scan.
    m_progress.Initialise(n + 4 * (n / 100) + 1, 0);
}

// A null report is ignored and leaves the earlier one in place. The pointer is only borrowed, so
// the report must outlive the run.
void TaskDbUpdate::SetReport(DbUpdateReport* report) {
    if (!report) return;
    m_report = report;
    m_report->Reset();
}

void TaskDbUpdate::Execute() {
    const RealProfilerTimer timer;
    DirParser* dirs = DirParser::ms_pSingleton;
    int folder = dirs && m_registry ? dirs->OpenDir(m_fileServer, m_mediaFolder, 0) : -1;
    if (!Fs::IsValidHandle(folder)) {
        m_result = MediaFileHelpers::WhyFolderFailed(m_fileServer, m_mediaFolder);
        timer.Report(kReportLabel);
        return;
    }
    char listPath[256];
    const int listLength = std::snprintf(listPath, sizeof listPath, "%s/CORRUPT.TXT", m_dbFolder);
    // A path that was cut is passed as null, so no file under a shortened name is used.
    CorruptedList corrupted(m_fileServer, listLength > 0 && unsigned(listLength) < sizeof listPath
                                              ? listPath
                                              : nullptr);
    m_registry->ResetForRebuild();

    EntryStat entry;
    // Cancellation is looked at between entries, so a file already begun is finished first.
    while (GetState() != kStateCancelled &&
           dirs->GetNextEntryInDir(folder, &entry, DirParser::kSkipDots)) {
        // A longer name would be cut in its record and then name another file.
        if (entry.isDirectory || std::strlen(entry.name) > kMaxNameLength ||
            !MediaFileHelpers::IsSupportedMediaFile(entry.name))
            continue;
        char path[MediaItem::kPathSize];
        const int length = std::snprintf(path, sizeof path, "%s/%s", m_mediaFolder, entry.name);
        bool added = false;
        bool populatedWithoutVersion = false;
        // When the path does not fit, added stays false and the file is reported with the
        // corrupted ones, unless the registry is full.
        if (length > 0 && unsigned(length) < sizeof path) {
            MediaItem item;
            item.Initialise(path, m_pool);
            added = m_registry->Add(entry.name, uint64_t(entry.creationTime),
                                    uint64_t(entry.modificationTime),
                                    uint32_t(entry.size & 0xFFFFFFFFu), item);
            // Read here because item ends with this block.
            populatedWithoutVersion = item.IsPopulated() && !item.GetMetadata().m_hasVersion;
        }
        // A full registry is tested before the corrupted case, so the file that found no room is
        // not listed as damaged. The steps after the scan still run for the records already taken.
        if (!added && m_registry->IsFull()) {
            if (m_report) m_report->SetReachedMaxCapacity();
            break;
        }
        if (!added) {
            if (m_report) m_report->SetFoundCorruptedMedia(entry.name);
            corrupted.Add(entry.name);
        }
        if (populatedWithoutVersion && m_report) m_report->SetFoundUnsupportedMedia();
        m_progress.IncByOne();
    }
    dirs->CloseDir(folder);
    if (GetState() == kStateCancelled) {
        timer.Report(kReportLabel);
        return;  // the corrupted list is dropped and the old one kept
    }

    if (m_clearUnreadAndRecentlyAdded) ClearUnreadAndRecentlyAdded();
    // Moves only forward. If n was 100 and 100 files were scanned, progress is 100 of 105, about
    // 95.2 %, and is raised; with 1000 it is 1000 of 1041, just over 96 %, and stays.
    if (m_progress.GetPercentage() < 96.0f) m_progress.SetPercentage(96.0f);
    m_registry->Stamp();
    m_progress.SetPercentage(98.0f);
    HandleConversionFromOldFormat();
    m_progress.SetCurrent(m_progress.GetTotal());
    m_result = 0;
    corrupted.Commit();
    timer.Report(kReportLabel);
}

void TaskDbUpdate::ClearUnreadAndRecentlyAdded() {
    DatabaseHandler handler;
    handler.Initialise(m_registry);
    for (unsigned i = 0; m_registry && i < m_registry->GetNumEntries(); ++i) {
        handler.ClearEntryGenre(i, MetadataInfo::kGenreUnread);
        handler.ClearEntryGenre(i, MetadataInfo::kGenreRecentlyAdded);
    }
}

// Block 0 of a list decides whether that list exists. Either list being present clears both flags
// on all records, so the old lists alone then say which files are unread or recently added.
void TaskDbUpdate::HandleConversionFromOldFormat() {
    FileManager* files = FileManager::ms_pSingleton;
    char unreadPath[SimplelistBlock::kPathSize], recentPath[SimplelistBlock::kPathSize];
    const bool unread =
        files &&
        SimplelistBlock::MakePath(unreadPath, m_dbFolder, RepositoryCommon::kUnreadListName, 0) &&
        files->FileExistsFs(m_fileServer, unreadPath);
    const bool recent = files &&
                        SimplelistBlock::MakePath(recentPath, m_dbFolder,
                                                  RepositoryCommon::kRecentlyAddedListName, 0) &&
                        files->FileExistsFs(m_fileServer, recentPath);
    if (m_registry && (unread || recent)) {
        ClearUnreadAndRecentlyAdded();
        // The look-ups by file name in ConvertSimpleList run between the two Sort calls and should
        // stay inside that pair.
        m_registry->Sort(true);
        if (unread)
            ConvertSimpleList(RepositoryCommon::kUnreadListName, MetadataInfo::kGenreUnread);
        if (recent)
            ConvertSimpleList(RepositoryCommon::kRecentlyAddedListName,
                              MetadataInfo::kGenreRecentlyAdded);
        m_registry->Sort(false);
    }
    // Comes after the conversion because it deletes the files just read. It also runs when there
    // was nothing to convert, since the other old lists may still be there.
    PurgeOldDatabaseFiles();
}

// Walks the numbered blocks from 0 until one cannot be loaded. Malformed data ends the whole walk,
// but flags set from earlier entries are kept.
void TaskDbUpdate::ConvertSimpleList(const char* kind, MetadataInfo::GenreFlags genre) {
    if (!m_registry) return;
    // 16 KiB: kept off the worker's stack.
    static thread_local SimplelistBlock block;
    block.Clear();
    for (int index = 0; block.Load(m_dbFolder, kind, index) != 0; ++index) {
        const uint32_t used = block.GetUsed();
        if (used > SimplelistBlock::kMaxUsed) return;  // a damaged block ends the walk
        const uint8_t* entries = block.GetEntries();
        uint32_t at = 0;
        while (at < used) {
            if (used - at < uint32_t(RepositoryCommon::ms_s32Size)) return;
            const int32_t n = ReadS32(entries + at);
            // Limits the name to 1 to 79 bytes, so it fits name with its terminator and a negative
            // length never reaches the casts below.
            if (n < 1 || n >= 80) return;
            // A 10-byte name takes 4 + 10 + 1 = 15 bytes.
            const uint32_t span =
                uint32_t(RepositoryCommon::ms_s32Size + n + RepositoryCommon::ms_u8Size);
            if (span > used - at) return;  // an entry crossing the used bytes ends the walk
            char name[80];
            std::memcpy(name, entries + at + RepositoryCommon::ms_s32Size, size_t(n));
            // Terminated here, so the copy does not depend on the byte stored after the name.
            name[n] = '\0';
            DatabaseRecord record(m_registry->FindByFileName(name));
            // The registry is marked dirty only when a flag is really added; names without a
            // record are passed over.
            if (record.IsValid() && !record.HasGenre(genre)) {
                record.AddGenre(genre);
                m_registry->SetDirty();
            }
            at += span;
        }
    }
}

void TaskDbUpdate::PurgeOldDatabaseFiles() {
    DirParser* dirs = DirParser::ms_pSingleton;
    FileManager* files = FileManager::ms_pSingleton;
    if (!dirs || !files) return;
    int folder = dirs->OpenDir(m_fileServer, m_dbFolder, 0);
    if (!Fs::IsValidHandle(folder)) return;
    EntryStat entry;
    while (dirs->GetNextEntryInDir(folder, &entry, DirParser::kSkipDots)) {
        if (entry.isDirectory || !IsOldListFile(entry.name)) continue;
        char path[SimplelistBlock::kPathSize];
        const int length = std::snprintf(path, sizeof path, "%s/%s", m_dbFolder, entry.name);
        // A path that was cut could name another file, so it is not deleted.
        if (length > 0 && unsigned(length) < sizeof path) files->DeleteFs(m_fileServer, path);
    }
    dirs->CloseDir(folder);
}
