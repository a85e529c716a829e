// Starting the browser engine: the one a program installed, else the built-in one.
#include "web/builtin_engine.h"

namespace {
KivWbcStartFunc s_start = nullptr;
}

int32_t kivWbcStart(WbcMainPeer* peer, WbcMain** main, WbcWindowManager** windowManager) {
    if (main) *main = nullptr;
    if (windowManager) *windowManager = nullptr;
    if (!peer || !main || !windowManager) return KIV_WBC_ERROR_UNAVAILABLE;
    return (s_start ? s_start : &kivWbcBuiltinStart)(peer, main, windowManager);
}

KivWbcStartFunc kivWbcSetStartFunc(KivWbcStartFunc func) {
    const KivWbcStartFunc old = s_start;
    s_start = func;
    return old;
}
