// Graphics facade (stand-in until the graphics layer is built): start-up and the frame's bracket.
#pragma once

#include "Fp/FwSingleton.h"
#include "Kernel/Shells/ServiceShell.h"

class Graphics : public FwSingleton<Graphics>, public StartedServiceShell {
public:
    Graphics() : StartedServiceShell("Graphics") {}
    void BeginFrame() { Tell("BeginFrame"); }
    void EndFrame() { Tell("EndFrame"); }
};
