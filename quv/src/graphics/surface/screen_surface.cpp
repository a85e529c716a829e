// Screen surfaces: colour records, render target and scenes.
#include "graphics/surface/screen_surface.h"

#include <new>

#include "graphics/arl/gxm/arl_instance.h"

namespace quv::graph {

// Prepares page memory for drawing and opens and closes GPU scenes on it. Both constructors go
// through ScreenSetUp, which makes room for one colour record per page; InitRenderTarget fills
// those records and creates the target, so it has to come before Begin. This Begin and the one of
// DisplaySurface meet in Begin_, which asks GetRawContext for the context. The class-wide context
// pointer, when set, wins over the one of the arl instance.
KivGxmContext* ScreenSurface::s_gxm_context = nullptr;

ScreenSurface::ScreenSurface(int width, int height, ImageMode color_fmt, ImageOrder color_order,
                             int num_page, ImageMode, ImageOrder, void* fb, SurfaceType surf_type)
    : Surface(width, height, color_fmt, color_order, surf_type, num_page, fb, 0, 1) {
    ScreenSetUp(fb);
}

// With a pool, m_frame_buffer stays null, since the base class is given the pool instead of an
// address.
ScreenSurface::ScreenSurface(SurfacePool* pool, int width, int height, ImageMode color_fmt,
                             ImageOrder color_order, int num_page, ImageMode, ImageOrder,
                             SurfaceType surf_type)
    : Surface(pool, width, height, color_fmt, color_order, surf_type, num_page, 1) {
    ScreenSetUp(nullptr);
}

void ScreenSurface::ScreenSetUp(void* fb) {
    m_frame_buffer = fb;
    // If this allocation fails, InitColorSurface does nothing and GetRawColorSurface returns null.
    if (m_num_page) m_color_surface = new (std::nothrow) KivGxmColorSurface[size_t(m_num_page)]();
    // Rendering starts in page 1 while page 0 may be shown.
    if (m_num_page > 1) ActivatePage(Render, 1);
}

ScreenSurface::~ScreenSurface() {
    if (m_depth_target) kivGxmDestroyRenderTarget(m_depth_target);
    if (m_render_target) kivGxmDestroyRenderTarget(m_render_target);
    delete[] m_color_surface;
}

uint32_t ScreenSurface::ConvertColorSurfaceFormat(ImageMode mode) {
    return mode == ImageMode_RGBA8888 ? KIV_GXM_COLOR_FORMAT_A8B8G8R8 : 0xFFFFFFFFu;
}

uint32_t ScreenSurface::ConvertColorSurfaceOrder(ImageOrder order) {
    switch (order) {
        case ImageOrder_Linear:
            return KIV_GXM_COLOR_SURFACE_LINEAR;
        case ImageOrder_Swizzle:
            return KIV_GXM_COLOR_SURFACE_SWIZZLED;
        case ImageOrder_Tiled:
            return KIV_GXM_COLOR_SURFACE_TILED;
        default:
            return 0xFFFFFFFFu;
    }
}

// DisplaySurface::GetFrameBuffer also uses the 0xFFFFFFFF result, to leave out the depth bytes.
uint32_t ScreenSurface::ConvertDepthFormat(ImageMode mode) {
    return mode == ImageMode_depth16   ? KIV_GXM_DEPTH_STENCIL_FORMAT_D16
           : mode == ImageMode_depth32 ? KIV_GXM_DEPTH_STENCIL_FORMAT_DF32
                                       : 0xFFFFFFFFu;
}

int32_t ScreenSurface::InitColorSurface() {
    if (!m_color_surface) return 0;
    const uint32_t format = GetColorSurfaceFormat(), type = GetColorSurfaceOrder();
    if (format == 0xFFFFFFFFu || type == 0xFFFFFFFFu) return kSurfaceWrongKind;
    for (int i = 0; i < m_num_page; ++i) {
        // The pitch is the byte stride turned into pixels; 64-bit arithmetic keeps stride * 8 from
        // overflowing.
        const int r = kivGxmColorSurfaceInit(
            &m_color_surface[i], format, type, KIV_GXM_COLOR_SURFACE_SCALE_NONE,
            KIV_GXM_OUTPUT_REGISTER_SIZE_32BIT, uint32_t(m_width), uint32_t(m_height),
            uint32_t(int64_t(m_stride) * 8 >> m_pixel_bits), GetPagePtr(i));
        if (r < 0) return r;
    }
    return 0;
}

int32_t ScreenSurface::InitRenderTarget() {
    // The records come first, so an unsupported format or layout is reported before a render
    // target is created.
    if (const int32_t r = InitColorSurface()) return r;
    const int r =
        kivGxmCreateRenderTarget(uint32_t(m_width), uint32_t(m_height), 0, &m_render_target);
    return r < 0 ? r : 0;
}

int32_t ScreenSurface::GenTexture() {
    uint8_t* page = GetPagePtr(0);
    // Having no page or no texture table counts as success with nothing done; otherwise page 0
    // alone gets a texture.
    if (!m_tex_pages || !page) return 0;
    const int32_t r = Surface::GenTexture(&m_tex_pages[0], page);
    return r < 0 ? r : 0;
}

KivGxmColorSurface* ScreenSurface::GetRawColorSurface(int page) const {
    // The upper bound is exclusive: with 2 pages, 0 and 1 are valid and 2 gives null.
    if (!m_color_surface || page < 0 || page >= m_num_page) return nullptr;
    return &m_color_surface[page];
}

KivGxmContext* ScreenSurface::GetRawContext() {
    if (s_gxm_context) return s_gxm_context;
    // HasInstance is asked first, so that Gl() is not called without an instance.
    return arl::HasInstance() ? arl::Gl().GetRawContext() : nullptr;
}

int ScreenSurface::Begin_(KivGxmRenderTarget* render_target, KivGxmSyncObject* sync_object,
                          const KivGxmColorSurface* color_surface,
                          const KivGxmDepthStencilSurface* depth_surface) {
    KivGxmContext* context = GetRawContext();
    if (!context) return kSurfaceNoContext;
    const KivGxmScene scene{0, render_target, sync_object, {}};
    const int r = kivGxmBeginScene(context, &scene, color_surface, depth_surface);
    return r < 0 ? r : 0;
}

int ScreenSurface::Begin() {
    return Begin_(m_render_target, nullptr, GetRawColorSurface(m_page_counter), nullptr);
}

int ScreenSurface::End() {
    KivGxmContext* context = GetRawContext();
    if (!context) return kSurfaceNoContext;
    const int r = kivGxmEndScene(context, nullptr, nullptr);
    return r < 0 ? r : 0;
}

}  // namespace quv::graph
