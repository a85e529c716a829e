// The framework's construction and destruction: system parameters, graphics and the widget
// system, the environment, the factories, the main-thread lock, timers, the default job queue,
// and the shutdown that drains plugins and jobs.
#include "toplevel/framework.h"

#include <kiv/regmgr.h>

#include <cstdio>
#include <new>

#include "graphics/graphmem/graph_mem.h"
#include "graphics/text/text_util.h"
#include "job/job_queue.h"
#include "misc/allocator/heap_allocator.h"
#include "misc/datetime/datetime.h"
#include "misc/timer/timer_listener_list.h"
#include "thread/cond.h"
#include "thread/mutex.h"
#include "thread/sleep.h"
#include "thread/thread_id_cache.h"
#include "toplevel/framework_factories.h"
#include "widget/core/environment.h"

namespace quv {
namespace {

// System language value → locale.
constexpr Locale kLocaleTable[17] = {Locale_EN,   Locale_DA,  Locale_DE, Locale_ES, Locale_FI,
                                     Locale_FR,   Locale_IT,  Locale_JP, Locale_KO, Locale_NL,
                                     Locale_NO,   Locale_PL,  Locale_PT, Locale_RU, Locale_SV,
                                     Locale_ZH_T, Locale_ZH_S};

ui::ResolutionInfo DefaultRow(uint32_t id, uint32_t type, const char* param_id,
                              const char* param_type, float roll, int32_t rolled_w,
                              int32_t rolled_h) {
    ui::ResolutionInfo r{};
    r.m_id = id;
    r.m_type = type;
    r.m_param_id = IDParam(param_id);
    r.m_param_type = IDParam(param_type);
    r.m_roll = roll;
    r.m_screen_w = r.m_virtual_w = 960;
    r.m_screen_h = r.m_virtual_h = 544;
    r.m_vp_x = r.m_vp_y = 0;
    r.m_vp_w = 960;
    r.m_vp_h = 544;
    r.m_rolled_w = rolled_w;
    r.m_rolled_h = rolled_h;
    return r;
}

uint32_t FrameBufferModeOf(uint32_t mode) {
    switch (mode) {
        case Framework::Mode_Shell:
            return gutil::FrameBuffer_Shared_Create;
        case Framework::Mode_Application:
            return gutil::FrameBuffer_Shared_Share;
        case Framework::Mode_ApplicationB:
            return gutil::FrameBuffer_Shared_OffScreen;
        case Framework::Mode_ApplicationC:
            return gutil::FrameBuffer_Shared_Share;
        case Framework::Mode_CommonDialog:
            return gutil::FrameBuffer_Given;
        default:
            return gutil::FrameBuffer_Normal;
    }
}

void* ReservePool(uint32_t size, const char* name) {
    return size != 0 ? GraphMem::AllocOSMemory(GraphMem::DeviceType_SystemMemory, size, name)
                     : nullptr;
}

void SetDateAndTimeFormats() {
    int value = 0;
    if (kivRegMgrSystemParamGetInt(KIV_REGMGR_PARAM_DATE_FORMAT, &value) == 0) {
        static const char16_t* const kDate[] = {u"%Y/%m/%d", u"%d/%m/%Y", u"%m/%d/%Y"};
        if (value >= 0 && value <= 2) datetime::DateTime::SetDateFormat(kDate[value]);
    }
    if (kivRegMgrSystemParamGetInt(KIV_REGMGR_PARAM_TIME_FORMAT, &value) == 0) {
        static const char16_t* const kTime[] = {u"%I:%M %p", u"%H:%M"};
        if (value >= 0 && value <= 1) datetime::DateTime::SetTimeFormat(kTime[value]);
    }
    datetime::DateTime::SetDateTimeFormat(u"%x  %X");
}

}  // namespace

Framework* Framework::framework = nullptr;
KivSharedFbInfo Framework::s_shared_fb_info_core{};
gutil::FrameBufferSharedInfo Framework::s_shared_fb_info;
fwsys::InitParam Framework::s_wutil_param;
const ui::ResolutionInfo Framework::s_default_resolution_info[4] = {
    DefaultRow(1, 9, "landscape_padkey_footside", "landscape", 0.0f, 960, 544),
    DefaultRow(2, 10, "portrait_padkey_leftside", "portrait", 1.5707964f, 544, 960),
    DefaultRow(0, 9, "landscape_padkey_headside", "landscape", 3.1415927f, 960, 544),
    DefaultRow(3, 10, "portrait_padkey_rightside", "portrait", -1.5707964f, 544, 960),
};

Framework::InitParam::InitParam() {
    int value = 0;
    if (kivRegMgrSystemParamGetInt(KIV_REGMGR_PARAM_LANG, &value) == 0 && value >= 0 && value <= 16)
        locale = kLocaleTable[value];
}

void Framework::SampleInit(InitParam* param) {
    param->screen_width = 960;
    param->screen_height = 544;
}

Framework::Framework(const InitParam& param) : m_mode(param.mode), m_locale(param.locale) {
    framework = this;
    SetCurrent(this);
    thread::ThreadIDCache::SetCurrentType(thread::ThreadIDCache::Type_Main);
    s_shared_fb_info_core = KivSharedFbInfo{};
    s_shared_fb_info = gutil::FrameBufferSharedInfo();
    s_shared_fb_info.base = &s_shared_fb_info_core.setting;

    if (m_mode == Mode_Application || m_mode == Mode_ApplicationB || m_mode == Mode_ApplicationC) {
        const KivInt32 id = kivSharedFbOpen(1);
        if (id < 0 || kivSharedFbClose(id) < 0) m_mode = Mode_Normal;
    } else if (m_mode == Mode_CommonDialog) {
        m_option |= FrameworkOption_OneFrameMode;
    }

    const ui::ResolutionInfo* table = param.resolution_info_array;
    int32_t count = param.resolution_info_num;
    uint32_t initial = param.resolution_id_init;
    if (!table) {
        table = s_default_resolution_info;
        count = 4;
        initial = 1;
    }

    ui::wutil::DevInitParam dev =
        fwsys::DebugDevInit(param.screen_width, param.screen_height, table, count, initial);
    dev.display_list_size = param.display_list_size;
    dev.parameter_buffer_size = param.parameter_buffer_size;
    dev.parameter_buffer_location = param.parameter_buffer_location;
    dev.graph_heap_size_on_main_memory = param.graph_heap_size_on_main_memory;
    dev.graph_heap_size_on_video_memory = param.graph_heap_size_on_video_memory;
    dev.frame_buffer_mode = FrameBufferModeOf(m_mode);
    fwsys::DevInit(dev);

    fwsys::InitParam& w = s_wutil_param;
    w = fwsys::InitParam();
    w.whandle = dev.whandle;
    w.virtual_w = dev.whandle.width;
    w.virtual_h = dev.whandle.height;
    w.resolution_info = table;
    w.resolution_num = count;
    w.resolution_id_init = initial;
    gutil::InitParam& g = w.graphics;
    g.surf_dev_mem_addr = param.dev_mem_addr;
    g.surf_dev_mem_size = int32_t(param.dev_mem_size);
    g.surf_def_pool_size = int32_t(param.surface_pool_size);
    g.surf_def_pool_addr = ReservePool(param.surface_pool_size, "KivQuvDefaultSurfacePool");
    g.text_pool_size = int32_t(param.text_surface_pool_size);
    g.text_pool_addr = ReservePool(param.text_surface_pool_size, "KivQuvTextSurfacePool");
    g.text_thread_priority = param.text_thread_priority;
    g.pgf_heap_size = param.pgf_heap_size;
    g.pgf_japanese_addr = param.mem_pgf_japanese_addr;
    g.pgf_japanese_size = param.mem_pgf_japanese_size;
    g.pgf_latin_addr = param.mem_pgf_latin_addr;
    g.pgf_latin_size = param.mem_pgf_latin_size;
    g.pgf_hangul_addr = param.mem_pgf_hangul_addr;
    g.pgf_hangul_size = param.mem_pgf_hangul_size;
    g.pgf_chinese_addr = param.mem_pgf_chinese_addr;
    g.pgf_chinese_size = param.mem_pgf_chinese_size;
    w.listener[0] = param.edit_listener;
    w.listener[1] = param.web_edit_listener;
    w.listener[2] = param.message_dialog_listener;
    w.listener[3] = param.webview_listener;
    w.input_device_mode = m_mode == Mode_CommonDialog ? 1 : 0;
    fwsys::Init(w);

    graph::textutil::SetLocale(m_locale);

    if (param.decode_heap_size != 0) {
        char heap_name[64];
        std::snprintf(heap_name, sizeof(heap_name), "KivQuvFrameworkDecodeHeap");
        const memory::HeapAllocator::Option option(
            0, 0, false, false,
            m_mode == Mode_CommonDialog ? memory::MemoryAllocator::AllocationBlockType_User_Cdlg
                                        : memory::MemoryAllocator::AllocationBlockType_User);
        decode_heap = new (std::nothrow)
            memory::HeapAllocator(nullptr, param.decode_heap_size, heap_name, &option);
        decode_heap_created = decode_heap != nullptr;
    }

    m_env = new (std::nothrow) ui::Environment(table, count, initial);
    if (m_env) m_env->SetPlaySoundCallback(PlaySoundForWidget, this);
    fwsys::SetEnv(m_env);

    Plugin::Init();
    RegisterFrameworkFactories();

    thread::RMutex::main_thread_mutex.Lock();
    TimerListenerList::Init();
    JobInit();
    if (m_option & FrameworkOption_OneFrameMode) {
        update_mutex = new (std::nothrow) thread::Mutex("KivQuvFrameworkUpdateMutex", 0);
        if (update_mutex)
            update_cond =
                new (std::nothrow) thread::Cond(*update_mutex, "KivQuvFrameworkUpdateCond", 0);
    }
    SetDateAndTimeFormats();
}

void Framework::JobInit() {
    job::JobQueue::Option option;
    job::JobQueue::Init(&option);
}

int32_t Framework::PlaySoundForWidget(uint32_t, float, bool, void* usrdata) {
    return usrdata ? 0 : -1;
}

bool Framework::IsShutdownDone() const {
    const job::JobQueue* queue = job::JobQueue::DefaultQueue();
    return shutdown_requested && job::JobQueue::NumQueues() == 0 &&
           (!queue || queue->NumItems() == 0) && plugin_list.empty() &&
           (!m_env || m_env->IsTermAvailable());
}

Framework::~Framework() {
    shutdown_requested = true;
    // The main loop's frames without drawing: plugins are unloaded, the environment is asked
    // to terminate, and the main-thread lock is given up while asleep so that job steps that
    // need it (an unload by name) complete.
    while (!IsShutdownDone()) {
        FrameSteps();
        if (m_env) {
            m_env->EventLoop();
            m_env->OnUpdatePre();
            m_env->OnUpdatePost();
            if (loading_plugin_count == 0 && plugin_list.empty() && !m_env->IsTermRequested())
                m_env->RequestTerm();
        }
        thread::RMutex::main_thread_mutex.Unlock();
        thread::Sleep(17);
        thread::RMutex::main_thread_mutex.Lock();
    }
    if (m_option & FrameworkOption_OneFrameMode) {
        delete update_cond;
        delete update_mutex;
        update_cond = nullptr;
        update_mutex = nullptr;
    }
    job::JobQueue::Exit();
    TimerListenerList::Exit();
    thread::RMutex::main_thread_mutex.Unlock();
    Plugin::End();
    delete m_env;
    m_env = nullptr;
    fwsys::SetEnv(nullptr);
    fwsys::Term();
    if (decode_heap_created) delete decode_heap;
    decode_heap = nullptr;
    gutil::InitParam& pools = s_wutil_param.graphics;
    if (pools.text_pool_addr)
        GraphMem::FreeOSMemory(GraphMem::DeviceType_SystemMemory, pools.text_pool_addr);
    if (pools.surf_def_pool_addr)
        GraphMem::FreeOSMemory(GraphMem::DeviceType_SystemMemory, pools.surf_def_pool_addr);
    pools.text_pool_addr = pools.surf_def_pool_addr = nullptr;
    fwsys::DevTerm();
    gutil::debug::DevTerm();
    framework = nullptr;
    SetCurrent(nullptr);
    std::vector<Plugin*>().swap(plugin_list);
}

}  // namespace quv
