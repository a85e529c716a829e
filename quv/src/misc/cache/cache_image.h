// An image cache entry: a file decoded into a surface of the manager's surface pool,
// optionally cut to a sub-rectangle and scaled, in one background job or in a load step and a
// decode step on different queues.
#pragma once

#include "common/intrusive_ptr.h"
#include "graphics/surface/surface.h"
#include "misc/cache/cache_base.h"
#include "misc/image/image/image.h"

namespace quv::cache {

enum CacheImageStatus : uint8_t {
    CACHE_IMAGE_NONE = 0,    // divided load: the file is loaded next
    CACHE_IMAGE_LOADED = 1,  // divided load: the loaded bytes are decoded next
    CACHE_IMAGE_DECODED = 2,
    CACHE_IMAGE_1THREAD = 3,  // loaded and decoded in one job
};

class CacheImage : public CacheBase {
public:
    struct Option : CacheBase::Option {
        quv::image::ImageRect sub_rect{};
        quv::image::ImageExtent scale{};
        quv::image::ImageResizeType resize_type = quv::image::ImageResizeType_NearestNeighbor;
        bool direct_load = false;
    };
    static constexpr uint8_t kCacheType = CACHE_TYPE_IMAGE;

    static CacheImage* CreateCacheInstance(CacheManagerImpl* manager, const Option* option);
    static void DestroyCacheInstance(CacheImage* entry) { CacheBase::DestroyCacheInstance(entry); }

    ~CacheImage() override;

    void DestroyInstance() override;
    bool DiffOption(const CacheBase::Option* option) const override;
    int32_t RestartJob() override;
    int32_t JobRun() override;
    int32_t JobFinish(int32_t result, bool& is_finished) override;
    bool IsEnableReleaseInstance() const override;

    // The decoded surface (empty while loading, without a manager or when not registered);
    // starts the job again when the surface was evicted.
    quv::intrusive_ptr<graph::Surface> GetImage();

    // Releases the surface of an image entry held only by the manager whose surface is held
    // only by the entry.
    static bool CheckSurfacePool(CacheBase* entry);

    // The loader's callbacks; `userdata` is the entry.
    static void* AllocHeap(size_t size, bool* load, void* userdata);
    static void FreeHeap(void* buf, void* userdata);

    uint8_t GetJobStatus() const { return m_job_status; }
    // Under the cache mutex: a worker may be decoding.
    bool HasSurface() const;
    void SetSurfaceRetry(bool retry) { m_surface_retry = retry; }

private:
    CacheImage(CacheManagerImpl* manager, const Option* option);

    // Under the cache mutex.
    graph::Surface::LoadOption MakeLoadOption() const;
    // Runs `load` until it no longer fails for want of surface memory, releasing unused
    // surfaces between the tries.
    template <class Load>
    quv::intrusive_ptr<graph::Surface> LoadWithRetry(graph::Surface::LoadOption& option, Load load);
    // Frees other entries' surfaces for one more try; false when nothing could be released.
    bool ReleaseOneSurface();
    int32_t RunWholeJob();
    int32_t RunDecodeStep();
    void FinishImage(bool& is_finished);

    quv::image::ImageRect m_sub_rect{};
    quv::image::ImageExtent m_scale{};
    quv::image::ImageResizeType m_resize_type = quv::image::ImageResizeType_NearestNeighbor;
    bool m_direct_load = false;
    bool m_surface_retry = true;
    quv::intrusive_ptr<graph::Surface> m_surface;
    uint8_t m_job_status = CACHE_IMAGE_1THREAD;
};

using CacheImagePtr = quv::intrusive_ptr<CacheImage>;

}  // namespace quv::cache
