// Buttons and sticks (stand-in until the input layer is built); start-up and end are virtual.
#pragma once

#include "Fp/FwSingleton.h"
#include "Kernel/Shells/ServiceShell.h"

class Input : public FwSingleton<Input>, ServiceShell {
public:
    Input() : ServiceShell("Input") {}
    virtual ~Input() {}
    virtual bool Initialise() { return Tell("Initialise"); }
    virtual void Terminate() { Tell("Terminate"); }
};
