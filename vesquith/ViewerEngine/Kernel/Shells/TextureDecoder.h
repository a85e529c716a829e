// Texture decoder (stand-in until texture decoding is built).
#pragma once

#include "Fp/FwSingleton.h"
#include "Kernel/Shells/ServiceShell.h"

class TextureDecoder : public FwSingleton<TextureDecoder>, public StartedServiceShell {
public:
    TextureDecoder() : StartedServiceShell("TextureDecoder") {}
};
