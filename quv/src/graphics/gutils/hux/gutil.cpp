// Drawing-environment start-up and shut-down.
#include "graphics/gutils/hux/gutil.h"

#include <kiv/gxm_internal.h>

#include <new>
#include <utility>
#include <vector>

#include "common/frame_count.h"
#include "graphics/arl/gxm/arl_instance.h"
#include "graphics/drawobj/drawobj.h"
#include "graphics/graphmem/graph_mem.h"
#include "graphics/text/text_util.h"

namespace quv::gutil {
namespace {

// Brings the drawing environment up and down around one shared StaticVar record. DevInit prepares
// the GPU library, graphics memory and the GPU layer, and Init then builds the default pool, the
// default shader and the text system; Term and DevTerm undo the two stages, so they run in the
// opposite order. Swap is the per-frame step that advances the frame counter and runs the
// installed input hook. The debug functions keep a list of callbacks and supply ready-made
// parameters, which the caller still has to pass to the real DevInit and Init.
struct StaticVar {
    quv::memory::HeapAllocator* dbg_heap = nullptr;
    // Copy of what DevInit was given; DevTerm reads the frame buffer mode from it to decide
    // whether the GPU library is its to end.
    DevInitParam dev_init_param;
    InitParam init_param;
    // Owned here, but the memory the pool manages belongs to whoever filled in InitParam.
    graph::SurfacePool* default_pool = nullptr;
    graph::ShaderPtr default_shader;
    bool text_up = false;
    std::vector<std::pair<debug::DebugGuiFunc, void*>> debug_funcs;
};

// Plain pointers, constant-initialised: they may be installed by other libraries' start-up.
HookFunc s_input_update = nullptr;
HookFunc s_debug_gui_shutdown = nullptr;

// Built on the first call, so a debug callback registered during another library's start-up still
// finds a constructed vector.
StaticVar& vars() {
    static StaticVar v;
    return v;
}

// Takes the pointer by reference to clear it: a repeated Free then passes null, which FreeOSMemory
// ignores.
void FreeBlock(void*& addr) {
    quv::GraphMem::FreeOSMemory(quv::GraphMem::DeviceType_SystemMemory, addr);
    addr = nullptr;
}

}  // namespace

// Call only after gutil::Term, because the default pool and the text system are set up over these
// blocks. The sizes are left as they were.
void InitParam::Free() {
    FreeBlock(text_pool_addr);
    FreeBlock(surf_def_pool_addr);
    FreeBlock(surf_dev_mem_addr);
}

int32_t DevInit(DevInitParam& param) {
    StaticVar& v = vars();
    const graph::arl::ArlInstance::InitOption option{int32_t(param.display_list_size)};
    // With a given frame buffer the host owns the GPU, so the library is not initialised here and
    // the heaps use common-dialog mode.
    if (param.frame_buffer_mode != FrameBuffer_Given) {
        kivGxmInitializeInternal(param.parameter_buffer_size,
                                 param.parameter_buffer_location == 1
                                     ? KIV_GXM_PARAMETER_BUFFER_LOCATION_LPDDR
                                     : KIV_GXM_PARAMETER_BUFFER_LOCATION_CDRAM);
        quv::GraphMem::Init(param.graph_heap_size_on_main_memory,
                            param.graph_heap_size_on_video_memory, quv::GraphMem::ModeType_Normal);
    } else {
        quv::GraphMem::Init(param.graph_heap_size_on_main_memory,
                            param.graph_heap_size_on_video_memory,
                            quv::GraphMem::ModeType_CommonDialog);
    }
    graph::arl::ArlInstance::Initialize(option);
    v.dev_init_param = param;
    quv::common::internal::ResetFrameCount();
    return 0;
}

int32_t Swap(WinHandle) {
    quv::common::internal::IncrFrameCount();
    if (s_input_update) s_input_update();
    return 0;
}

void SetInputUpdateFunc(HookFunc func) {
    s_input_update = func;
}

void SetDebugGuiShutdownFunc(HookFunc func) {
    s_debug_gui_shutdown = func;
}

// Tears down in reverse of DevInit: the overlay goes while the GPU layer stands, and graphics
// memory goes only after that layer.
void DevTerm() {
    StaticVar& v = vars();
    if (s_debug_gui_shutdown) s_debug_gui_shutdown();
    graph::arl::ArlInstance::Finalize();
    quv::GraphMem::Exit();
    // Must mirror the test in DevInit, or a host's GPU library would be ended under it.
    if (v.dev_init_param.frame_buffer_mode != FrameBuffer_Given) kivGxmTerminate();
}

int32_t Init(InitParam& param) {
    StaticVar& v = vars();
    graph::InitDrawCalls();
    // Size 0 builds nothing and leaves a pool from an earlier Init in place.
    if (param.surf_def_pool_size != 0) {
        delete v.default_pool;  // a second Init replaces the pool
        v.default_pool = new (std::nothrow) graph::SurfacePool(
            param.surf_def_pool_addr, size_t(param.surf_def_pool_size), "DefaultSurfacePool");
    }
    v.default_shader = graph::ShaderPtr(new (std::nothrow) graph::BasicShader);
    if (v.text_up) graph::textutil::Term();  // a second Init restarts the text system
    graph::textutil::InitParam text;
    text.text_pool_addr = param.text_pool_addr;
    text.text_pool_size = param.text_pool_size;
    text.text_thread_priority = param.text_thread_priority;
    text.pgf_heap_size = param.pgf_heap_size;
    graph::textutil::Init(text);
    v.text_up = true;
    // Font images are handed over separately, once the text system is running.
    graph::textutil::FontData fonts;
    fonts.pgf_japanese_addr = param.pgf_japanese_addr;
    fonts.pgf_japanese_size = param.pgf_japanese_size;
    fonts.pgf_latin_addr = param.pgf_latin_addr;
    fonts.pgf_latin_size = param.pgf_latin_size;
    fonts.pgf_hangul_addr = param.pgf_hangul_addr;
    fonts.pgf_hangul_size = param.pgf_hangul_size;
    fonts.pgf_chinese_addr = param.pgf_chinese_addr;
    fonts.pgf_chinese_size = param.pgf_chinese_size;
    graph::textutil::SetFontData(fonts);
    v.init_param = param;
    return 0;
}

// The flag and the null tests let a second call pass over the text system, shader and pool;
// DeinitDrawCalls runs on each call.
void Term() {
    StaticVar& v = vars();
    if (v.text_up) graph::textutil::Term();
    v.text_up = false;
    if (v.default_shader) v.default_shader.reset();
    if (v.default_pool) {
        delete v.default_pool;
        v.default_pool = nullptr;
    }
    graph::DeinitDrawCalls();
}

const graph::ShaderPtr& GetDefaultShader() {
    return vars().default_shader;
}
// Null before an Init with a pool size, after Term, or when the pool could not be allocated.
graph::SurfacePool* GetDefaultSurfacePool() {
    return vars().default_pool;
}

namespace debug {

void AddDebugGuiFunc(DebugGuiFunc func, void* user_data) {
    auto& funcs = vars().debug_funcs;
    for (const auto& f : funcs)
        if (f.first == func && f.second == user_data) return;
    if (funcs.size() == funcs.capacity()) funcs.reserve(funcs.size() + 10);
    funcs.emplace_back(func, user_data);
}

void RemoveDebugGuiFunc(DebugGuiFunc func, void* user_data) {
    auto& funcs = vars().debug_funcs;
    for (auto it = funcs.begin(); it != funcs.end(); ++it) {
        // Add refuses duplicate pairs, so stopping at the first match removes the registration
        // completely.
        if (it->first != func || it->second != user_data) continue;
        funcs.erase(it);
        return;
    }
}

// Drops the function with whatever user data it was registered, keeping the others in their order.
void RemoveDebugGuiFuncs(DebugGuiFunc func) {
    auto& funcs = vars().debug_funcs;
    std::vector<std::pair<DebugGuiFunc, void*>> kept;
    for (const auto& f : funcs)
        if (f.first != func) kept.push_back(f);
    funcs.swap(kept);
}

void CallDebugGuiFuncs() {
    auto& funcs = vars().debug_funcs;
    // By position, re-reading the end: a callback may add or remove registrations.
    for (size_t i = 0; i < funcs.size(); ++i) funcs[i].first(funcs[i].second);
}

WinHandle InitWindow(int32_t width, int32_t height, void* callback) {
    graph::arl::GetTemporaryInitCheckFlag().Set(graph::arl::CHECK_FLAG_KIVGXMSERVICESINIT);
    return {width, height, callback};
}

// Only fills in a parameter record with a 2 MiB display list; nothing is started until it goes to
// gutil::DevInit.
DevInitParam DevInit(int32_t w, int32_t h, void* callback) {
    DevInitParam p;
    p.whandle = {w, h, callback};
    p.display_list_size = 0x200000;
    return p;
}

InitParam Init(int32_t w, int32_t h) {
    StaticVar& v = vars();
    v.dbg_heap = new (std::nothrow) quv::memory::HeapAllocator(nullptr, 0x800000, "KivQuvHeap");
    InitParam p;
    // Without the heap the record keeps its defaults, so its pool size of 0 makes gutil::Init
    // build no default pool.
    if (!v.dbg_heap) return p;
    p.surf_def_pool_addr = quv::GraphMem::AllocOSMemory(quv::GraphMem::DeviceType_SystemMemory,
                                                        0x200000, "KivQuvDbgSurfacePool");
    p.surf_def_pool_size = 0x200000;
    p.text_pool_addr = quv::GraphMem::AllocOSMemory(quv::GraphMem::DeviceType_SystemMemory,
                                                    0x100000, "KivQuvDbgTextPool");
    p.text_pool_size = 0x100000;
    p.screen_width = w;
    p.screen_height = h;
    return p;
}

void Term(InitParam& param) {
    param.Free();
    StaticVar& v = vars();
    delete v.dbg_heap;
    v.dbg_heap = nullptr;
}

}  // namespace debug

}  // namespace quv::gutil
