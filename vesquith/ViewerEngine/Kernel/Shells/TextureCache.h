// Texture cache (stand-in until the texture cache is built).
#pragma once

#include "Fp/FwSingleton.h"
#include "Kernel/Shells/ServiceShell.h"

class TextureCache : public FwSingleton<TextureCache>, ServiceShell {
public:
    TextureCache() : ServiceShell("TextureCache") {}
};
