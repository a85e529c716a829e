/* System parameters. On this host they come from the settings KIV_LANG, KIV_DATEFMT and
 * KIV_TIMEFMT; each defaults to 0. */
#ifndef KIV_REGMGR_H
#define KIV_REGMGR_H

#include <kiv/types.h>

KIV_EXTERN_C_BEGIN

#define KIV_REGMGR_ERROR_UNKNOWN_PARAM ((int32_t)0x80082001)
#define KIV_REGMGR_ERROR_INVALID_POINTER ((int32_t)0x80082002)

/* Language (0–16), date format (0–2), time format (0–1). */
#define KIV_REGMGR_PARAM_LANG 1
#define KIV_REGMGR_PARAM_DATE_FORMAT 2
#define KIV_REGMGR_PARAM_TIME_FORMAT 3

int kivRegMgrSystemParamGetInt(int id, int* value);

KIV_EXTERN_C_END

#endif
