// Surfaces the GPU renders into: a colour-surface record per page and a render target.
#pragma once

#include "graphics/surface/surface.h"

namespace quv::graph {

// Extends a surface with what drawing into it needs: colour-surface records, render and depth
// target handles and a frame buffer pointer, plus one GPU context pointer shared by the whole
// class. One constructor takes a frame buffer address and the other a pool; both default to
// TypeScreen, which the base's BeginScene accepts and its Resize refuses. Colour format and order
// are converted from the base's m_format and m_order on request, so no stored copy can go stale.
class ScreenSurface : public Surface {
public:
    ScreenSurface(int width, int height, ImageMode color_fmt, ImageOrder color_order, int num_page,
                  ImageMode depth_fmt, ImageOrder depth_order, void* fb,
                  SurfaceType surf_type = TypeScreen);
    ScreenSurface(SurfacePool* pool, int width, int height, ImageMode color_fmt,
                  ImageOrder color_order, int num_page, ImageMode depth_fmt, ImageOrder depth_order,
                  SurfaceType surf_type = TypeScreen);
    ~ScreenSurface() override;

    void Swap() override { Surface::Swap(); }
    int32_t InitRenderTarget() override;
    int32_t GenTexture() override;
    virtual int Begin();
    virtual int End();
    int Begin_(KivGxmRenderTarget* render_target, KivGxmSyncObject* sync_object,
               const KivGxmColorSurface* color_surface,
               const KivGxmDepthStencilSurface* depth_surface);

    int32_t InitColorSurface();
    // The page's colour record; null for a page out of range.
    KivGxmColorSurface* GetRawColorSurface(int page) const;
    static KivGxmContext* GetRawContext();
    // A plain store that replaces the context for the whole class, so set it before other threads
    // read it.
    static void SetRawContext(KivGxmContext* context) { s_gxm_context = context; }

    static uint32_t ConvertColorSurfaceFormat(ImageMode mode);
    static uint32_t ConvertColorSurfaceOrder(ImageOrder order);
    static uint32_t ConvertDepthFormat(ImageMode mode);
    uint32_t GetColorSurfaceFormat() const { return ConvertColorSurfaceFormat(m_format); }
    uint32_t GetColorSurfaceOrder() const { return ConvertColorSurfaceOrder(m_order); }
    // Needs no surface: it asks the base's layout code for one level with pitch 0 and alignment 0,
    // so depth memory can be sized beforehand.
    static uint32_t GetDepthSize(int width, int height, ImageMode depth_fmt,
                                 ImageOrder depth_order) {
        return uint32_t(GetPageSize_(TypeScreen, width, height, depth_fmt, depth_order, 1, 0, 0));
    }

    KivGxmColorSurface* m_color_surface = nullptr;
    KivGxmRenderTarget* m_render_target = nullptr;
    KivGxmRenderTarget* m_depth_target = nullptr;
    void* m_frame_buffer = nullptr;

private:
    void ScreenSetUp(void* fb);
    static KivGxmContext* s_gxm_context;
};

}  // namespace quv::graph
