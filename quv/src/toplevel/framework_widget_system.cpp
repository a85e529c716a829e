// The widget system's start-up, swap and shutdown as the framework drives them.
#include "toplevel/framework_widget_system.h"

#include <new>

#include "graphics/graphmem/graph_mem.h"
#include "graphics/surface/display_surface.h"
#include "graphics/text/text_util.h"
#include "misc/inputdevice/inputdevice.h"
#include "widget/screen.h"
#include "widget/w_scene.h"

namespace quv::fwsys {
namespace {

constexpr int32_t kDefaultPoolSize = 0x800000;
constexpr int32_t kDefaultTextPoolSize = 0x200000;

struct State {
    gutil::DevInitParam dev;
    gutil::InitParam graphics;
    ui::Screen* root = nullptr;
    ui::Environment* env = nullptr;
    bool text_started = false;
    bool input_started = false;
};

State& state() {
    static State s;
    return s;
}

gutil::FrameBufferMode DisplayMode(uint32_t fb_mode) {
    // Shared modes 2 and 3 both draw into the shell's buffer.
    if (fb_mode == gutil::FrameBuffer_Shared_OffScreen) return gutil::FrameBuffer_Shared_Share;
    return gutil::FrameBufferMode(fb_mode);
}

void* Reserve(int32_t size, const char* name) {
    return quv::GraphMem::AllocOSMemory(quv::GraphMem::DeviceType_SystemMemory, unsigned(size),
                                        name);
}

}  // namespace

gutil::DevInitParam DebugDevInit(int32_t w, int32_t h, const ui::ResolutionInfo* rinfo,
                                 int32_t rnum, uint32_t rini) {
    if (const ui::ResolutionInfo* row = ui::Environment::get_resolution_info(rinfo, rnum, rini)) {
        w = row->m_screen_w;
        h = row->m_screen_h;
    }
    gutil::DevInitParam p;
    p.whandle = gutil::debug::InitWindow(w, h, nullptr);
    p.frame_buffer_mode = gutil::FrameBuffer_Normal;
    p.graph_heap_size_on_main_memory = 0x100000;
    p.graph_heap_size_on_video_memory = 0;
    p.display_list_size = 0x100000;
    p.parameter_buffer_size = 0x200000;
    p.parameter_buffer_location = 0;
    return p;
}

int32_t DevInit(gutil::DevInitParam& param) {
    state().dev = param;
    return gutil::DevInit(param);
}

int32_t Init(InitParam& param) {
    State& s = state();
    if (param.surf_def_pool_size == 0) {
        param.surf_def_pool_size = kDefaultPoolSize;
        param.surf_def_pool_addr = Reserve(kDefaultPoolSize, "KivQuvDefaultSurfacePool");
    }
    if (param.text_pool_size == 0) {
        param.text_pool_size = kDefaultTextPoolSize;
        param.text_pool_addr = Reserve(kDefaultTextPoolSize, "KivQuvTextPool");
    }
    gutil::InitParam& g = s.graphics;
    g = gutil::InitParam();
    g.surf_dev_mem_addr = param.surf_dev_mem_addr;
    g.surf_dev_mem_size = param.surf_dev_mem_size;
    g.surf_def_pool_addr = param.surf_def_pool_addr;
    g.surf_def_pool_size = param.surf_def_pool_size;
    g.text_pool_addr = param.text_pool_addr;
    g.text_pool_size = param.text_pool_size;
    g.text_thread_priority = param.text_thread_priority;
    g.pgf_heap_size = param.pgf_heap_size;
    g.screen_width = param.whandle.width;
    g.screen_height = param.whandle.height;
    const int32_t result = gutil::Init(g);

    graph::textutil::InitParam text;
    text.text_pool_addr = param.text_pool_addr;
    text.text_pool_size = param.text_pool_size;
    text.text_thread_priority = param.text_thread_priority;
    text.pgf_heap_size = param.pgf_heap_size;
    s.text_started = graph::textutil::Init(text) == 0;

    const ui::ResolutionInfo* initial = ui::Environment::get_resolution_info(
        param.resolution_info, param.resolution_num, param.resolution_id_init);
    const int32_t w = initial ? initial->m_screen_w : param.whandle.width;
    const int32_t h = initial ? initial->m_screen_h : param.whandle.height;
    graph::SurfacePtr display;
    if (s.dev.frame_buffer_mode != gutil::FrameBuffer_Given) {
        display = graph::SurfacePtr(new graph::DisplaySurface(
            w, h, ImageMode_RGBA8888, ImageOrder_Linear, 2, ImageMode_depth32, ImageOrder_Linear,
            DisplayMode(s.dev.frame_buffer_mode)));
        if (display && display->InitRenderTarget() != 0) display = graph::SurfacePtr();
    }
    s.root = display ? new (std::nothrow) ui::Screen(display) : new (std::nothrow) ui::Screen();
    // Scenes draw on the root screen; it is the widget system's, never theirs to delete.
    if (s.root) s.root->AutoDelete(false);
    if (s.root && !display) {
        s.root->SetViewport(0, 0, w, h);
        s.root->SetScissor(0, 0, w, h);
    }

    inputdevice::InitParam input;
    input.m_mode = param.input_device_mode;
    s.input_started = inputdevice::Init(input) == 0;
    return result;
}

void SetEnv(ui::Environment* env) {
    state().env = env;
}

int32_t Swap() {
    State& s = state();
    if (!s.root) return -1;
    if (const graph::SurfacePtr& surface = s.root->GetSurface()) surface->Swap();
    gutil::Swap(s.dev.whandle);
    if (s.input_started) inputdevice::Update(0.0f);
    return 0;
}

void Term() {
    State& s = state();
    delete s.root;
    s.root = nullptr;
    s.env = nullptr;
    if (s.text_started) graph::textutil::Term();
    s.text_started = false;
    gutil::Term();
    if (s.input_started) inputdevice::End();
    s.input_started = false;
}

void DevTerm() {
    gutil::DevTerm();
}

ui::Screen* RootScreen() {
    return state().root;
}

void AttachRootScreen(ui::Scene* scene) {
    if (scene && !scene->GetScreen()) scene->SetScreen(state().root);
}

void DrawEnvironment(ui::Environment* env) {
    if (!env) return;
    for (ui::Widget* w : env->GetScenes()) {
        if (w && w->IsInherit(ui::Scene::TypeName())) static_cast<ui::Scene*>(w)->DrawScene(false);
    }
}

}  // namespace quv::fwsys
