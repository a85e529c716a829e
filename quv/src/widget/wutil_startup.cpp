// The widget system's start-up, shutdown and frame swap, and its development helpers.
#include <cstdio>
#include <new>

#include "common/webview_edit_ime.h"
#include "graphics/graphmem/graph_mem.h"
#include "misc/allocator/heap_allocator.h"
#include "misc/inputdevice/inputdevice.h"
#include "widget/screen.h"
#include "widget/text_box_edit_ime.h"
#include "widget/wutil.h"

namespace quv::ui::wutil {

namespace {

constexpr int kDefaultPoolSize = 0x800000;
constexpr int kTextPoolSize = 0x200000;
constexpr size_t kDebugHeapSize = 0x800000;
constexpr size_t kLoadHeapSlack = 1024;

void* GraphicsSystemMemory(unsigned size, const char* name) {
    return GraphMem::AllocOSMemory(GraphMem::DeviceType_SystemMemory, size, name);
}

struct Module {
    uint32_t frame_buffer_mode = 0;
    PoolAllocator pool_alloc = &GraphicsSystemMemory;
    // The pools Init allocated itself: the only memory debug::Term may free.
    void* own_default_pool = nullptr;
    void* own_text_pool = nullptr;
    TextBoxEditListener* edit_listener = nullptr;
    // The keyboard bridge Init made because the caller gave no edit listener.
    TextBoxEditIme* own_edit_listener = nullptr;
    WebViewEditListener* web_edit_listener = nullptr;
    // The web view's keyboard bridge Init made because the caller gave none.
    WebViewEditIme* own_web_edit_listener = nullptr;
    MessageDialogListener* message_dialog_listener = nullptr;
    IWebViewListener* webview_listener = nullptr;
    memory::HeapAllocator* dbg_heap = nullptr;
};

Module& module() {
    static Module m;
    return m;
}

// A pool of `size` named `name` unless the caller gave one; false when it cannot be had.
bool TakePool(void*& addr, int& size, int default_size, const char* name, void*& own) {
    if (size != 0) return true;
    size = default_size;
    addr = module().pool_alloc(static_cast<unsigned>(default_size), name);
    own = addr;
    if (!addr) size = 0;  // nothing was allocated: the parameters claim no pool
    return addr != nullptr;
}

const ResolutionInfo* InitialRow(const ResolutionInfo* rinfo, int rnum, int rini) {
    if (!rinfo || rnum <= 0) return nullptr;
    for (int i = 0; i < rnum; ++i)
        if (static_cast<int>(rinfo[i].m_id) == rini) return &rinfo[i];
    return nullptr;
}

}  // namespace

PoolAllocator SetPoolAllocator(PoolAllocator alloc) {
    PoolAllocator old = module().pool_alloc;
    module().pool_alloc = alloc ? alloc : &GraphicsSystemMemory;
    return old;
}

int DevInit(DevInitParam& param) {
    gutil::DevInitParam dev;
    dev.frame_buffer_mode = param.frame_buffer_mode;
    dev.graph_heap_size_on_main_memory = param.graph_heap_size_on_main_memory;
    dev.graph_heap_size_on_video_memory = param.graph_heap_size_on_video_memory;
    dev.display_list_size = param.display_list_size;
    dev.parameter_buffer_size = param.parameter_buffer_size;
    dev.parameter_buffer_location = param.parameter_buffer_location;
    module().frame_buffer_mode = param.frame_buffer_mode;
    return gutil::DevInit(dev);
}

void DevTerm() {
    gutil::DevTerm();
}

int Init(InitParam& param) {
    Module& m = module();
    // Graphics must never be handed a pool that is not there.
    if (!TakePool(param.surf_def_pool_addr, param.surf_def_pool_size, kDefaultPoolSize,
                  "KivQuvDefaultSurfacePool", m.own_default_pool) ||
        !TakePool(param.text_pool_addr, param.text_pool_size, kTextPoolSize, "KivQuvTextPool",
                  m.own_text_pool))
        return graph::kSurfaceNoMemory;

    gutil::InitParam g;
    g.surf_dev_mem_addr = param.surf_dev_mem_addr;
    g.surf_dev_mem_size = param.surf_dev_mem_size;
    g.surf_def_pool_addr = param.surf_def_pool_addr;
    g.surf_def_pool_size = param.surf_def_pool_size;
    g.text_pool_addr = param.text_pool_addr;
    g.text_pool_size = param.text_pool_size;
    g.text_thread_priority = param.text_thread_priority;
    g.pgf_heap_size = param.pgf_heap_size;
    g.pgf_japanese_addr = param.pgf_japanese_addr;
    g.pgf_japanese_size = param.pgf_japanese_size;
    g.pgf_latin_addr = param.pgf_latin_addr;
    g.pgf_latin_size = param.pgf_latin_size;
    g.pgf_hangul_addr = param.pgf_hangul_addr;
    g.pgf_hangul_size = param.pgf_hangul_size;
    g.pgf_chinese_addr = param.pgf_chinese_addr;
    g.pgf_chinese_size = param.pgf_chinese_size;
    g.screen_width = param.whandle.width;
    g.screen_height = param.whandle.height;
    // The graphics start-up also starts the text system with the text pool and fonts.
    if (int r = gutil::Init(g); r < 0) return r;

    int vw = param.virtual_screen_width, vh = param.virtual_screen_height;
    if (const ResolutionInfo* row = InitialRow(
            param.resolution_info_array, param.resolution_info_num, param.resolution_id_init)) {
        param.whandle.width = row->m_screen_w;
        param.whandle.height = row->m_screen_h;
        vw = row->m_virtual_w;
        vh = row->m_virtual_h;
    }
    Screen::Init(param.whandle, vw, vh, m.frame_buffer_mode);

    inputdevice::InitParam input;
    input.m_mode = static_cast<int32_t>(param.input_device_mode);
    inputdevice::Init(input);
    inputdevice::touchscreen::SetScreenResolution(vw, vh);
    inputdevice::pad::SetDeviceHandler(nullptr);
    inputdevice::touchscreen::SetDeviceHandler(0, nullptr);
    inputdevice::touchscreen::SetDeviceHandler(1, nullptr);
    inputdevice::motionsensor::SetDeviceHandler(param.input_handler_motion_sensor);

    // The keyboard bridges are the widget set's own unless the caller gave them.
    m.edit_listener = param.edit_listener;
    if (!m.edit_listener) {
        m.own_edit_listener = new (std::nothrow) TextBoxEditIme();
        m.edit_listener = m.own_edit_listener;
    }
    m.web_edit_listener = param.web_edit_listener;
    if (!m.web_edit_listener) {
        m.own_web_edit_listener = new (std::nothrow) WebViewEditIme();
        m.web_edit_listener = m.own_web_edit_listener;
    }
    m.message_dialog_listener = param.message_dialog_listener;
    m.webview_listener = param.webview_listener;
    return 0;
}

int Term() {
    const int result = Screen::Term();
    gutil::Term();
    inputdevice::End();
    Module& m = module();
    delete m.own_edit_listener;
    m.own_edit_listener = nullptr;
    m.edit_listener = nullptr;
    delete m.own_web_edit_listener;
    m.own_web_edit_listener = nullptr;
    m.web_edit_listener = nullptr;
    m.message_dialog_listener = nullptr;
    m.webview_listener = nullptr;
    return result;
}

int Swap() {
    const int result = Screen::OnSwap();
    inputdevice::Update(0.0f);
    return result;
}

TextBoxEditListener* GetEditListener() {
    return module().edit_listener;
}
WebViewEditListener* GetWebEditListener() {
    return module().web_edit_listener;
}
MessageDialogListener* GetMessageDialogListener() {
    return module().message_dialog_listener;
}
IWebViewListener* GetWebViewListener() {
    return module().webview_listener;
}

namespace debug {

DevInitParam DevInit(int buf_w, int buf_h, const ResolutionInfo* rinfo, int rnum, int rini) {
    int w = buf_w, h = buf_h;
    if (const ResolutionInfo* row = InitialRow(rinfo, rnum, rini)) {
        w = row->m_screen_w;
        h = row->m_screen_h;
    }
    DevInitParam p;
    p.whandle = gutil::debug::InitWindow(w, h, nullptr);
    p.frame_buffer_mode = 0;
    p.graph_heap_size_on_main_memory = 0x100000;
    p.graph_heap_size_on_video_memory = 0;
    p.display_list_size = 0x100000;
    p.parameter_buffer_size = 0x200000;
    p.parameter_buffer_location = 0;
    p.resolution_info_num = rnum;
    p.resolution_id_init = rini;
    p.resolution_info_array = rinfo;
    return p;
}

InitParam Init(gutil::WinHandle whandle, int vw, int vh, const ResolutionInfo* rinfo, int rnum,
               int rini) {
    Module& m = module();
    delete m.dbg_heap;
    m.dbg_heap = new (std::nothrow) memory::HeapAllocator(nullptr, kDebugHeapSize, "KivQuvHeap");
    InitParam p;
    if (!m.dbg_heap) return p;
    p.whandle = whandle;
    if (const ResolutionInfo* row = InitialRow(rinfo, rnum, rini)) {
        p.virtual_screen_width = row->m_virtual_w;
        p.virtual_screen_height = row->m_virtual_h;
    } else if (vw > 0 && vh > 0) {
        p.virtual_screen_width = vw;
        p.virtual_screen_height = vh;
    } else {
        p.virtual_screen_width = whandle.width;
        p.virtual_screen_height = whandle.height;
    }
    p.resolution_info_num = rnum;
    p.resolution_id_init = rini;
    p.resolution_info_array = rinfo;
    p.input_handler_motion_sensor = &cb_motion_sensor_device_handler;
    return p;
}

int Term(InitParam& param) {
    Module& m = module();
    // Only what Init allocated: a pool the caller gave stays the caller's.
    auto release = [&](void*& addr, int& size, void*& own) {
        if (!addr || addr != own) return;
        GraphMem::FreeOSMemory(GraphMem::DeviceType_SystemMemory, addr);
        addr = nullptr;
        size = 0;
        own = nullptr;
    };
    release(param.text_pool_addr, param.text_pool_size, m.own_text_pool);
    release(param.surf_def_pool_addr, param.surf_def_pool_size, m.own_default_pool);
    delete m.dbg_heap;
    m.dbg_heap = nullptr;
    SetEnv(nullptr);
    return 0;
}

void vec4_printf(char* str, const math::v4& data) {
    std::printf("%s %f, %f, %f, %f\n", str ? str : "", data.extract_x(), data.extract_y(),
                data.extract_z(), data.extract_w());
}

namespace {

int LoadTexture(const quv::basic_string<char>& path, quv::intrusive_ptr<graph::Surface>& surf_ptr) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    if (size <= 0) {
        std::fclose(f);
        return -1;
    }
    auto* heap = new (std::nothrow)
        memory::HeapAllocator(nullptr, static_cast<size_t>(size) + kLoadHeapSlack, "KivQuvHeap");
    void* buf = heap ? heap->kiv_quv_memalign(16, static_cast<size_t>(size)) : nullptr;
    const bool read =
        buf && std::fread(buf, 1, static_cast<size_t>(size), f) == static_cast<size_t>(size);
    std::fclose(f);
    int result = -1;
    if (read) {
        graph::Surface::LoadOption option;
        option.resize_type = static_cast<image::ImageResizeType>(1);
        surf_ptr = graph::Surface::Load(gutil::GetDefaultSurfacePool(), buf, size, &option);
        result = surf_ptr ? 0 : -1;
    }
    if (buf) heap->kiv_quv_free(buf);
    delete heap;
    return result;
}

}  // namespace

int LoadGimTexture(const quv::basic_string<char>& path,
                   quv::intrusive_ptr<graph::Surface>& surf_ptr) {
    return LoadTexture(path, surf_ptr);
}

int LoadPngTexture(const quv::basic_string<char>& path,
                   quv::intrusive_ptr<graph::Surface>& surf_ptr) {
    return LoadTexture(path, surf_ptr);
}

}  // namespace debug
}  // namespace quv::ui::wutil
