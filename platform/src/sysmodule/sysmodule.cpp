/*
 * Keeps a load count per module id behind one mutex; the C entry points raise and lower it, and
 * IsLoaded tests it for the host side.
 */
#include "sysmodule/sysmodule.h"

#include <kiv/sysmodule.h>

#include <mutex>

namespace kivhost::sysmodule {

struct Modules {
    std::mutex lock;
    // One slot more than the highest id, so KIV_SYSMODULE_MAX_ID itself is a valid index.
    unsigned counts[KIV_SYSMODULE_MAX_ID + 1] = {};
};

Modules& TheModules() {
    static Modules* modules = new Modules;
    return *modules;
}

bool IsLoaded(KivUInt32 id) {
    if (id > KIV_SYSMODULE_MAX_ID) return false;
    Modules& m = TheModules();
    std::lock_guard<std::mutex> guard(m.lock);
    return m.counts[id] > 0;
}

}  // namespace kivhost::sysmodule

extern "C" {

int kivSysmoduleLoadModule(KivUInt32 id) {
    if (id > KIV_SYSMODULE_MAX_ID) return KIV_SYSMODULE_ERROR_INVALID_VALUE;
    auto& m = kivhost::sysmodule::TheModules();
    std::lock_guard<std::mutex> guard(m.lock);
    ++m.counts[id];
    return 0;
}

int kivSysmoduleUnloadModule(KivUInt32 id) {
    if (id > KIV_SYSMODULE_MAX_ID) return KIV_SYSMODULE_ERROR_INVALID_VALUE;
    auto& m = kivhost::sysmodule::TheModules();
    std::lock_guard<std::mutex> guard(m.lock);
    // Stops the unsigned count from wrapping below zero. Two loads and one unload leave 1, so the
    // module stays loaded.
    if (m.counts[id] == 0) return KIV_SYSMODULE_ERROR_NOT_LOADED;
    --m.counts[id];
    return 0;
}

}  // extern "C"
