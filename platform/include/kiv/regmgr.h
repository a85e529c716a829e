/* System parameters. On this host they come from the settings KIV_LANG, KIV_DATEFMT and
 * KIV_TIMEFMT or the settings file; each defaults to 0. The parental access code comes from
 * the settings file alone. */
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

/* The parental-control access code: the settings file's "parental_code=" line, four decimal
 * digits copied into code[0..3] (no terminator). Only the file sets it, never the environment;
 * KIV_REGMGR_ERROR_NOT_SET when the file has no such line or the value is not four digits. */
#define KIV_REGMGR_ERROR_NOT_SET ((int32_t)0x80082003)
int kivRegMgrGetParentalCode(char code[4]);

KIV_EXTERN_C_END

#endif
