// The application's power set-up choice; it has no further effect on this host.
#pragma once

#include "Fp/FwSingleton.h"

class PowerSave : public FwSingleton<PowerSave> {
public:
    using PowerSetup = int;
    PowerSetup SetPowerSetup(PowerSetup) { return m_setup; }  // keeps the current set-up
    bool Update(void*) { return false; }

private:
    int m_value = -1;
    PowerSetup m_setup = 1;
};
