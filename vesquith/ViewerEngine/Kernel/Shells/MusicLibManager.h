// Music decoder library manager (stand-in until the music player is built).
#pragma once

#include "Fp/FwSingleton.h"
#include "Kernel/Shells/ServiceShell.h"

class MusicLibManager : public FwSingleton<MusicLibManager>, ServiceShell {
public:
    MusicLibManager() : ServiceShell("MusicLibManager") {}
};
