// The web plane: the page surface, its checkerboard, the engine's rectangles and the drag
// snapshot.
#include "webcore/webplane.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "graphics/gutils/hux/gutil.h"

namespace quv {
namespace {

graph::Surface* NewSurface(int width, int height) {
    return new graph::Surface(gutil::GetDefaultSurfacePool(), width, height, ImageMode_RGBA8888,
                              ImageOrder_Linear, 1, 1);
}

}  // namespace

WebPlane::WebPlane() : PlaneObj(graph::DEFAULT_PLANEOBJ_DRAW_STYLE), m_sur(NewSurface(1, 1)) {}

WebPlane::~WebPlane() = default;

void WebPlane::SetSize(math::v3 size) {
    PlaneObj::SetSize(size);
    const int w = int(size.extract_x());
    const int h = int(size.extract_y());
    if (w == 0 || h == 0 || !m_sur) return;
    m_sur->Resize(w, h);
    SetTexture(m_sur, 0);
    _createBGTexture();
    if (m_checkImagedmy && m_sur->IsAllocated())
        m_sur->Copy(0, m_checkImagedmy.get(), ImageOrder_Linear, 0, -1);
    Touch();
}

void WebPlane::_createBGTexture() {
    const int w = int(GetSize().extract_x());
    const int h = int(GetSize().extract_y());
    if (w <= 0 || h <= 0) return;
    m_checkImagedmy.reset(new (std::nothrow) uint8_t[size_t(w) * size_t(h) * 4]);
    if (m_checkImagedmy) _makeCheckImages(m_checkImagedmy.get(), h, w);
}

void WebPlane::_makeCheckImages(uint8_t* out, int rows, int columns) {
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c, out += 4) {
            const uint8_t v = ((c >> 3) & 1) == ((r >> 3) & 1) ? c_checkGrey : 255;
            out[0] = out[1] = out[2] = v;
            out[3] = 255;
        }
    }
}

int32_t WebPlane::setTextureSize(int width, int height) {
    SetSize(math::v3(float(width), float(height), 0));
    return 0;
}

int32_t WebPlane::updateTexture(int x, int y, int width, int height, int bytesPerPixel,
                                uint8_t* pixels) {
    if (!m_sur || !pixels || bytesPerPixel != 4 || width <= 0 || height <= 0) return 0;
    // A full-width update makes the drag snapshot stale.
    if (width == int(GetSize().extract_x())) m_sur_tmp = graph::SurfacePtr();
    const int sw = m_sur->m_width, sh = m_sur->m_height;
    const int dx = x - int(m_docport.extract_x());
    const int dy = y - int(m_docport.extract_y());
    // The part of the rectangle that lies on the surface.
    const int c0 = std::max(0, -dx), c1 = std::min(width, sw - dx);
    const int r0 = std::max(0, -dy), r1 = std::min(height, sh - dy);
    if (c0 >= c1 || r0 >= r1 || !m_sur->IsAllocated()) return 0;
    auto* base = static_cast<uint8_t*>(m_sur->Lock(0));
    if (!base) return 0;
    const int32_t stride = m_sur->GetStride(0);
    const size_t src_pitch = size_t(width) * 4;
    for (int r = r0; r < r1; ++r) {
        const uint8_t* s = pixels + size_t(r) * src_pitch + size_t(c0) * 4;
        uint8_t* d = base + size_t(dy + r) * size_t(stride) + size_t(dx + c0) * 4;
        // The engine's A8R8G8B8 word becomes the surface's RGBA byte order.
        for (int c = c0; c < c1; ++c, s += 4, d += 4) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
            d[3] = s[3];
        }
    }
    m_sur->Unlock();
    return 0;
}

int32_t WebPlane::moveTexture(int dx, int dy) {
    if (!m_sur) return 0;
    const int w = m_sur->m_width, h = m_sur->m_height;
    if (!m_sur_tmp) {
        m_sur_tmp = graph::SurfacePtr(NewSurface(w, h));
        if (m_sur_tmp && m_sur_tmp->IsAllocated() && m_sur->IsAllocated())
            m_sur_tmp->Copy(0, m_sur, 0);
        return 0;
    }
    if ((dx == 0 && dy == 0) || !m_sur->IsAllocated()) return 0;
    auto* dst = static_cast<uint8_t*>(m_sur->Lock(0));
    if (!dst) return 0;
    const int32_t stride = m_sur->GetStride(0);
    for (int r = 0; r < h; ++r) {
        auto* row = reinterpret_cast<uint32_t*>(dst + size_t(r) * size_t(stride));
        for (int c = 0; c < w; ++c)
            row[c] =
                (((dx + c) & 8) == 0) == (((dy + r) & 8) == 0) ? c_checkWhiteWord : c_checkGreyWord;
    }
    // A shift as wide or as high as the page leaves nothing of the snapshot in view.
    const int cw = w - std::abs(dx), ch = h - std::abs(dy);
    if (cw > 0 && ch > 0 && m_sur_tmp->IsAllocated()) {
        if (auto* src = static_cast<const uint8_t*>(m_sur_tmp->Lock(0))) {
            const int32_t src_stride = m_sur_tmp->GetStride(0);
            const int sx = std::max(dx, 0), sy = std::max(dy, 0);
            const int tx = std::max(-dx, 0), ty = std::max(-dy, 0);
            for (int r = 0; r < ch; ++r)
                std::memcpy(dst + size_t(ty + r) * size_t(stride) + size_t(tx) * 4,
                            src + size_t(sy + r) * size_t(src_stride) + size_t(sx) * 4,
                            size_t(cw) * 4);
            m_sur_tmp->Unlock();
        }
    }
    m_sur->Unlock();
    return 0;
}

}  // namespace quv
