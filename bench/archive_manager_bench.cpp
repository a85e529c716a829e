// The archive manager: 16 queued 64 KiB tile loads through RequestResource against the same
// loads made one after another on one thread; the request-to-callback latency is a counter.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "Archive/ArchiveManager.h"
#include "Archive/SyncLodexLoader.h"
#include "Fs/FileServerStack.h"
#include "Memory/MemManager.h"
#include "Os/Thread.h"
#include "Resources/ResourceManager.h"
#include "Resources/SyncLoader.h"
#include "lodex_writer.h"
#include "ratio_reporter.h"

// Times tile loads from one generated archive that stays in memory, shared by both benchmarks
// through Get(). Queued issues its sixteen requests before waiting on the first, while Arrived
// adds each request's age to an atomic total; OneThread loads and frees a tile before it goes on
// to the next. Both count the same bytes an iteration, so their rates compare directly.
extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;

namespace {

constexpr int kTiles = 16;
constexpr size_t kTileSize = 64u << 10;
using Clock = std::chrono::steady_clock;

// Lays the tiles out four to a row: tile 6 becomes "S0M0X2Y1.sdx1".
std::string TileName(int i) {
    return "S0M0X" + std::to_string(i % 4) + "Y" + std::to_string(i / 4) + ".sdx1";
}

struct Services {
    // The members are constructed in declaration order before this body runs, so the memory
    // manager already stands when the archive is built and registered.
    Services() {
        Thread::InitialiseEnvironment();
        servers.PushFileServerType(0);
        std::mt19937 random(5);
        std::vector<kivlodex::File> files;
        for (int i = 0; i < kTiles; ++i) {
            kivlodex::File file{TileName(i), kivlodex::Bytes(kTileSize)};
            for (uint8_t& b : file.bytes) b = uint8_t("abcdefghij"[random() % 10]);
            files.push_back(file);
        }
        std::string error;
        kivlodex::Write(files, {}, &archive, &error);
        archives = new ArchiveManager;
        ArchiveRegisterRequest request;
        request.Initialise(0, "tiles.lodex", nullptr);
        request.LoadFromMemory(reinterpret_cast<char*>(archive.data()), unsigned(archive.size()));
        id = archives->Register(request, true);
    }
    // Runs before the members are destroyed, so the manager ends while the services and the
    // archive's bytes still exist.
    ~Services() { delete archives; }
    MemManager memory;
    FileServerStack servers;
    SyncLoader loader;
    ResourceManager resources;
    kivlodex::Bytes archive;
    ArchiveManager* archives = nullptr;  // made after the archive it reads, ended first
    int id = -1;
};

Services& Get() {
    static Services services;
    return services;
}

// Each slot is written before its request goes out, because Arrived reads it and may run before
// RequestResource returns.
Clock::time_point g_requested[kTiles];
std::atomic<long long> g_latencyNs{0};

void Arrived(unsigned int tile) {
    g_latencyNs +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - g_requested[tile])
            .count();
}

void Queued(benchmark::State& state) {
    Services& s = Get();
    if (s.id <= 0) {
        state.SkipWithError("the archive does not register");
        return;
    }
    // The library may call this function several times with growing iteration counts, so the total
    // restarts with each run.
    g_latencyNs = 0;
    for (auto _ : state) {
        ResourcePtr tiles[kTiles];
        for (int i = 0; i < kTiles; ++i) {
            g_requested[i] = Clock::now();
            // Priorities cycle through 1, 2 and 3 (tile 4 gets 2); the index travels as the user
            // pointer and comes back to Arrived as its tile.
            tiles[i] = s.archives->RequestResource(s.id, TileName(i).c_str(),
                                                   ArchiveManager::Priority(1 + i % 3), nullptr,
                                                   Arrived, reinterpret_cast<void*>(uintptr_t(i)));
        }
        for (ResourcePtr& tile : tiles) tile->WaitForLoad();
    }
    // The mean for one tile: 3,200,000 ns over one iteration of 16 tiles gives 200 us.
    state.counters["latency_us"] =
        double(g_latencyNs.load()) / 1000.0 / double(state.iterations() * kTiles);
    state.SetBytesProcessed(int64_t(state.iterations()) * kTiles * int64_t(kTileSize));
}

void OneThread(benchmark::State& state) {
    Services& s = Get();
    ArchiveHandle* handle = s.archives->GetArchiveHandle(s.id);
    if (!handle) {
        state.SkipWithError("the archive does not register");
        return;
    }
    LodexHandle lodex = handle->GetLodexHandle();
    Allocator* allocator = s.resources.DataAllocators().Get();
    for (auto _ : state) {
        for (int i = 0; i < kTiles; ++i) {
            unsigned size = 0;
            void* data = SyncLodexLoader::LoadHandle(lodex, TileName(i).c_str(), &size, allocator);
            benchmark::DoNotOptimize(data);
            // Goes back to the allocator that LoadHandle was given, so no tile's memory piles up
            // over the iterations.
            allocator->Free(data);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kTiles * int64_t(kTileSize));
}

BENCHMARK(Queued)->Name("Tiles16x64KiB/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OneThread)->Name("Tiles16x64KiB/reference")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
