// One-page and page-turning text pictures.
#include "graphics/text/text_surface.h"

#include <new>

#include "graphics/text/text_result.h"

namespace quv::graph {

// Builds still and page-turning text pictures on top of Surface. A picture made from a raw pool
// pointer holds no share in the pool, which must then outlive it; one made from a shared pointer
// keeps the pool alive itself. A flip surface turns pages only inside Update, by comparing the
// shared clock with the time its current page began to show.
TextSurface::TextSurface(SurfacePool* pool, int width, int height, ImageMode format,
                         ImageOrder order, int num_page, int num_level)
    : TextSurfacePoolHolder(nullptr),
      Surface(pool, width, height, format, order, num_page, num_level) {}

TextSurface::TextSurface(const std::shared_ptr<SurfacePool>& pool, int width, int height,
                         ImageMode format, ImageOrder order, int num_page, int num_level)
    : TextSurfacePoolHolder(pool),
      Surface(pool.get(), width, height, format, order, num_page, num_level) {}

// Started at program start: every flip surface reads the same clock.
RawTimer TextSurfaceFlip::s_rawTimer;

TextSurfaceFlip::TextSurfaceFlip(SurfacePool* pool, int width, int height, ImageMode format,
                                 ImageOrder order, int num_page, int num_level)
    : TextSurface(pool, width, height, format, order, num_page, num_level) {
    AllocatePageTimes();
}

TextSurfaceFlip::TextSurfaceFlip(const std::shared_ptr<SurfacePool>& pool, int width, int height,
                                 ImageMode format, ImageOrder order, int num_page, int num_level)
    : TextSurface(pool, width, height, format, order, num_page, num_level) {
    AllocatePageTimes();
}

TextSurfaceFlip::~TextSurfaceFlip() {
    delete[] m_pageTime;
}

void TextSurfaceFlip::AllocatePageTimes() {
    // Times start at zero, so a page never given one is turned at the next timed Update. If the
    // allocation fails the pointer stays null, and SetPageTime and Update report it.
    if (m_num_page > 0) m_pageTime = new (std::nothrow) float[size_t(m_num_page)]();
}

int TextSurfaceFlip::SetPageTime(int page, float time) {
    if (page < 0 || page >= m_num_page) return TextResult_InvalidArg;
    if (!m_pageTime) return TextResult_NoMemory;
    m_pageTime[page] = time;
    return 0;
}

int TextSurfaceFlip::Update() {
    if (!m_pageTime) return TextResult_NoMemory;
    float now = s_rawTimer.milliseconds();
    // Whichever surface first sees the limit restarts the clock for all; the others notice when
    // the time falls below their m_prevTime.
    if (now >= c_maxTime) {
        s_rawTimer.start();
        now = 0.0f;
    }
    if (m_prevTime == c_maxTime) {
        m_prevTime = now;
        return 0;
    }
    // The shared clock restarted since this page began to show.
    if (now < m_prevTime) m_prevTime -= c_maxTime;
    // After a restart, a page begun at 59900 has m_prevTime -100, so at 50 it has been shown for
    // 150 ms.
    if (now - m_prevTime >= m_pageTime[m_page_counter]) {
        m_page_counter = int16_t(m_page_counter + 1 >= m_num_page ? 0 : m_page_counter + 1);
        // Counts from now, not from when the page was due, so a late call turns one page and skips
        // none.
        m_prevTime = now;
    }
    return 0;
}

}  // namespace quv::graph
