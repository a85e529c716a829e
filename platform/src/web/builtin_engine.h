// The engine a build carries: a real one when its packages were found, else the null one.
#pragma once

#include <kiv/wbc.h>

int32_t kivWbcBuiltinStart(WbcMainPeer* peer, WbcMain** main, WbcWindowManager** windowManager);
