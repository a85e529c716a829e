// Texture manager (stand-in until the texture manager is built).
#pragma once

#include "Fp/FwSingleton.h"
#include "Kernel/Shells/ServiceShell.h"

class TextureManager : public FwSingleton<TextureManager>, ServiceShell {
public:
    TextureManager() : ServiceShell("TextureManager") {}
};
