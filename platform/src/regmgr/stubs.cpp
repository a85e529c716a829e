// Placeholder bodies until the module is written.
#include <kiv/regmgr.h>

extern "C" {
int kivRegMgrSystemParamGetInt(int id, int* value) {
    return KIV_REGMGR_ERROR_UNKNOWN_PARAM;
}
}
