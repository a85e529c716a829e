// A plugin's code module for the framework tests: its start entry registers the plugin
// callbacks as interface version 2, without a stop callback; each callback tells the test.
#include <kiv/kernel.h>

#include "misc/module/module.h"
#include "toplevel/plugin.h"

extern "C" void kiv_plugin_module_event(const char* event) __attribute__((weak));

namespace {

void Tell(const char* event) {
    if (kiv_plugin_module_event != nullptr) kiv_plugin_module_event(event);
}

const quv::Plugin::ModuleInterface kCallbacks = {
    [](quv::Plugin::InitParam2* p) {
        p->draw_priority = 42;
        Tell("set_param");
    },
    [](quv::Plugin*) { Tell("init"); },
    [](quv::Plugin*) { Tell("start"); },
    nullptr,
    [](quv::Plugin*) { Tell("exit"); },
};

}  // namespace

extern "C" __attribute__((visibility("default"))) int kiv_module_start(KivSize size,
                                                                       const void* args) {
    if (size == sizeof(quv::Module*)) {
        quv::Module* handle = *static_cast<quv::Module* const*>(args);
        handle->SetInterface(2, const_cast<quv::Plugin::ModuleInterface*>(&kCallbacks));
    }
    return KIV_KERNEL_MODULE_SUCCESS;
}

extern "C" __attribute__((visibility("default"))) int kiv_module_stop(KivSize, const void*) {
    return KIV_KERNEL_MODULE_SUCCESS;
}
