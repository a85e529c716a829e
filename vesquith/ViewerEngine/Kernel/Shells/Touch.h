// Touch panels (stand-in until touch input is built).
#pragma once

#include "Fp/FwSingleton.h"
#include "Kernel/Shells/ServiceShell.h"

class Touch : public FwSingleton<Touch>, ServiceShell {
public:
    Touch() : ServiceShell("Touch") {}
    bool Initialise() { return Tell("Initialise"); }
    void Terminate() { Tell("Terminate"); }
};
