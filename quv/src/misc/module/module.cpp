/*
 * Looks up each path in one mutex-guarded table, so that handles to the same path count references
 * on a single ModuleImpl. The last handle to go takes the entry out and deletes the instance.
 */
#include "misc/module/module.h"

#include <kiv/kernel.h>

#include <map>
#include <string>

namespace quv {

namespace {

// Every loaded instance by path, under the module mutex.
class ModuleTable {
public:
    ModuleTable() {
        kivKernelCreateLwMutex(&mutex, "KivQuvModuleMutex", KIV_KERNEL_MUTEX_ATTR_PRIORITY, 0,
                               nullptr);
    }
    ~ModuleTable() { kivKernelDeleteLwMutex(&mutex); }
    void Lock() { kivKernelLockLwMutex(&mutex, 1, nullptr); }
    void Unlock() { kivKernelUnlockLwMutex(&mutex, 1); }

    std::map<std::string, ModuleImpl*> existing_modules;

private:
    KivKernelLwMutexWork mutex;
};

ModuleTable module_table;

}  // namespace

Module::Module(const char* name, const char* funcname, int32_t option,
               const ExtraOption* extra_option) {
    const std::string path = name != nullptr ? name : "";
    module_table.Lock();
    const auto found = module_table.existing_modules.find(path);
    if (found != module_table.existing_modules.end()) {
        // A reused instance keeps the option it was loaded with; this handle's option,
        // extra_option and funcname have no effect.
        impl = found->second;
        ++impl->ref_count;
        module_table.Unlock();
        return;
    }
    impl = new ModuleImpl(path.c_str(), option, extra_option);
    module_table.existing_modules.emplace(path, impl);
    module_table.Unlock();
    // impl must be set by now, because the started module may call SetInterface on this handle,
    // which writes through impl.
    impl->Start(this, funcname);
}

Module::~Module() {
    module_table.Lock();
    if (--impl->ref_count != 0) {
        module_table.Unlock();
        return;
    }
    // Erased before the delete, so that no later lookup finds a dead instance.
    module_table.existing_modules.erase(impl->name);
    module_table.Unlock();
    delete impl;
}

}  // namespace quv
