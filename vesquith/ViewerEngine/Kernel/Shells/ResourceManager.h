// Resource manager (stand-in until the loaders and resources are built).
#pragma once

#include "Fp/FwSingleton.h"
#include "Kernel/Shells/ServiceShell.h"

class ResourceManager : public FwSingleton<ResourceManager>, ServiceShell {
public:
    ResourceManager() : ServiceShell("ResourceManager") {}
};
