// The display surface: a screen surface whose pages are the display's frame buffers, shown
// through the display queue, or the shell's shared frame buffer.
#pragma once

#include "graphics/gutils/hux/frame_buffer_mode.h"
#include "graphics/surface/screen_surface.h"
#include "thread/cond.h"
#include "thread/mutex.h"

namespace quv::graph {

class DisplaySurface : public ScreenSurface {
public:
    // Handed to the display queue with each page; the callback gets a copy.
    struct DisplayData_t {
        void* addr;
        int32_t stride;  // pixels
        int32_t width;
        int32_t height;
        int32_t port;
        quv::thread::Mutex* mutex;
        quv::thread::Cond* cond;
        uint64_t* shown;  // pages put on the display, under `mutex`
    };

    DisplaySurface(int width, int height, ImageMode color_fmt, ImageOrder color_order, int num_page,
                   ImageMode depth_fmt, ImageOrder depth_order, gutil::FrameBufferMode fb_mode);
    ~DisplaySurface() override;

    int32_t InitRenderTarget() override;
    int32_t GenTexture() override { return kSurfaceNotSupported; }
    int Begin() override;
    int End() override;
    // Queues the rendered page and returns once the display shows it.
    void Swap() override;
    static void displayCallback(const void* data);

    // Takes the shell's buffer for the coming frame; a setting whose sync key lies outside
    // 1 ... pages or whose size lies outside 1 ... 2048 is not taken.
    void SetVolatileFbInfo(gutil::FrameBufferSharedInfo* info);
    int GetFbInfo(gutil::FrameBufferSharedInfo* info);
    static int32_t GetFbId() { return s_shared_fb_id; }
    int32_t SetFrameBufferMode(gutil::FrameBufferMode mode);
    gutil::FrameBufferMode GetFrameBufferMode() const { return m_fb_mode; }
    static int32_t GetOutputPort();
    static const SurfacePtr& GetOffscreen() { return s_offscreen; }
    uint64_t ShownCount();

    KivGxmDisplayQueue* m_display_queue = nullptr;

    // The memory of the pages (and of the off-screen page of a created shared buffer), and the
    // shared buffer created or opened for them.
    struct FrameMemory {
        void* fb = nullptr;
        void* offscreen = nullptr;
        int32_t shared_fb_id = -1;
    };
    static FrameMemory GetFrameBuffer(gutil::FrameBufferMode mode, int width, int height,
                                      ImageMode color_fmt, ImageOrder color_order, int num_page,
                                      ImageMode depth_fmt, ImageOrder depth_order);

private:
    DisplaySurface(FrameMemory memory, int width, int height, ImageMode color_fmt,
                   ImageOrder color_order, int num_page, gutil::FrameBufferMode fb_mode);
    int32_t ReleaseFrameBuffer(gutil::FrameBufferMode mode);
    int BeginShared(const KivSharedFbRenderSetting& setting, void* addr);

    KivGxmSyncObject** m_sync_object = nullptr;
    uint32_t* m_shared_so = nullptr;
    DisplayData_t m_display_data{};
    quv::thread::Mutex m_mutex{"KivQuvDisplaySurfaceMutex"};
    quv::thread::Cond m_cond{m_mutex, "KivQuvDisplaySurfaceCond"};
    uint64_t m_queued = 0;
    uint64_t m_shown = 0;
    void* m_offscreen_buffer = nullptr;
    gutil::FrameBufferMode m_fb_mode;
    // The shared buffer this surface created or opened: the class-wide identifier names the last
    // one, which another surface of the process may have replaced by the time this one goes.
    int32_t m_shared_fb_id;
    bool m_initialized = false;

    static SurfacePtr s_offscreen;
    static gutil::FrameBufferSharedInfo* s_render_setting;
    static int32_t s_shared_fb_id;
};

}  // namespace quv::graph
