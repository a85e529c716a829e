// The built-in engine of a build without a browser engine: it never starts, so web views show
// only their background.
#include "web/builtin_engine.h"

int32_t kivWbcBuiltinStart(WbcMainPeer*, WbcMain**, WbcWindowManager**) {
    return KIV_WBC_ERROR_UNAVAILABLE;
}
