// A handle to a loadable code module. Handles to one path share one loaded instance: the
// first loads and starts it, the last stops and unloads it. A module started with
// Option_UseInterface gets the handle as its argument and registers its interfaces on it,
// each under a version number.
#pragma once

#include <stdint.h>

#include "misc/module/zorb/module_impl.h"

namespace quv {

class Module {
public:
    enum Option : int32_t { Option_None = 0, Option_UseInterface = 1, Option_LoadTypeCdlg = 2 };
    using ExtraOption = ModuleImpl::ExtraOption;

    // Never fails: a module that does not load leaves a handle without interfaces.
    Module(const char* name, const char* funcname, int32_t option,
           const ExtraOption* extra_option = nullptr);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // Inline, so that a module file calls it without linking the framework. No lock:
    // modules register while they start, before others look.
    void SetInterface(int32_t version, void* interface) {
        impl->interface_table[version] = interface;
    }
    // The interface registered under exactly this version, or null.
    void* GetInterface(int32_t version) const {
        const auto found = impl->interface_table.find(version);
        return found == impl->interface_table.end() ? nullptr : found->second;
    }

private:
    ModuleImpl* impl;
};

}  // namespace quv
