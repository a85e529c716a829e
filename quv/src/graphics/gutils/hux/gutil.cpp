// Drawing-environment start-up and shut-down.
#include "graphics/gutils/hux/gutil.h"

#include <new>

#include "graphics/drawobj/drawobj.h"
#include "graphics/graphmem/graph_mem.h"

namespace quv::gutil {
namespace {

struct StaticVar {
    graph::ShaderPtr default_shader;
    graph::SurfacePool* default_pool = nullptr;
    InitParam init_param;
};

StaticVar& vars() {
    static StaticVar v;
    return v;
}

void FreeBlock(void*& addr) {
    quv::GraphMem::FreeOSMemory(quv::GraphMem::DeviceType_SystemMemory, addr);
    addr = nullptr;
}

}  // namespace

void InitParam::Free() {
    FreeBlock(text_pool_addr);
    FreeBlock(surf_def_pool_addr);
    FreeBlock(surf_dev_mem_addr);
}

int32_t Init(InitParam& param) {
    StaticVar& v = vars();
    graph::InitDrawCalls();
    if (param.surf_def_pool_size != 0) {
        v.default_pool = new (std::nothrow) graph::SurfacePool(
            param.surf_def_pool_addr, size_t(param.surf_def_pool_size), "DefaultSurfacePool");
    }
    v.default_shader = graph::ShaderPtr(new (std::nothrow) graph::BasicShader);
    v.init_param = param;
    return 0;
}

void Term() {
    StaticVar& v = vars();
    v.default_shader.reset();
    delete v.default_pool;
    v.default_pool = nullptr;
    graph::DeinitDrawCalls();
}

const graph::ShaderPtr& GetDefaultShader() {
    return vars().default_shader;
}
graph::SurfacePool* GetDefaultSurfacePool() {
    return vars().default_pool;
}

}  // namespace quv::gutil
