// One loaded code module, shared by every handle to its path. It loads the module file on
// construction and stops and unloads it on destruction.
#pragma once

#include <kiv/kernel.h>
#include <stdint.h>

#include <map>
#include <string>

namespace quv {

class Module;

class ModuleImpl {
public:
    struct ExtraOption {};

    ModuleImpl(const char* name, int option, const ExtraOption* extra_option);
    ~ModuleImpl();
    ModuleImpl(const ModuleImpl&) = delete;
    ModuleImpl& operator=(const ModuleImpl&) = delete;

    // Calls the module's start entry, with the referring handle as argument when the
    // option asks for interfaces.
    void Start(Module* referer, const char* funcname);

    std::string name;
    KivUID handle = 0;  // 0 when loading failed
    std::map<int32_t, void*> interface_table;
    int32_t ref_count = 1;
    int32_t option = 0;
};

}  // namespace quv
