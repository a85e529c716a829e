// Save-data manager (stand-in until save data is built): start-up and the per-frame hand-back.
#pragma once

#include "Fp/FwSingleton.h"
#include "Kernel/Shells/ServiceShell.h"

class SaveDataMgr : public FwSingleton<SaveDataMgr>, public StartedServiceShell {
public:
    SaveDataMgr() : StartedServiceShell("SaveDataMgr") {}
    void Update() { Tell("Update"); }
};
