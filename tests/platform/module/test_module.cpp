// A code module for the kernel's module tests. Its start entry expects a pointer to an int
// as argument block and stores 42 there; its stop entry stores 7.
#include <kiv/kernel.h>

static int* g_target = nullptr;

extern "C" __attribute__((visibility("default"))) int kiv_module_start(KivSize argSize,
                                                                       const void* argBlock) {
    if (argSize != sizeof(int*) || !argBlock) return KIV_KERNEL_MODULE_FAILED;
    g_target = *static_cast<int* const*>(argBlock);
    *g_target = 42;
    return KIV_KERNEL_MODULE_SUCCESS;
}

extern "C" __attribute__((visibility("default"))) int kiv_module_stop(KivSize, const void*) {
    *g_target = 7;
    return KIV_KERNEL_MODULE_SUCCESS;
}
