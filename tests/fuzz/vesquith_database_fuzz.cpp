// Fuzz target: bytes of a stored database image ("DBID.DAT") handed to the store's load
// completion, then every order, search, list, rebuild step and record getter over what it kept.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "App/DatabaseHandler.h"
#include "App/DatabaseRegistry.h"
#include "App/DatabaseStoreSdu.h"
#include "database_fuzz_memory.h"

namespace {

// Every list the library screens ask for, over the records in catalogue order: each list stays
// within the records, and the series runs cover every valid record once.
uint64_t Lists(DatabaseRegistry& registry) {
    registry.Sort(false);
    DatabaseHandler handler;
    handler.Initialise(&registry);
    const unsigned valid = handler.GetNumValidEntries();
    static DatabaseHandler::EntryListRecord publishers[DatabaseHandler::kMaxListEntries];
    static DatabaseHandler::SeriesListRecord series[DatabaseHandler::kMaxListEntries];
    static unsigned short comics[DatabaseHandler::kMaxListEntries];
    DatabaseHandler::ListRecord types[DatabaseHandler::kMaxTypes];
    DatabaseHandler::ListRecord genres[DatabaseHandler::kMaxGenres];
    uint64_t sink = handler.GetTypeList(types) + handler.GetNumTypes();
    const unsigned genreCount = handler.GetGenreList(genres, 0);
    const unsigned publisherCount = handler.GetPublisherList(publishers, 0, 0);
    const unsigned runs = handler.GetSeriesList(series, 0, 0, nullptr, false);
    if (genreCount > DatabaseHandler::kMaxGenres || publisherCount > valid || runs > valid)
        __builtin_trap();
    unsigned covered = 0;
    for (unsigned i = 0; i < runs; ++i) {
        covered += series[i].count;
        const DatabaseRecord first = handler.GetRecord(series[i].recordIndex);
        if (!first.IsValid()) __builtin_trap();
        sink += handler.GetList(comics, 0, 0, nullptr, first.GetSeriesName(), first.GetLanguage());
    }
    if (covered != valid) __builtin_trap();
    for (unsigned i = 0; i < publisherCount; ++i)
        sink += handler.GetList(comics, 0, 0, publishers[i].name, nullptr, nullptr);
    unsigned genreTotal = 0, seriesTotal = 0, publisherTotal = 0;
    if (handler.GetFilterCounts(0, genreTotal, seriesTotal, publisherTotal) != valid)
        __builtin_trap();
    for (unsigned i = 0; i < registry.GetNumEntries(); ++i)
        sink += handler.HasSameIssueInOtherLanguage(i);
    unsigned last = 0;
    sink += handler.GetLastReadEntryIdx(last) + handler.GetSeriesList(series, 0, 0, nullptr, true);
    return sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static DatabaseFuzzMemory memory;  // the block allocator the store takes its block from
    DatabaseStoreSdu store;
    memory.largestBlock = 12 + 560 * (size > 0 ? 1 + data[0] % 8 : 1);
    store.Initialise("db", nullptr);
    if (!store.GetBuffer()) return 0;
    // The first byte chose the capacity; the rest is the image, as long as it came.
    const size_t imageSize = size > 0 ? size - 1 : 0;
    const size_t copied = imageSize < store.GetBufferSize() ? imageSize : store.GetBufferSize();
    if (copied) std::memcpy(store.GetBuffer(), data + 1, copied);
    DatabaseStoreSdu::LoadCb(int(imageSize), reinterpret_cast<intptr_t>(&store));

    DatabaseRegistry registry;
    registry.Initialise(&store);
    const unsigned count = registry.GetNumEntries();
    if (count > registry.GetCapacity()) __builtin_trap();
    uint64_t sink = 0;
    for (bool byFileName : {true, false}) {
        registry.Sort(byFileName);
        for (unsigned i = 0; i < count; ++i) {
            DatabaseEntry* entry = registry.GetEntry(i);
            DatabaseRecord record(entry);
            sink += std::strlen(record.GetArchiveName()) + std::strlen(record.GetSeriesName()) +
                    std::strlen(record.GetPublisherName()) + std::strlen(record.GetLanguage()) +
                    record.GetIssueNum() + record.GetGenres() + record.HasGenre(i % 70);
            DatabaseEntry::Position position;
            if (record.IsValid() && record.GetLastPositionInfo(position)) sink += position.time;
            sink +=
                DatabaseRecord::IsSameEntryMetadata(entry->series, registry.GetEntry(0)->series);
            if (byFileName)
                sink += registry.FindByFileName(record.GetArchiveName()) != nullptr;
            else
                sink += registry.FindByCatalogueName(record.GetSeriesName(), record.GetIssueNum(),
                                                     record.GetLanguage()) != nullptr;
        }
    }
    sink += Lists(registry);
    // A rebuild that sees every other file again, adds one and stamps the rest away.
    registry.ResetForRebuild();
    for (unsigned i = 0; i < count; i += 2) {
        const DatabaseEntry* entry = registry.GetEntry(i);
        registry.CheckAndValidate(entry->fileName, entry->creationTime, entry->modificationTime,
                                  entry->fileSize);
    }
    MetadataInfo metadata;
    registry.Add("new.lodex", 1, 2, 3, ArchiveInfo(), metadata);
    registry.Stamp();
    if (registry.GetNumEntries() > registry.GetCapacity()) __builtin_trap();
    for (unsigned i = 1; i < registry.GetNumEntries(); ++i)
        sink += DatabaseRegistry::CompareByCatalogueName(*registry.GetEntry(i - 1),
                                                         *registry.GetEntry(i)) > 0;
    return int(sink & 0);
}
