// The library check: TaskDbCheck over a folder of 1000 unchanged archives (every record found
// and kept, none opened) against a plain loop that reads the folder, stats each file and finds
// its name with std::lower_bound in a sorted list.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "App/DatabaseRegistry.h"
#include "App/DatabaseStore.h"
#include "App/TaskDbCheck.h"
#include "Fs/DirParser.h"
#include "Fs/FileManager.h"
#include "Fs/FileServerStack.h"
#include "Memory/MemManager.h"
#include "Os/Thread.h"
#include "ratio_reporter.h"

extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;

namespace {

namespace fs = std::filesystem;

constexpr unsigned kArchives = 1000;
constexpr const char kFolder[] = "check_bench_comics";

// The folder of archives (a few bytes each: the check never opens them) and a database that
// lists every one with its current dates and size. Most libraries name their files after their
// series; with `mixed` the series run in another order than the file names.
struct Library {
    explicit Library(bool mixed) : mixed(mixed) {
        setenv("KIV_ROOT", KIV_BENCH_RUN_ROOT, 0);
        Thread::InitialiseEnvironment();
        host = fs::path(KIV_BENCH_RUN_ROOT) / "host0" / kFolder;
        fs::remove_all(host);
        fs::create_directories(host);
        for (unsigned i = 0; i < kArchives; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "comic_%04u.lodex", (i * 7919) % kArchives);
            std::ofstream(host / name) << "archive " << i;
        }
        servers.PushFileServerType(0);
        store.Initialise("check_bench_db", nullptr);
        registry.Initialise(&store);
        int folder = dirs.OpenDir(0, kFolder, 0);
        EntryStat entry;
        while (dirs.GetNextEntryInDir(folder, &entry, DirParser::kSkipDots)) {
            MetadataInfo metadata;
            const unsigned number = unsigned(std::atoi(entry.name + 6));
            std::snprintf(metadata.m_seriesName, sizeof metadata.m_seriesName, "Series %04u",
                          mixed ? (number * 379) % kArchives : number);
            registry.Add(entry.name, uint64_t(entry.creationTime), uint64_t(entry.modificationTime),
                         uint32_t(entry.size), ArchiveInfo(), metadata);
        }
        dirs.CloseDir(folder);
        registry.Stamp();
        for (unsigned i = 0; i < registry.GetNumEntries(); ++i)
            names.push_back(registry.GetEntry(i)->fileName);
        std::sort(names.begin(), names.end());
    }
    ~Library() { fs::remove_all(host); }

    bool mixed;
    MemManager memory;
    FileServerStack servers;
    FileManager files;
    DirParser dirs;
    DatabaseStore store;
    DatabaseRegistry registry;
    fs::path host;
    std::vector<std::string> names;
};

// One library at a time: both share the folder.
Library& TheLibrary(bool mixed) {
    static std::unique_ptr<Library> library;
    if (!library || library->mixed != mixed) {
        library.reset();
        library = std::make_unique<Library>(mixed);
    }
    return *library;
}

void CheckOurs(benchmark::State& state, bool mixed) {
    Library& library = TheLibrary(mixed);
    for (auto _ : state) {
        TaskDbCheck task;
        task.Initialise(&library.registry, 0, kFolder,
                        FwHashedString::FromKey(library.registry.GetDbId()));
        task.Run();
        if (task.GetFoundCount() != kArchives || task.DbNeedUpdate() || task.GetStaleCount())
            state.SkipWithError("the check found changes in an unchanged folder");
    }
}

void CheckReference(benchmark::State& state, bool mixed) {
    Library& library = TheLibrary(mixed);
    const std::string folder = library.host.string();
    for (auto _ : state) {
        unsigned found = 0;
        DIR* dir = opendir(folder.c_str());
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            struct stat info;
            if (stat((folder + "/" + entry->d_name).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
                continue;
            auto at = std::lower_bound(library.names.begin(), library.names.end(), entry->d_name);
            if (at != library.names.end() && *at == entry->d_name) ++found;
        }
        closedir(dir);
        if (found != kArchives) state.SkipWithError("the loop missed archives");
    }
}

}  // namespace

BENCHMARK_CAPTURE(CheckOurs, named, false)
    ->Name("Check1000Unchanged/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CheckReference, named, false)
    ->Name("Check1000Unchanged/reference")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CheckOurs, mixed, true)
    ->Name("Check1000UnchangedMixedNames/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CheckReference, mixed, true)
    ->Name("Check1000UnchangedMixedNames/reference")
    ->Unit(benchmark::kMillisecond);

KIV_BENCH_MAIN_WITH_RATIOS()
