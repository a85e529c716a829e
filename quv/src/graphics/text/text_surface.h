// The pictures of the text surface cache: one-page runs, and animated emoji that turn their
// pages on a clock shared by all of them.
#pragma once

#include <memory>

#include "graphics/surface/surface.h"
#include "misc/inputdevice/raw_timer.h"

namespace quv::graph {

// Keeps the cache's pool alive while a picture made in it lives. A base placed before the
// surface, so the pool outlasts the surface's own destructor, which returns the pixel memory.
class TextSurfacePoolHolder {
protected:
    explicit TextSurfacePoolHolder(std::shared_ptr<SurfacePool> pool)
        : m_poolHolder(std::move(pool)) {}
    std::shared_ptr<SurfacePool> m_poolHolder;
};

class TextSurface : private TextSurfacePoolHolder, public Surface {
public:
    TextSurface(SurfacePool* pool, int width, int height, ImageMode format, ImageOrder order,
                int num_page, int num_level);
    // The picture shares ownership of its pool.
    TextSurface(const std::shared_ptr<SurfacePool>& pool, int width, int height, ImageMode format,
                ImageOrder order, int num_page, int num_level);

    // Called each time the picture is drawn; a still picture has nothing to do.
    virtual int Update() { return 0; }
};

class TextSurfaceFlip : public TextSurface {
public:
    static constexpr float c_maxTime = 60000.0f;

    TextSurfaceFlip(SurfacePool* pool, int width, int height, ImageMode format, ImageOrder order,
                    int num_page, int num_level);
    TextSurfaceFlip(const std::shared_ptr<SurfacePool>& pool, int width, int height,
                    ImageMode format, ImageOrder order, int num_page, int num_level);
    ~TextSurfaceFlip() override;

    // Display time of one page in milliseconds.
    int SetPageTime(int page, float time);
    // Turns to the next page once the current one has been shown for its time.
    int Update() override;

    float* m_pageTime = nullptr;
    float m_prevTime = c_maxTime;  // c_maxTime: not updated yet

private:
    void AllocatePageTimes();
    static RawTimer s_rawTimer;
};

}  // namespace quv::graph
