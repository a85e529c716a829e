// The main loop: per-frame steps, shutdown over several frames, the environment passes, the
// draw modes and the swap, and the one-frame mode in which a host thread asks for each frame.
#include <kiv/sharedfb.h>

#include "graphics/surface/display_surface.h"
#include "job/job_queue.h"
#include "misc/cache/cache_manager.h"
#include "misc/timer/timer_listener_list.h"
#include "thread/call_queue.h"
#include "thread/cond.h"
#include "thread/mutex.h"
#include "thread/sync_call.h"
#include "toplevel/framework.h"
#include "widget/core/environment.h"
#include "widget/screen.h"

namespace quv {
namespace {

graph::DisplaySurface* RootDisplay() {
    ui::Screen* root = fwsys::RootScreen();
    return root && root->GetSurface()
               ? static_cast<graph::DisplaySurface*>(root->GetSurface().get())
               : nullptr;
}

}  // namespace

void Framework::FrameSteps() {
    if (TimerListenerList::s_default_list) TimerListenerList::s_default_list->Update();
    job::JobQueue::CheckAllQueues();
    cache::CacheManager::Touch();
    thread::SyncCall::main_thread_synccall.Check();
    thread::CallQueue::main_thread_callqueue.Check();
    if (shutdown_requested && loading_plugin_count == 0) {
        // Each request takes the plugin off the list at once.
        while (!plugin_list.empty()) Plugin::UnloadAsync(plugin_list.back(), nullptr, 0);
    }
}

void Framework::WaitFrameRequest() {
    thread::ScopedLock<thread::Mutex> lock(*update_mutex);
    if (serving_frame) {
        ++frames_served;
        serving_frame = false;
    }
    update_cond->NotifyAll();
    while (frames_requested == frames_served) update_cond->Wait(0);
    serving_frame = true;
}

void Framework::FinishServedFrame() {
    thread::ScopedLock<thread::Mutex> lock(*update_mutex);
    if (serving_frame) {
        ++frames_served;
        serving_frame = false;
    }
    --run_loop_count;
    update_cond->NotifyAll();
}

void Framework::FrameBody() {
    if (m_env) {
        m_env->EventLoop();
        m_env->OnUpdatePre();
        m_env->OnUpdatePost();
    }
    Draw();
    thread::RMutex::main_thread_mutex.Unlock();
    const int32_t swapped = fwsys::Swap();
    thread::RMutex::main_thread_mutex.Lock();
    if (swapped < 0 && !shutdown_requested) shutdown_requested = true;
    if (shutdown_requested && loading_plugin_count == 0 && plugin_list.empty() && m_env &&
        !m_env->IsTermRequested())
        m_env->RequestTerm();
    allready_init = false;
}

int32_t Framework::Run() {
    const bool one_frame = (m_option & FrameworkOption_OneFrameMode) && update_mutex && update_cond;
    if (one_frame) {
        thread::ScopedLock<thread::Mutex> lock(*update_mutex);
        ++run_loop_count;
    }
    for (;;) {
        if (IsShutdownDone()) break;
        if (!allready_init) {
            if (one_frame) WaitFrameRequest();
            FrameSteps();
            allready_init = true;
        }
        FrameBody();
        if (end_request) {
            end_request = false;
            break;
        }
    }
    if (one_frame) FinishServedFrame();
    return 0;
}

int32_t Framework::Main() {
    FrameSteps();
    return 0;
}

int32_t Framework::Return() {
    end_request = true;
    return 0;
}

void Framework::Update(void* param) {
    if (!(m_option & FrameworkOption_OneFrameMode) || !update_mutex || !update_cond) return;
    if (param) {
        const auto* r = static_cast<const UpdateParam*>(param);
        s_shared_fb_info_core.addr = r->color_addr;
        s_shared_fb_info_core.setting.addr_render = r->color_addr;
        s_shared_fb_info_core.setting.addr_depth = r->depth_addr;
        s_shared_fb_info_core.setting.pitch = r->pitch;
        s_shared_fb_info_core.setting.width = r->width;
        s_shared_fb_info_core.setting.height = r->height;
        s_shared_fb_info_core.setting.format = r->format;
        s_shared_fb_info.fb_type = r->fb_type;
        s_shared_fb_info.fb_scale_mode = 0;
        s_shared_fb_info.fb_output_register_size = 0;
        s_shared_fb_info.sync_object = r->sync_object;
    } else {
        s_shared_fb_info_core.addr = nullptr;
    }
    thread::ScopedLock<thread::Mutex> lock(*update_mutex);
    if (run_loop_count == 0) return;
    // One request, one frame: the wait ends when that frame has been drawn and swapped, or
    // when the loop has ended; any other wake-up waits again.
    const uint64_t mine = ++frames_requested;
    update_cond->NotifyAll();
    while (frames_served < mine && run_loop_count != 0) update_cond->Wait(0);
}

uint32_t Framework::GetRunLoopCount() const {
    if (!update_mutex) return 0;
    thread::ScopedLock<thread::Mutex> lock(*update_mutex);
    return run_loop_count;
}

void Framework::DrawEnvironmentAndOverlay() {
    fwsys::DrawEnvironment(m_env);
    gutil::debug::CallDebugGuiFuncs();
}

void Framework::DrawShell() {
    if (ui::Screen* root = fwsys::RootScreen()) {
        if (root->OnTarget() == 0) {
            root->OnClear();
            root->OnFinish();
        }
        if (graph::DisplaySurface* display = RootDisplay()) {
            display->GetFbInfo(&s_shared_fb_info);
            KivUInt32 count = 0;
            if (kivSharedFbUpdateProcessBegin(graph::DisplaySurface::GetFbId(),
                                              &s_shared_fb_info_core.setting, &count) == 0) {
                for (KivUInt32 i = 0; i < count; ++i) kivSharedFbUpdateProcess();
            }
            kivSharedFbUpdateProcessEnd();
        }
        root->is_cleared = true;
    }
    DrawEnvironmentAndOverlay();
}

void Framework::DrawShared() {
    const KivInt32 id = graph::DisplaySurface::GetFbId();
    if (kivSharedFbBegin(id, &s_shared_fb_info_core) != 0) return;
    if (ui::Screen* root = fwsys::RootScreen()) {
        graph::DisplaySurface* display = RootDisplay();
        if (display) display->SetVolatileFbInfo(&s_shared_fb_info);
        if (m_mode == Mode_Application) {
            root->is_cleared = true;
        } else if (m_mode == Mode_ApplicationB) {
            root->is_cleared = false;
        } else if (display) {
            const gutil::FrameBufferMode fb = display->GetFrameBufferMode();
            if (fb == gutil::FrameBuffer_Shared_Share) root->is_cleared = true;
            if (fb == gutil::FrameBuffer_Shared_OffScreen) root->is_cleared = false;
        }
    }
    DrawEnvironmentAndOverlay();
    kivSharedFbEnd(id);
}

void Framework::DrawGiven() {
    if (!s_shared_fb_info_core.addr) return;
    if (ui::Screen* root = fwsys::RootScreen()) {
        if (graph::DisplaySurface* display = RootDisplay())
            display->SetVolatileFbInfo(&s_shared_fb_info);
        root->is_cleared = true;
    }
    DrawEnvironmentAndOverlay();
}

int32_t Framework::Draw() {
    switch (m_mode) {
        case Mode_Normal:
            DrawEnvironmentAndOverlay();
            break;
        case Mode_Shell:
            DrawShell();
            break;
        case Mode_Application:
        case Mode_ApplicationB:
        case Mode_ApplicationC:
            DrawShared();
            break;
        case Mode_CommonDialog:
            DrawGiven();
            break;
        default:
            break;
    }
    return 0;
}

int32_t Framework::SetMode(uint32_t mode) {
    graph::DisplaySurface* display = RootDisplay();
    if (m_mode != Mode_ApplicationC || !fwsys::RootScreen() || !display) return -1;
    display->SetFrameBufferMode(mode == 3 ? gutil::FrameBuffer_Shared_OffScreen
                                          : gutil::FrameBuffer_Shared_Share);
    return 0;
}

int32_t Framework::GetMode_ApplicationC() const {
    if (m_mode != Mode_ApplicationC || !fwsys::RootScreen()) return -1;
    graph::DisplaySurface* display = RootDisplay();
    if (!display || display->GetFrameBufferMode() == gutil::FrameBuffer_Shared_Share) return 2;
    return 3;
}

}  // namespace quv
