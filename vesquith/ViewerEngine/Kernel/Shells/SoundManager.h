// Sound manager (stand-in until the sound banks are built).
#pragma once

#include "Fp/FwSingleton.h"
#include "Kernel/Shells/ServiceShell.h"

class SoundManager : public FwSingleton<SoundManager>, ServiceShell {
public:
    SoundManager() : ServiceShell("SoundManager") {}
};
