// Code modules: shared objects opened with the host's dynamic loader. Their entry points
// are the exported symbols named in kiv/kernel.h; a module that lacks a stop entry stops
// with success.
#include <dlfcn.h>
#include <kiv/kernel.h>

#include <mutex>
#include <string>

#include "io/device_map.h"
#include "kernel/object_table.h"

namespace kivhost::kernel {
namespace {

class Module : public KernelObject {
public:
    Module(const char* path, void* handle) : KernelObject(path), handle(handle) {}
    ~Module() override { dlclose(handle); }

    void* const handle;
    std::mutex lock;
    bool started = false;
};

KivKernelModuleEntry EntryOf(Module& module, const char* symbol) {
    return reinterpret_cast<KivKernelModuleEntry>(dlsym(module.handle, symbol));
}

// Runs an entry and reports its status the way StartModule and StopModule do.
int RunEntry(KivKernelModuleEntry entry, KivSize argSize, const void* argBlock, int* status) {
    int result = entry ? entry(argSize, argBlock) : KIV_KERNEL_MODULE_SUCCESS;
    if (status) *status = result;
    return result == KIV_KERNEL_MODULE_SUCCESS ? 0 : KIV_KERNEL_ERROR_MODULE_START_FAILED;
}

}  // namespace
}  // namespace kivhost::kernel

using namespace kivhost::kernel;

extern "C" {

KivUID kivKernelLoadModule(const char* path, int flags, const KivKernelLoadModuleOpt* opt) {
    if (!path) return KIV_KERNEL_ERROR_ILLEGAL_ADDR;
    std::string host_path = path;
    if (kivhost::io::HasDevice(path)) {
        int rc = kivhost::io::ResolvePath(path, &host_path);
        if (rc < 0) return rc;
    }
    void* handle = dlopen(host_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return KIV_KERNEL_ERROR_MODULE_LOAD;
    auto module = std::make_shared<Module>(path, handle);
    if (!EntryOf(*module, KIV_KERNEL_MODULE_START_SYMBOL)) return KIV_KERNEL_ERROR_MODULE_NO_ENTRY;
    return Register(Kind::kModule, module);
}

int kivKernelStartModule(KivUID modId, KivSize argSize, const void* argBlock, int flags,
                         const KivKernelStartModuleOpt* opt, int* status) {
    auto module = FindAs<Module>(modId, Kind::kModule);
    if (!module) return KIV_KERNEL_ERROR_UNKNOWN_UID;
    std::lock_guard<std::mutex> guard(module->lock);
    if (module->started) return KIV_KERNEL_ERROR_MODULE_STATE;
    int rc = RunEntry(EntryOf(*module, KIV_KERNEL_MODULE_START_SYMBOL), argSize, argBlock, status);
    module->started = rc == 0;
    return rc;
}

int kivKernelStopModule(KivUID modId, KivSize argSize, const void* argBlock, int flags,
                        const KivKernelStartModuleOpt* opt, int* status) {
    auto module = FindAs<Module>(modId, Kind::kModule);
    if (!module) return KIV_KERNEL_ERROR_UNKNOWN_UID;
    std::lock_guard<std::mutex> guard(module->lock);
    if (!module->started) return KIV_KERNEL_ERROR_MODULE_STATE;
    int rc = RunEntry(EntryOf(*module, KIV_KERNEL_MODULE_STOP_SYMBOL), argSize, argBlock, status);
    if (rc == 0) module->started = false;
    return rc;
}

int kivKernelUnloadModule(KivUID modId, int flags, const KivKernelUnloadModuleOpt* opt) {
    auto module = FindAs<Module>(modId, Kind::kModule);
    if (!module) return KIV_KERNEL_ERROR_UNKNOWN_UID;
    {
        std::lock_guard<std::mutex> guard(module->lock);
        if (module->started) return KIV_KERNEL_ERROR_MODULE_STATE;
    }
    return Remove(modId, Kind::kModule);
}

}  // extern "C"
