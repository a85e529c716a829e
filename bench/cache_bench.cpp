// The file and image cache: 200 pictures from request to the last surface against a plain
// libpng decoding loop, and a hit among 1,000 entries against a locked hash-map lookup.
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "../tests/common/loopback_http.h"
#include "graphics/surface/surface.h"
#include "imggen.h"
#include "job/job_queue.h"
#include "misc/cache/cache_manager.h"
#include "ratio_reporter.h"
#include "thread/sleep.h"
#include "thread/thread_id_cache.h"

namespace {

using quv::cache::CacheImage;
using quv::cache::CacheManager;

// Compares the cache with plain counterparts in two pairs of benchmarks, loading and hitting. main
// writes the pictures under a temporary root, publishes their paths through the global fixture and
// only then starts the runner, since the benchmarks read that pointer unchecked. The cache side
// hands its requests to CacheManager and then polls each entry's job state, running the job queues
// from the same thread between polls. The hit pair walks its entries round and round in the same
// order on both sides.
constexpr int kPictures = 200;
constexpr int kEntries = 1000;

// device_paths and host_paths name the same files in the same order, once as the cache opens them
// and once as libpng does.
struct Fixture {
    std::vector<std::string> device_paths;  // the 256 x 256 pictures
    std::vector<std::string> host_paths;
    std::vector<std::string> small_paths;  // the 1,000 entries of the hit case
};
Fixture* fixture = nullptr;

// The pool works inside this memory, so callers declare the vector before the pool and it is
// destroyed after it. The zero fill happens before any timing.
std::vector<uint8_t> PoolMemory(size_t bytes) {
    return std::vector<uint8_t>(bytes);
}

void LoadPictures(benchmark::State& state) {
    // 200 pictures of 256 x 256 x 4 bytes take 50 MiB; the extra 8 MiB brings the pool to 58 MiB.
    std::vector<uint8_t> memory = PoolMemory(size_t(kPictures) * 256 * 256 * 4 + (8 << 20));
    quv::graph::SurfacePool pool(memory.data(), memory.size(), "CacheBenchPool");
    for (auto _ : state) {
        // Each iteration gets a new manager, so no picture is already cached from the one before;
        // making it is not timed.
        state.PauseTiming();
        CacheManager::Params params;
        params.name = "bench";
        params.surface_pool = &pool;
        auto manager = std::make_unique<CacheManager>(&params);
        std::vector<quv::intrusive_ptr<CacheImage>> entries(kPictures);
        state.ResumeTiming();
        for (int i = 0; i < kPictures; ++i)
            manager->CreateCache(fixture->device_paths[size_t(i)], entries[size_t(i)]);
        for (auto& entry : entries) {
            // Waiting in request order is enough: the loop ends only once the slowest picture has
            // finished, whichever entry that is.
            while (entry->GetJobState() != quv::cache::CACHE_JOB_STATE_FINISHED) {
                quv::job::JobQueue::CheckAllQueues();
                quv::thread::Sleep(0);
            }
        }
        state.PauseTiming();
        // A finished job does not prove a decoded picture, so the surface is checked separately.
        for (auto& entry : entries)
            if (!entry->HasSurface()) state.SkipWithError("a picture did not decode");
        // The references go before the manager, and both go before the pool, which serves the next
        // iteration.
        entries.clear();
        manager.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPictures);
}

void DecodeWithLibpng(benchmark::State& state) {
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        for (const std::string& path : fixture->host_paths) {
            // libpng's simplified reader needs the structure zeroed and the version set before the
            // first call.
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            if (!png_image_begin_read_from_file(&image, path.c_str())) {
                state.SkipWithError("libpng refused a picture");
                break;
            }
            // Must come before PNG_IMAGE_SIZE, which works from the format: 256 x 256 x 4 =
            // 262,144 bytes. The buffer is reused, so only the first picture makes it grow.
            image.format = PNG_FORMAT_RGBA;
            pixels.resize(PNG_IMAGE_SIZE(image));
            png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
            benchmark::DoNotOptimize(pixels.data());
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPictures);
}

void HitOurs(benchmark::State& state) {
    std::vector<uint8_t> memory = PoolMemory(size_t(kEntries) * 8192 + (4 << 20));
    quv::graph::SurfacePool pool(memory.data(), memory.size(), "CacheBenchHitPool");
    CacheManager::Params params;
    params.name = "hits";
    params.surface_pool = &pool;
    CacheManager manager(&params);
    std::vector<quv::intrusive_ptr<CacheImage>> entries(kEntries);
    for (int i = 0; i < kEntries; ++i)
        manager.CreateCache(fixture->small_paths[size_t(i)], entries[size_t(i)]);
    for (auto& entry : entries)
        while (entry->GetJobState() != quv::cache::CACHE_JOB_STATE_FINISHED)
            quv::job::JobQueue::CheckAllQueues(), quv::thread::Sleep(0);
    // From here on only the manager can keep the pictures alive, so the timed lookups measure what
    // it retains by itself.
    entries.clear();
    size_t i = 0;
    for (auto _ : state) {
        // Declared inside the loop, so dropping the reference is part of the measured hit.
        quv::intrusive_ptr<CacheImage> entry;
        manager.FindCache(fixture->small_paths[i], entry, nullptr);
        quv::graph::SurfacePtr surface = entry ? entry->GetImage() : nullptr;
        if (!surface) state.SkipWithError("a miss");
        benchmark::DoNotOptimize(surface.get());
        i = i + 1 == size_t(kEntries) ? 0 : i + 1;
    }
}

void HitReference(benchmark::State& state) {
    std::unordered_map<std::string, std::shared_ptr<int>> map;
    for (int i = 0; i < kEntries; ++i)
        map[fixture->small_paths[size_t(i)]] = std::make_shared<int>(i);
    std::mutex lock;
    size_t i = 0;
    for (auto _ : state) {
        // Outlives the guard's block, so the reference is released after the mutex is unlocked.
        std::shared_ptr<int> value;
        {
            std::lock_guard<std::mutex> guard(lock);
            auto found = map.find(fixture->small_paths[i]);
            if (found != map.end()) value = found->second;
        }
        benchmark::DoNotOptimize(value.get());
        i = i + 1 == size_t(kEntries) ? 0 : i + 1;
    }
}

}  // namespace

// Wall time, because the processor time of the waiting thread would leave out work done on other
// threads.
BENCHMARK(LoadPictures)->Name("Load200Png/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DecodeWithLibpng)
    ->Name("Load200Png/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(HitOurs)->Name("Hit1000/ours");
BENCHMARK(HitReference)->Name("Hit1000/reference");

int main(int argc, char** argv) {
    // The run root is a folder of the benchmark's own, set before the host layer reads it.
    loopback::TempFolder root;
    setenv("KIV_ROOT", root.path().c_str(), 1);
    const std::filesystem::path folder = root.path() / "host0" / "cachebench";
    std::filesystem::create_directories(folder);
    quv::thread::ThreadIDCache::SetCurrentType(quv::thread::ThreadIDCache::Type_Main);
    Fixture f;
    // The temporary stream closes at the end of its statement, so the file is complete when the
    // name is returned and can be copied at once.
    auto write = [&](const std::string& name, const std::string& description) {
        imggen::Generated g;
        std::string error;
        imggen::Generate(description, &g, &error);
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(g.bytes.data()), std::streamsize(g.bytes.size()));
        return name;
    };
    for (int i = 0; i < kPictures; ++i) {
        const std::string name = write("p" + std::to_string(i) + ".png",
                                       "png 256x256 color=rgba seed=" + std::to_string(i + 1));
        f.device_paths.push_back("host0:cachebench/" + name);
        f.host_paths.push_back((folder / name).string());
    }
    const std::string small = write("small.png", "png 8x8 color=rgba");
    // One small picture under 1,000 names gives 1,000 separate cache entries for the cost of
    // generating it once.
    for (int i = 0; i < kEntries; ++i) {
        const std::string name = "s" + std::to_string(i) + ".png";
        std::filesystem::copy_file(folder / small, folder / name);
        f.small_paths.push_back("host0:cachebench/" + name);
    }
    // Points at a local of main, which stays valid because the benchmarks run inside the call
    // below.
    fixture = &f;
    return kiv_bench::RunWithRatios(argc, argv);
}
