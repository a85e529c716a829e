// Bitmap font manager (stand-in until the fonts are built).
#pragma once

#include "Fp/FwSingleton.h"
#include "Kernel/Shells/ServiceShell.h"

class FontManager : public FwSingleton<FontManager>, ServiceShell {
public:
    FontManager() : ServiceShell("FontManager") {}
};
