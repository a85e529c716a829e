// Programs registered with shader patchers, and the patched vertex and fragment programs.
#pragma once

#include <kiv/gxm.h>

#include <memory>
#include <vector>

#include "gxm/program_format.h"

struct KivGxmProgramParameter {
    kivhost::gxm::ProgramParameter info;
};

// A registered program: the decoded content of a binary. Ids are never reused.
struct KivGxmProgram {
    KivGxmShaderPatcherId id;
    const void* binary;
    kivhost::gxm::ProgramContent content;
    std::vector<KivGxmProgramParameter> parameters;
};

struct KivGxmShaderPatcher {
    KivGxmShaderPatcherParams params;
    std::vector<KivGxmShaderPatcherId> registered;
};

struct KivGxmVertexProgram {
    // Unique over the process lifetime, so that a new program at a freed address is told apart.
    uint64_t serial;
    std::shared_ptr<const KivGxmProgram> program;
    std::vector<KivGxmVertexAttribute> attributes;
    std::vector<KivGxmVertexStream> streams;
};

struct KivGxmFragmentProgram {
    std::shared_ptr<const KivGxmProgram> program;
    KivGxmBlendInfo blend;
    bool blend_enabled;
};

namespace kivhost::gxm {

// The registered program behind a program pointer: either our record or the binary that was
// registered. Null when unknown.
std::shared_ptr<const KivGxmProgram> ResolveProgram(const KivGxmProgram* program);
std::shared_ptr<const KivGxmProgram> ProgramById(KivGxmShaderPatcherId id);

}  // namespace kivhost::gxm
