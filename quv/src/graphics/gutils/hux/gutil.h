// Graphics start-up and shut-down of the drawing environment: the draw environment, the default
// surface pool and the default shader.
#pragma once

#include <cstdint>

#include "graphics/drawobj/basic_shader.h"
#include "graphics/surface/surface_pool.h"

namespace quv::gutil {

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

// The draw environment, the default pool (when its size is not 0) and the default shader.
int32_t Init(InitParam& param);
// Releases what Init made; a second call finds nothing left.
void Term();
const graph::ShaderPtr& GetDefaultShader();
graph::SurfacePool* GetDefaultSurfacePool();

}  // namespace quv::gutil
