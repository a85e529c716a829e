// Looking up the demos' embedded program binaries and their uniforms.
#pragma once

#include <kiv/gxm.h>

// A data function that the shader tool writes for each program binary.
using ProgramDataFunction = void (*)(const unsigned char*& data, unsigned& size);

const KivGxmProgram* Program(ProgramDataFunction get);
// The uniform of that name in the registered program, or null when it is missing or is not
// a uniform.
const KivGxmProgramParameter* FindUniform(KivGxmShaderPatcherId id, const char* name);
