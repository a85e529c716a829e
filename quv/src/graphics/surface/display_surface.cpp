// Display surfaces: frame-buffer memory by mode, render targets, scenes and presenting pages.
#include "graphics/surface/display_surface.h"

#include <kiv/display.h>
#include <kiv/gxm_internal.h>

#include <new>

#include "graphics/graphmem/graph_mem.h"

namespace quv::graph {

// Gets frame memory by mode, draws scenes into it and, where the surface owns the pages, flips
// them through a display queue. Construction obtains the memory, InitRenderTarget creates the
// queue, sync objects and render target, and then a frame runs Begin, End, Swap. When drawing into
// a buffer described by a setting, SetVolatileFbInfo must come before each Begin, because End
// clears the setting. The queue's callback reports to Swap through a counter under the surface's
// mutex.
SurfacePtr DisplaySurface::s_offscreen;
// Borrowed, not owned: SetVolatileFbInfo stores the caller's pointer and Begin reads through it,
// so the info and its base must stay valid until End.
gutil::FrameBufferSharedInfo* DisplaySurface::s_render_setting = nullptr;
int32_t DisplaySurface::s_shared_fb_id = 0;

namespace {

using gutil::FrameBufferMode;
constexpr uint32_t kFrameAlign = 0x40000;

bool OwnsDisplay(FrameBufferMode mode) {
    return mode == gutil::FrameBuffer_Normal || mode == gutil::FrameBuffer_Shared_Create;
}
bool OpensShared(FrameBufferMode mode) {
    return mode == gutil::FrameBuffer_Shared_Share || mode == gutil::FrameBuffer_Shared_OffScreen;
}
// Begin of a shared buffer: 0 or more, or "already begun" with the info still valid.
bool SharedBegun(int r) {
    return r >= 0 || r == KIV_SHAREDFB_ERROR_BUSY;
}

}  // namespace

// Static because the public constructor calls it before the base class exists. In the Normal and
// Shared_Create modes a failure shows as a null fb. In the opening modes fb stays null even on
// success, and in Given mode nothing is obtained.
DisplaySurface::FrameMemory DisplaySurface::GetFrameBuffer(FrameBufferMode mode, int width,
                                                           int height, ImageMode color_fmt,
                                                           ImageOrder color_order, int num_page,
                                                           ImageMode depth_fmt,
                                                           ImageOrder depth_order) {
    FrameMemory memory;
    if (mode > gutil::FrameBuffer_Given) return memory;
    const uint64_t page =
        uint64_t(GetPageSize_(TypeDisplay, width, height, color_fmt, color_order, 1, 0, 0));
    const uint64_t depth = ConvertDepthFormat(depth_fmt) != 0xFFFFFFFFu
                               ? GetDepthSize(width, height, depth_fmt, depth_order)
                               : 0;
    const uint64_t frame = page * uint64_t(num_page < 0 ? 0 : num_page) + depth;
    // Rounds up to the next multiple: 0x1FE000 becomes 0x200000, while 0x200000 stays as it is.
    auto rounded = [](uint64_t n) { return (n + kFrameAlign - 1) / kFrameAlign * kFrameAlign; };
    if (mode == gutil::FrameBuffer_Normal) {
        // AllocOSMemory gets the size as unsigned, so a larger total would be cut down to a small
        // block; 0xFFFC0001 already rounds up to 0x100000000 and is refused.
        if (rounded(frame) > 0xFFFFFFFFu) return memory;
        memory.fb = quv::GraphMem::AllocOSMemory(quv::GraphMem::DeviceType_VideoMemory,
                                                 unsigned(rounded(frame)), "FrameBufferMemory");
    } else if (mode == gutil::FrameBuffer_Shared_Create) {
        // One page more than the frame needs, for the off-screen page behind it. Two pages of
        // 0x200000 without depth make a frame of 0x400000, a buffer of 0x600000 and an off-screen
        // page at offset 0x400000.
        const KivSharedFbCreateParam param{KivSize(rounded(frame + page)), 0, {}};
        s_shared_fb_id = memory.shared_fb_id = kivSharedFbCreate(1, &param);
        if (s_shared_fb_id < 0) return memory;
        KivSharedFbInfo info{};
        if (kivSharedFbGetInfo(s_shared_fb_id, &info) != 0) return memory;
        if (kivGxmMapMemory(info.addr, info.size, KIV_GXM_MEMORY_ATTRIB_RW) < 0) return memory;
        memory.fb = info.addr;
        memory.offscreen = static_cast<uint8_t*>(info.addr) + frame;
    } else if (OpensShared(mode)) {
        s_shared_fb_id = memory.shared_fb_id = kivSharedFbOpen(1);
        if (s_shared_fb_id < 0) return memory;
        KivSharedFbInfo info{};
        // Begin yields the address and size to map. End follows at once: the mapping stays, and
        // ReleaseFrameBuffer begins again to learn the address it has to unmap.
        if (SharedBegun(kivSharedFbBegin(s_shared_fb_id, &info)) &&
            kivGxmMapMemory(info.addr, info.size, KIV_GXM_MEMORY_ATTRIB_RW) >= 0) {
            kivSharedFbEnd(s_shared_fb_id);
        }
    }
    return memory;
}

// Obtains the memory first and passes it on, because ScreenSurface needs the page address when it
// is constructed.
DisplaySurface::DisplaySurface(int width, int height, ImageMode color_fmt, ImageOrder color_order,
                               int num_page, ImageMode depth_fmt, ImageOrder depth_order,
                               FrameBufferMode fb_mode)
    : DisplaySurface(GetFrameBuffer(fb_mode, width, height, color_fmt, color_order, num_page,
                                    depth_fmt, depth_order),
                     width, height, color_fmt, color_order, num_page, fb_mode) {}

DisplaySurface::DisplaySurface(FrameMemory memory, int width, int height, ImageMode color_fmt,
                               ImageOrder color_order, int num_page, FrameBufferMode fb_mode)
    : ScreenSurface(width, height, color_fmt, color_order, num_page, ImageMode_NONE,
                    ImageOrder_NONE, memory.fb, TypeDisplay),
      m_offscreen_buffer(memory.offscreen),
      m_fb_mode(fb_mode),
      m_shared_fb_id(memory.shared_fb_id) {
    if (m_num_page && fb_mode != gutil::FrameBuffer_Given) {
        // Zeroed, so the destructor can tell the objects that were made from those that were not.
        // Given mode has no array, as its sync object comes with the setting.
        m_sync_object = new (std::nothrow) KivGxmSyncObject*[size_t(m_num_page)]();
        if (fb_mode == gutil::FrameBuffer_Shared_Create) {
            m_shared_so = new (std::nothrow) uint32_t[size_t(m_num_page)]();
            // A one-page surface that points into this surface's buffer, so the destructor drops
            // it before the buffer is deleted.
            auto* offscreen =
                new ScreenSurface(width, height, color_fmt, color_order, 1, ImageMode_NONE,
                                  ImageOrder_NONE, m_offscreen_buffer, TypeDisplay);
            s_offscreen = SurfacePtr(offscreen);
            offscreen->GenTexture();
        }
    }
    if (m_num_page > 1) ActivatePage(Render, 1);
    // Turns bytes into pixels by way of bits: 3840 bytes at 32 bits a pixel (m_pixel_bits 5) give
    // 30720 >> 5 = 960. The 64-bit product keeps the multiplication from overflowing.
    m_display_data.stride = int32_t(int64_t(m_stride) * 8 >> m_pixel_bits);
    m_display_data.width = m_width;
    m_display_data.height = m_height;
    // The queue's copy of this record still points at the mutex, condition and counter here, so
    // the surface must outlive its queued flips.
    m_display_data.mutex = &m_mutex;
    m_display_data.cond = &m_cond;
    m_display_data.shown = &m_shown;
}

// The order matters: the GPU and the queue finish first, then the sync objects they refer to go,
// then the render target, and the frame memory last.
DisplaySurface::~DisplaySurface() {
    const int pages = m_sync_object ? m_num_page : 0;
    if (m_fb_mode == gutil::FrameBuffer_Normal || m_fb_mode == gutil::FrameBuffer_Shared_Create) {
        if (KivGxmContext* context = GetRawContext()) kivGxmFinish(context);
        if (m_display_queue) {
            kivGxmDisplayQueueFinish(m_display_queue);
            kivGxmDisplayQueueDestroy(m_display_queue);
        }
        for (int i = 0; i < pages; ++i) {
            if (m_shared_so && m_shared_so[i]) kivGxmSyncObjectDeleteShared(m_shared_so[i]);
            if (m_sync_object[i]) kivGxmSyncObjectDestroy(m_sync_object[i]);
        }
        if (m_fb_mode == gutil::FrameBuffer_Shared_Create) s_offscreen = nullptr;
    } else if (OpensShared(m_fb_mode)) {
        for (int i = 0; i < pages; ++i)
            if (m_sync_object[i]) kivGxmSyncObjectCloseShared(uint32_t(i + 1), m_sync_object[i]);
    }
    delete[] m_sync_object;
    delete[] m_shared_so;
    if (m_render_target) kivGxmDestroyRenderTarget(m_render_target);
    // The base destructor destroys a render target that is still set, so clearing it prevents a
    // second destroy.
    m_render_target = nullptr;
    ReleaseFrameBuffer(m_fb_mode);
    s_render_setting = nullptr;
}

int32_t DisplaySurface::ReleaseFrameBuffer(FrameBufferMode mode) {
    if (mode == gutil::FrameBuffer_Normal) {
        quv::GraphMem::FreeOSMemory(quv::GraphMem::DeviceType_VideoMemory, m_frame_buffer);
        return 0;
    }
    KivSharedFbInfo info{};
    if (mode == gutil::FrameBuffer_Shared_Create) {
        int r = kivSharedFbGetInfo(m_shared_fb_id, &info);
        if (r < 0) return r;
        if ((r = kivGxmUnmapMemory(info.addr)) < 0) return r;
        r = kivSharedFbDelete(m_shared_fb_id);
        return r < 0 ? r : 0;
    }
    if (OpensShared(mode)) {
        // Begun again just to learn the mapped address; the close below answers the open in
        // GetFrameBuffer.
        int r = kivSharedFbBegin(m_shared_fb_id, &info);
        if (!SharedBegun(r)) return r;
        if ((r = kivGxmUnmapMemory(info.addr)) < 0) return r;
        if ((r = kivSharedFbEnd(m_shared_fb_id)) < 0) return r;
        r = kivSharedFbClose(m_shared_fb_id);
        return r < 0 ? r : 0;
    }
    return 0;
}

int32_t DisplaySurface::InitRenderTarget() {
    if (OwnsDisplay(m_fb_mode) && !IsAllocated()) return kSurfaceNoMemory;
    if (m_format != ImageMode_RGBA8888) return kSurfaceWrongKind;
    if (m_initialized) return 0;
    int r = 0;
    if (OwnsDisplay(m_fb_mode)) {
        // With 3 pages the queue is created with a limit of 2, one less than the pages.
        r = kivGxmDisplayQueueCreate(uint32_t(m_num_page - 1), displayCallback,
                                     sizeof(DisplayData_t), &m_display_queue);
        if (r < 0) return r;
        if ((r = InitColorSurface()) < 0) return r;
        for (int i = 0; i < m_num_page && m_sync_object; ++i) {
            if ((r = kivGxmSyncObjectCreate(&m_sync_object[i])) < 0) return r;
            if (m_fb_mode == gutil::FrameBuffer_Shared_Create && m_shared_so) {
                // Page 0 gets key 1, page 1 key 2. Surfaces in the opening modes use the same
                // numbering to find the object of a page.
                m_shared_so[i] = uint32_t(i + 1);
                if ((r = kivGxmSyncObjectCreateShared(uint32_t(i + 1), m_sync_object[i])) < 0)
                    return r;
            }
        }
    } else if (OpensShared(m_fb_mode)) {
        for (int i = 0; i < m_num_page && m_sync_object; ++i)
            if ((r = kivGxmSyncObjectOpenShared(uint32_t(i + 1), &m_sync_object[i])) < 0) return r;
    }
    r = kivGxmCreateRenderTarget(uint32_t(m_width), uint32_t(m_height), 0, &m_render_target);
    if (r < 0) return r;
    m_initialized = true;
    return 0;
}

int DisplaySurface::BeginShared(const KivSharedFbRenderSetting& setting, void* addr) {
    const uint32_t format = GetColorSurfaceFormat(), type = GetColorSurfaceOrder();
    if (format == 0xFFFFFFFFu || type == 0xFFFFFFFFu) return kSurfaceWrongKind;
    KivGxmColorSurface record{};
    kivGxmColorSurfaceInit(&record, format, type, KIV_GXM_COLOR_SURFACE_SCALE_NONE,
                           KIV_GXM_OUTPUT_REGISTER_SIZE_32BIT, setting.width, setting.height,
                           setting.pitch, addr);
    // The key counts from 1, so key 2 picks entry 1. In these modes SetVolatileFbInfo takes keys
    // from 1 to m_num_page.
    KivGxmSyncObject* sync = m_sync_object ? m_sync_object[setting.sync_obj_key - 1] : nullptr;
    return Begin_(m_render_target, sync, &record, nullptr);
}

int DisplaySurface::Begin() {
    if (!GetRawContext()) return kSurfaceNoContext;
    switch (m_fb_mode) {
        case gutil::FrameBuffer_Normal:
        case gutil::FrameBuffer_Shared_Create:
            return Begin_(m_render_target, m_sync_object ? m_sync_object[m_page_counter] : nullptr,
                          GetRawColorSurface(m_page_counter), nullptr);
        case gutil::FrameBuffer_Shared_Share:
        case gutil::FrameBuffer_Shared_OffScreen: {
            if (!s_render_setting || !s_render_setting->base) return kSurfaceNoRenderSetting;
            const KivSharedFbRenderSetting& setting = *s_render_setting->base;
            // GetFbInfo of the creating surface fills in both addresses: addr_render is its
            // current page, addr_user[0] its off-screen page.
            return BeginShared(setting, m_fb_mode == gutil::FrameBuffer_Shared_Share
                                            ? setting.addr_render
                                            : setting.addr_user[0]);
        }
        case gutil::FrameBuffer_Given: {
            if (!s_render_setting || !s_render_setting->base) return kSurfaceNoRenderSetting;
            const KivSharedFbRenderSetting& setting = *s_render_setting->base;
            KivGxmColorSurface record{};
            kivGxmColorSurfaceInit(&record, setting.format, s_render_setting->fb_type,
                                   s_render_setting->fb_scale_mode,
                                   s_render_setting->fb_output_register_size, setting.width,
                                   setting.height, setting.pitch, setting.addr_render);
            return Begin_(m_render_target, s_render_setting->sync_object, &record, nullptr);
        }
    }
    return 0;
}

int DisplaySurface::End() {
    KivGxmContext* context = GetRawContext();
    if (!context) return kSurfaceNoContext;
    const int r = kivGxmEndScene(context, nullptr, nullptr);
    // Cleared even when ending the scene failed, so the next frame cannot draw with a stale
    // address.
    s_render_setting = nullptr;
    return r < 0 ? r : 0;
}

void DisplaySurface::Swap() {
    if (OwnsDisplay(m_fb_mode) && m_display_queue && m_sync_object) {
        const int active = m_page_counter;
        // The page before the active one, wrapping around: with 3 pages, active 0 gives 2 and
        // active 2 gives 1.
        const int old = active == 0 ? m_num_page - 1 : active - 1;
        // The queue copies the flip's data; the lock is not held while queueing, since the
        // queue may show the flip (whose callback takes the lock) before it returns.
        m_display_data.addr = GetPagePtr(active);
        m_display_data.port = GetOutputPort();
        // When the entry is refused, the page does not advance and m_queued is not raised, so the
        // wait below is skipped rather than endless.
        if (kivGxmDisplayQueueAddEntry(m_display_queue, m_sync_object[old], m_sync_object[active],
                                       &m_display_data) == 0) {
            Surface::Swap();
            // Waits for this page's own count: a spurious wake-up cannot end the wait.
            quv::thread::ScopedLock<quv::thread::Mutex> lock(m_mutex);
            // If 4 flips were queued before, target is 5. The callback may have raised m_shown to
            // 5 before the lock was taken, and then there is no wait.
            const uint64_t target = ++m_queued;
            while (m_shown < target) m_cond.Wait();
        }
    }
    DelayedRelease();
}

// Run by the display queue on a copy of the data. It counts the page as shown after the wait for
// vertical blank, so Swap does not return before that point.
void DisplaySurface::displayCallback(const void* data) {
    const auto* d = static_cast<const DisplayData_t*>(data);
    KivDisplayFrameBuf fb{sizeof(KivDisplayFrameBuf), d->addr,
                          uint32_t(d->stride),        0,
                          uint32_t(d->width),         uint32_t(d->height)};
    kivDisplaySetFrameBufInternal(0, d->port, &fb, 1);
    kivDisplaySetFrameBufInternal(1, d->port, &fb, 1);
    kivDisplayWaitVblankStart();
    quv::thread::ScopedLock<quv::thread::Mutex> lock(*d->mutex);
    ++*d->shown;
    d->cond->Notify();
}

uint64_t DisplaySurface::ShownCount() {
    quv::thread::ScopedLock<quv::thread::Mutex> lock(m_mutex);
    return m_shown;
}

void DisplaySurface::SetVolatileFbInfo(gutil::FrameBufferSharedInfo* info) {
    if (info && info->base) {
        const KivSharedFbRenderSetting& s = *info->base;
        // Given mode does not index m_sync_object, so its key is not looked at.
        const bool key_ok = m_fb_mode == gutil::FrameBuffer_Given ||
                            (s.sync_obj_key >= 1 && s.sync_obj_key <= uint32_t(m_num_page));
        if (!key_ok || s.width < 1 || s.width > uint32_t(kMaxSide) || s.height < 1 ||
            s.height > uint32_t(kMaxSide)) {
            s_render_setting = nullptr;  // Begin then reports the missing setting
            return;
        }
        // The render target has a fixed size, so a new size needs a new target. If none exists
        // yet, the size is just stored and InitRenderTarget uses it.
        if (int(s.width) != m_width || int(s.height) != m_height) {
            m_width = int16_t(s.width);
            m_height = int16_t(s.height);
            if (m_render_target) {
                kivGxmDestroyRenderTarget(m_render_target);
                m_render_target = nullptr;
                kivGxmCreateRenderTarget(s.width, s.height, 0, &m_render_target);
            }
        }
    }
    s_render_setting = info;
}

int DisplaySurface::GetFbInfo(gutil::FrameBufferSharedInfo* info) {
    if (!info || !info->base) return kSurfaceNoContext;
    if (m_fb_mode != gutil::FrameBuffer_Shared_Create) return kSurfaceNotSupported;
    KivSharedFbRenderSetting& s = *info->base;
    s.addr_render = GetPagePtr(m_page_counter);
    s.pitch = uint32_t(int64_t(m_stride) * 8 >> m_pixel_bits);
    s.width = uint32_t(m_width);
    s.height = uint32_t(m_height);
    // Key 0 means there is no shared sync object; SetVolatileFbInfo does not take it in the
    // opening modes.
    s.sync_obj_key = m_shared_so ? m_shared_so[m_page_counter] : 0;
    s.addr_user[0] = m_offscreen_buffer;
    return 0;
}

// Chooses between the shared page and the off-screen page for the next Begin. Nothing is opened or
// released here, so the other modes are refused.
int32_t DisplaySurface::SetFrameBufferMode(FrameBufferMode mode) {
    if (!OpensShared(mode)) return kSurfaceBadParameter;
    m_fb_mode = mode;
    return 0;
}

// Swap asks anew for each flip, so a changed port takes effect at the next one. An error counts as
// port 0.
int32_t DisplaySurface::GetOutputPort() {
    const int32_t port = kivSharedFbGetShellRenderPort();
    return port < 0 ? 0 : port;
}

}  // namespace quv::graph
