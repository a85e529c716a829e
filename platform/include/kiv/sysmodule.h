/* System modules: optional platform libraries a program loads before use. Any id from 0
 * to 63 loads; loads are counted and each needs its unload. */
#ifndef KIV_SYSMODULE_H
#define KIV_SYSMODULE_H

#include <kiv/types.h>

KIV_EXTERN_C_BEGIN

#define KIV_SYSMODULE_ERROR_INVALID_VALUE ((int32_t)0x805A1000)
/* Unload of a module that is not loaded. */
#define KIV_SYSMODULE_ERROR_NOT_LOADED ((int32_t)0x805A1001)

#define KIV_SYSMODULE_HTTP 2
#define KIV_SYSMODULE_MAX_ID 63

int kivSysmoduleLoadModule(KivUInt32 id);
int kivSysmoduleUnloadModule(KivUInt32 id);

KIV_EXTERN_C_END

#endif
