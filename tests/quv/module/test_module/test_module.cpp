// A code module for the module tests: its start entry registers two interfaces on the
// handle it is given, and both entries tell the test program that they ran.
#include <kiv/kernel.h>

#include "misc/module/module.h"

extern "C" void kiv_test_module_event(const char* event) __attribute__((weak));

namespace {

int interface_one = 1;
int interface_three = 3;

void Tell(const char* event) {
    if (kiv_test_module_event != nullptr) kiv_test_module_event(event);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int kiv_module_start(KivSize size,
                                                                       const void* args) {
    Tell("start");
    if (size == sizeof(quv::Module*)) {
        quv::Module* handle = *static_cast<quv::Module* const*>(args);
        handle->SetInterface(1, &interface_one);
        handle->SetInterface(3, &interface_three);
    }
    return KIV_KERNEL_MODULE_SUCCESS;
}

extern "C" __attribute__((visibility("default"))) int kiv_module_stop(KivSize, const void*) {
    Tell("stop");
    return KIV_KERNEL_MODULE_SUCCESS;
}
