// Texture decoder (stand-in until texture decoding is built).
#pragma once

#include "Fp/FwSingleton.h"
#include "Kernel/Shells/ServiceShell.h"

class TextureDecoder : public FwSingleton<TextureDecoder>, ServiceShell {
public:
    TextureDecoder() : ServiceShell("TextureDecoder") {}
    bool Initialise() { return Tell("Initialise"); }
    void Terminate() { Tell("Terminate"); }
};
