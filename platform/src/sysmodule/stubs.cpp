// Placeholder bodies until the module is written.
#include <kiv/sysmodule.h>

extern "C" {
int kivSysmoduleLoadModule(KivUInt32 id) {
    return KIV_SYSMODULE_ERROR_INVALID_VALUE;
}
int kivSysmoduleUnloadModule(KivUInt32 id) {
    return KIV_SYSMODULE_ERROR_INVALID_VALUE;
}
}
