// The page image of a web view: a plane draw object the engine paints into rectangle by
// rectangle (as its texture peer), over a checkerboard, with a snapshot that shows the page
// shifted while it is dragged until the engine repaints.
#pragma once

#include <kiv/wbc.h>

#include <cstdint>
#include <memory>

#include "graphics/drawobj/plane_obj.h"
#include "graphics/surface/surface.h"
#include "math/vector.h"

namespace quv {

class WebPlane : public graph::PlaneObj, public WbcTexturePeer {
public:
    static constexpr uint8_t c_checkGrey = 190;
    static constexpr uint32_t c_checkWhiteWord = 0xFFFFFFFFu;
    static constexpr uint32_t c_checkGreyWord = 0xFFBEBEBEu;

    WebPlane();
    ~WebPlane() override;

    void saveDocPort(math::v2 pos) { m_docport = pos; }
    const math::v2& GetDocPort() const { return m_docport; }

    // Rectangles of 4-byte A8R8G8B8 pixels in page coordinates; what falls outside the
    // surface is left out, and other pixel sizes are ignored.
    int32_t updateTexture(int x, int y, int width, int height, int bytesPerPixel,
                          uint8_t* pixels) override;
    int32_t destroyTexture() override { return 0; }
    int32_t setTextureSize(int width, int height) override;
    // The page shifted by (dx, dy) since the first call, which only takes the snapshot.
    int32_t moveTexture(int dx, int dy);
    void SetSize(math::v3 size) override;

    const graph::SurfacePtr& GetSurface() const { return m_sur; }
    const graph::SurfacePtr& GetSnapshot() const { return m_sur_tmp; }
    // RGBA bytes of the checkerboard of the plane's size, or null.
    const uint8_t* GetCheckImage() const { return m_checkImagedmy.get(); }

    // 8 x 8 squares of grey and white, 4 bytes a pixel, row by row.
    static void _makeCheckImages(uint8_t* out, int rows, int columns);

private:
    void _createBGTexture();

    graph::SurfacePtr m_sur;
    graph::SurfacePtr m_sur_tmp;
    std::unique_ptr<uint8_t[]> m_checkImagedmy;
    math::v2 m_docport{0, 0};
};

}  // namespace quv
