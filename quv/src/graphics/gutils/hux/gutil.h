// Graphics start-up and shut-down: the device, the draw environment, the default surface pool,
// the default shader and the text system; the per-frame swap step and the debug callbacks.
#pragma once

#include <cstdint>

#include "graphics/drawobj/basic_shader.h"
#include "graphics/gutils/hux/frame_buffer_mode.h"
#include "graphics/surface/surface_pool.h"
#include "misc/allocator/heap_allocator.h"

namespace quv::gutil {

struct WinHandle {
    int32_t width = 0;
    int32_t height = 0;
    void* callback = nullptr;
};

struct DevInitParam {
    WinHandle whandle;
    uint32_t frame_buffer_mode = FrameBuffer_Normal;
    uint32_t graph_heap_size_on_main_memory = 0;
    uint32_t graph_heap_size_on_video_memory = 0;
    uint32_t display_list_size = 0;
    uint32_t parameter_buffer_size = 0;
    // 1: main memory; any other value: video memory.
    uint32_t parameter_buffer_location = 0;
};

struct InitParam {
    void* surf_dev_mem_addr = nullptr;
    int32_t surf_dev_mem_size = 0;
    void* surf_def_pool_addr = nullptr;
    int32_t surf_def_pool_size = 0;
    void* text_pool_addr = nullptr;
    int32_t text_pool_size = 0;
    int32_t text_thread_priority = 110;
    uint32_t pgf_heap_size = 0x80000;
    void* pgf_japanese_addr = nullptr;
    uint32_t pgf_japanese_size = 0;
    void* pgf_latin_addr = nullptr;
    uint32_t pgf_latin_size = 0;
    void* pgf_hangul_addr = nullptr;
    uint32_t pgf_hangul_size = 0;
    void* pgf_chinese_addr = nullptr;
    uint32_t pgf_chinese_size = 0;
    int32_t screen_width = 0;
    int32_t screen_height = 0;

    // Frees the text pool, default pool and device blocks through graphics memory.
    void Free();
};

// The GPU library (unless the frame buffer is given), graphics memory and the GPU layer.
int32_t DevInit(DevInitParam& param);
// The draw environment, the default pool (when its size is not 0), the default shader, the text
// system and its font images.
int32_t Init(InitParam& param);
// Once per presented frame: advances the frame counter, then runs the input update.
int32_t Swap(WinHandle whandle);
// Releases what Init made; a second call finds nothing left.
void Term();
void DevTerm();
const graph::ShaderPtr& GetDefaultShader();
graph::SurfacePool* GetDefaultSurfacePool();

// The input devices and the debug overlay link this library, so they hand their steps to it
// when they start instead of being called by name. Null removes a step.
using HookFunc = void (*)();
// Run by Swap after the frame counter advances (the pointer and keyboard update).
void SetInputUpdateFunc(HookFunc func);
// Run first by DevTerm, while the GPU layer still stands (the overlay's shut-down).
void SetDebugGuiShutdownFunc(HookFunc func);

namespace debug {
using DebugGuiFunc = void (*)(void* user_data);
// Once per (function, user data) pair, in registration order.
void AddDebugGuiFunc(DebugGuiFunc func, void* user_data);
void RemoveDebugGuiFunc(DebugGuiFunc func, void* user_data);
void RemoveDebugGuiFuncs(DebugGuiFunc func);
void CallDebugGuiFuncs();
WinHandle InitWindow(int32_t width, int32_t height, void* callback);
DevInitParam DevInit(int32_t w, int32_t h, void* callback);
// Developer memory: an 8 MiB heap and the default and text pools in graphics memory.
InitParam Init(int32_t w, int32_t h);
void Term(InitParam& param);
inline void DevTerm() {}
inline void WaitDummyVSync() {}
}  // namespace debug

}  // namespace quv::gutil
