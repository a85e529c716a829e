/*
 * Wraps the kernel's load, start, stop and unload calls around one module. Construction only
 * loads; Start is a separate step, because the module may register interfaces through a handle
 * that must already refer to this object. Failures are printed and not reported to the caller.
 */
#include "misc/module/zorb/module_impl.h"

#include "misc/module/module.h"
#include "std/stdc/kiv_quv_stdio.h"

namespace quv {

ModuleImpl::ModuleImpl(const char* name, int option, const ExtraOption*)
    : name(name != nullptr ? name : ""), option(option) {
    const int flags =
        (option & Module::Option_LoadTypeCdlg) != 0 ? KIV_KERNEL_MODULE_LOAD_COMMON_DIALOG : 0;
    KivKernelLoadModuleOpt load_option{sizeof(KivKernelLoadModuleOpt)};
    // Plain name would be the parameter here, which may be null; the member never is.
    const KivUID result = kivKernelLoadModule(this->name.c_str(), flags, &load_option);
    if (result < 0) {
        kiv_quv_printf("load %s failed 0x%x\n", this->name.c_str(), static_cast<unsigned>(result));
        return;
    }
    handle = result;
}

void ModuleImpl::Start(Module* referer, const char*) {
    KivKernelStartModuleOpt start_option{sizeof(KivKernelStartModuleOpt), 0, {0, 0}};
    int status = 0;
    int result;
    if ((option & Module::Option_UseInterface) != 0) {
        // The argument block holds the pointer itself, so the module reads a Module* from it, not
        // the bytes of a Module.
        result = kivKernelStartModule(handle, sizeof(referer), &referer, 0, &start_option, &status);
    } else {
        result = kivKernelStartModule(handle, 0, nullptr, 0, &start_option, &status);
    }
    if (result < 0) {
        kiv_quv_printf("start %s module failed 0x%x\n", name.c_str(),
                       static_cast<unsigned>(result));
    }
}

ModuleImpl::~ModuleImpl() {
    KivKernelStartModuleOpt stop_option{sizeof(KivKernelStartModuleOpt), 0, {0, 0}};
    int status = 0;
    int result = kivKernelStopModule(handle, 0, nullptr, 0, &stop_option, &status);
    if (result < 0) {
        kiv_quv_printf("stop %s failed 0x%x\n", name.c_str(), static_cast<unsigned>(result));
        // Without a successful stop the unload is skipped, and the module stays loaded.
        return;
    }
    KivKernelUnloadModuleOpt unload_option{sizeof(KivKernelUnloadModuleOpt)};
    result = kivKernelUnloadModule(handle, 0, &unload_option);
    if (result < 0) {
        kiv_quv_printf("unload %s failed 0x%x\n", name.c_str(), static_cast<unsigned>(result));
    }
}

}  // namespace quv
