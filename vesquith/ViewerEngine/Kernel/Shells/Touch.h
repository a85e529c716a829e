// Touch panels (stand-in until touch input is built).
#pragma once

#include "Fp/FwSingleton.h"
#include "Kernel/Shells/ServiceShell.h"

class Touch : public FwSingleton<Touch>, public StartedServiceShell {
public:
    Touch() : StartedServiceShell("Touch") {}
};
