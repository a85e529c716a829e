// Registered programs: registration, input registers by semantic and release.
#include "graphics/arl/gxm/shader_program.h"

namespace quv::graph::arl {
namespace {

// Registers a program's bytes with the shared patcher and gives registrations and patched programs
// back on destruction. Bytes are set first, then registered; a vertex program then has the input
// register of each layout semantic looked up through the table below. A patched program holds a
// reference to its registered program, which holds the patcher, so release runs from patched
// program to registration while the patcher still exists.
struct GxmSemantic {
    uint32_t semantic;
    uint32_t index;
};

// Semantics 0 to 11 of a vertex layout as the GPU library names program inputs.
const GxmSemantic kSemantics[ShaderProgram::kNumSemantics] = {
    {KIV_GXM_PARAMETER_SEMANTIC_POSITION, 0}, {KIV_GXM_PARAMETER_SEMANTIC_NORMAL, 0},
    {KIV_GXM_PARAMETER_SEMANTIC_COLOR, 0},    {KIV_GXM_PARAMETER_SEMANTIC_TEXCOORD, 0},
    {KIV_GXM_PARAMETER_SEMANTIC_TEXCOORD, 1}, {KIV_GXM_PARAMETER_SEMANTIC_TEXCOORD, 2},
    {KIV_GXM_PARAMETER_SEMANTIC_TEXCOORD, 3}, {KIV_GXM_PARAMETER_SEMANTIC_TEXCOORD, 4},
    {KIV_GXM_PARAMETER_SEMANTIC_TEXCOORD, 5}, {KIV_GXM_PARAMETER_SEMANTIC_TEXCOORD, 6},
    {KIV_GXM_PARAMETER_SEMANTIC_TANGENT, 0},  {KIV_GXM_PARAMETER_SEMANTIC_BINORMAL, 0},
};

}  // namespace

ShaderProgram::ShaderProgram(ShaderType type) : m_type(type) {
    // Register 0 can be a real input, so a semantic the program lacks is marked with kUnused
    // instead.
    for (uint32_t& r : _reg_index) r = kUnused;
}

ShaderProgram::~ShaderProgram() {
    if (m_raw_shader && m_patcher)
        kivGxmShaderPatcherUnregisterProgram(m_patcher->_raw_patcher, m_raw_shader);
}

void ShaderProgram::SetEmbedded(const unsigned char* data, uint32_t size) {
    m_data.m_file_data.clear();
    // Only the pointer is kept: the bytes must stay in place at least until register_program has
    // used them.
    m_data.m_data_ptr = data;
    m_data.m_size = size;
}

const KivGxmProgram* ShaderProgram::GetProgram() const {
    return m_raw_shader ? kivGxmShaderPatcherGetProgramFromId(m_raw_shader) : nullptr;
}

bool ShaderProgram::register_program(const std::string& name,
                                     quv::common::SharedPtr<ShaderPatcher> patcher) {
    // The caller may pass m_filename itself, which needs no copy.
    if (&name != &m_filename) m_filename = name;
    m_patcher = std::move(patcher);
    const void* bytes = m_data.m_size ? m_data.m_data_ptr : nullptr;
    kivGxmShaderPatcherRegisterProgram(m_patcher ? m_patcher->_raw_patcher : nullptr,
                                       static_cast<const KivGxmProgram*>(bytes), &m_raw_shader);
    if (m_type == FRAGMENT_SHADER) return true;
    const KivGxmProgram* program = GetProgram();
    // Without a registered program the loop does not run. Semantic 4, for example, is looked up as
    // TEXCOORD index 1; one that is not found keeps its earlier entry.
    for (unsigned i = 0; i < kNumSemantics && program; ++i) {
        const KivGxmProgramParameter* p = kivGxmProgramFindParameterBySemantic(
            program, kSemantics[i].semantic, kSemantics[i].index);
        if (p) _reg_index[i] = kivGxmProgramParameterGetResourceIndex(p);
    }
    return true;
}

template <>
PatchedProgram<KivGxmVertexProgram>::~PatchedProgram() {
    // The body runs before the members are destroyed, so the registered program and its patcher
    // can still be reached here.
    if (m_raw_prog && m_registered_shader && m_registered_shader->m_patcher)
        kivGxmShaderPatcherReleaseVertexProgram(m_registered_shader->m_patcher->_raw_patcher,
                                                m_raw_prog);
}

template <>
PatchedProgram<KivGxmFragmentProgram>::~PatchedProgram() {
    if (m_raw_prog && m_registered_shader && m_registered_shader->m_patcher)
        kivGxmShaderPatcherReleaseFragmentProgram(m_registered_shader->m_patcher->_raw_patcher,
                                                  m_raw_prog);
}

}  // namespace quv::graph::arl
