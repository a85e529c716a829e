// Fuzz target: bytes cut into the block files of an older unread list, converted into the
// records of a small database; the conversion may only set the unread mark, and only on
// records the list names.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "App/DatabaseRegistry.h"
#include "App/DatabaseStore.h"
#include "App/MediaItem.h"
#include "App/TaskDbUpdate.h"
#include "database_fuzz_memory.h"
#include "list_fuzz_files.h"

namespace {

const char* const kNames[] = {
    "harbour_01.lodex", "night_01.lodex", "night_02.lodex", "gone_0000.lodex", "a", "tides.mnb"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static DatabaseFuzzMemory memory;
    static const bool servers = listfuzz::StartFileServers();
    (void)servers;
    memory.largestBlock = 12 + 560 * 8;
    DatabaseStore store;
    store.Initialise("db", nullptr);
    DatabaseRegistry registry;
    registry.Initialise(&store);
    for (const char* name : kNames) {
        MetadataInfo metadata;
        std::strncpy(metadata.m_seriesName, name, sizeof metadata.m_seriesName - 1);
        ArchiveInfo info;
        registry.Add(name, 1, 2, 3, info, metadata);
    }
    registry.Stamp();
    for (unsigned i = 0; i < registry.GetNumEntries(); ++i) registry.GetEntry(i)->genres = 0;
    std::vector<uint64_t> before;
    for (unsigned i = 0; i < registry.GetNumEntries(); ++i)
        before.push_back(registry.GetEntry(i)->genres & ~uint64_t(2));

    listfuzz::ServeBlocks("host0:db/", "UN", data, size);
    TaskDbUpdate task;
    task.Initialise(&registry, 0, "comics", "db", nullptr);
    registry.Sort(true);
    task.ConvertSimpleList("UN", MetadataInfo::kGenreUnread);
    registry.Sort(false);

    if (registry.GetNumEntries() != before.size()) __builtin_trap();
    for (unsigned i = 0; i < registry.GetNumEntries(); ++i)
        if ((registry.GetEntry(i)->genres & ~uint64_t(2)) != before[i]) __builtin_trap();
    listfuzz::ServeBlocks("", "", nullptr, 0);
    return 0;
}
