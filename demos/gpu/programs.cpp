/*
 * Turns embedded shader binaries into program pointers, without copying the bytes, and looks up
 * uniforms by name through the registered id, filtering out parameters that are not uniforms.
 */
#include "programs.h"

const KivGxmProgram* Program(ProgramDataFunction get) {
    const unsigned char* data = nullptr;
    unsigned size = 0;
    get(data, size);
    return reinterpret_cast<const KivGxmProgram*>(data);
}

const KivGxmProgramParameter* FindUniform(KivGxmShaderPatcherId id, const char* name) {
    const KivGxmProgramParameter* p =
        kivGxmProgramFindParameterByName(kivGxmShaderPatcherGetProgramFromId(id), name);
    return p && kivGxmProgramParameterGetCategory(p) == KIV_GXM_PARAMETER_CATEGORY_UNIFORM
               ? p
               : nullptr;
}
