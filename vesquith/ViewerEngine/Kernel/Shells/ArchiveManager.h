// Archive manager (stand-in until the archive manager is built).
#pragma once

#include "Fp/FwSingleton.h"
#include "Kernel/Shells/ServiceShell.h"

class ArchiveManager : public FwSingleton<ArchiveManager>, ServiceShell {
public:
    ArchiveManager() : ServiceShell("ArchiveManager") {}
};
