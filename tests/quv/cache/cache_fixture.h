// A cache manager over a real surface pool and a long-life heap of the test's own, with
// patterned pictures in a device folder and a pump that serves the cache queues.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../common/device_folder.h"
#include "graphics/surface/surface.h"
#include "imggen.h"
#include "job/job_queue.h"
#include "misc/cache/cache_manager.h"
#include "misc/cache/cache_manager_impl.h"
#include "thread/sleep.h"
#include "thread/thread_id_cache.h"

namespace cachetest {

using quv::cache::CacheBase;
using quv::cache::CacheImage;
using quv::cache::CacheManager;
using quv::cache::CacheManagerImpl;

// Serves the queues until `done` holds or ten seconds pass; false on timeout.
inline bool Pump(const std::function<bool()>& done) {
    // Generous: the bound only stops a hung load, and a loaded machine can take seconds.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        quv::job::JobQueue::CheckAllQueues();
        quv::thread::Sleep(1);
    }
    return true;
}

inline bool Finished(const CacheBase* entry) {
    return entry->GetJobState() == quv::cache::CACHE_JOB_STATE_FINISHED;
}

inline imggen::Generated Picture(const std::string& description) {
    imggen::Generated out;
    std::string error;
    EXPECT_TRUE(imggen::Generate(description, &out, &error)) << error;
    return out;
}

// The RGBA pixels of a decoded 32-bit surface, row by row without padding.
inline std::vector<uint8_t> Pixels(const quv::graph::Surface& s) {
    std::vector<uint8_t> out;
    for (int y = 0; y < s.m_height; ++y) {
        const uint8_t* row = s.GetPagePtr(0) + size_t(y) * s.m_stride;
        out.insert(out.end(), row, row + size_t(s.m_width) * 4);
    }
    return out;
}

class CacheTest : public ::testing::Test {
protected:
    static constexpr int kSide = 64;

    CacheTest() : folder_("cache") {
        quv::thread::ThreadIDCache::SetCurrentType(quv::thread::ThreadIDCache::Type_Main);
        // Room for two 64 x 64 pictures and not for three.
        const size_t page = size_t(quv::graph::Surface::GetPageSize(
            kSide, kSide, ImageMode_RGBA8888, ImageOrder_Linear, 1, 0, 0));
        pool_memory_.resize(page * 5 / 2 + 4096);
        pool_ = std::make_unique<quv::graph::SurfacePool>(pool_memory_.data(), pool_memory_.size(),
                                                          "CacheTestPool");
    }

    // A manager of these settings (the test's pool unless told otherwise).
    std::unique_ptr<CacheManager> Manager(CacheManager::Params params = {}) {
        if (params.name.empty()) params.name = "test";
        if (!params.surface_pool) params.surface_pool = pool_.get();
        return std::make_unique<CacheManager>(&params);
    }

    // A patterned PNG of the fixture's side in the folder; its pixels go to `rgba`.
    std::string WritePng(const std::string& name, int seed, std::vector<uint8_t>* rgba = nullptr) {
        imggen::Generated g = Picture("png " + std::to_string(kSide) + "x" + std::to_string(kSide) +
                                      " color=rgba seed=" + std::to_string(seed));
        if (rgba) *rgba = g.rgba;
        return folder_.Write(name, std::string(g.bytes.begin(), g.bytes.end()));
    }

    // Creates an image entry and serves the queues until it has finished.
    quv::intrusive_ptr<CacheImage> LoadImage(CacheManager& manager, const std::string& path,
                                             const CacheImage::Option* option = nullptr) {
        quv::intrusive_ptr<CacheImage> entry;
        EXPECT_EQ(manager.CreateCache(path, entry, option), 0);
        if (entry) {
            EXPECT_TRUE(Pump([&] { return Finished(entry.get()); }));
        }
        return entry;
    }

    kivtest::DeviceFolder folder_;
    std::vector<uint8_t> pool_memory_;
    std::unique_ptr<quv::graph::SurfacePool> pool_;
};

}  // namespace cachetest
