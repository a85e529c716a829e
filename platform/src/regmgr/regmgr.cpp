// System parameters from the run settings.
#include <kiv/regmgr.h>

#include "core/settings.h"

extern "C" {

int kivRegMgrSystemParamGetInt(int id, int* value) {
    if (!value) return KIV_REGMGR_ERROR_INVALID_POINTER;
    const char* setting;
    switch (id) {
        case KIV_REGMGR_PARAM_LANG:
            setting = "KIV_LANG";
            break;
        case KIV_REGMGR_PARAM_DATE_FORMAT:
            setting = "KIV_DATEFMT";
            break;
        case KIV_REGMGR_PARAM_TIME_FORMAT:
            setting = "KIV_TIMEFMT";
            break;
        default:
            return KIV_REGMGR_ERROR_UNKNOWN_PARAM;
    }
    *value = int(kivhost::SettingInt(setting, 0));
    return 0;
}

}  // extern "C"
