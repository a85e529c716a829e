// Registered GPU programs and the programs patched from them.
#pragma once

#include <kiv/gxm.h>

#include <string>
#include <vector>

#include "common/shared_ptr.h"
#include "graphics/arl/gxm/arl_types.h"

namespace quv::graph::arl {

// The GPU library's shader patcher, shared by every program registered with it.
struct ShaderPatcher {
    KivGxmShaderPatcher* _raw_patcher = nullptr;
};

class ShaderProgram {
public:
    struct ShaderBinary {
        std::vector<unsigned char> m_file_data;
        const unsigned char* m_data_ptr = nullptr;
        uint32_t m_size = 0;
    };
    static constexpr unsigned kNumSemantics = 12;
    static constexpr uint32_t kUnused = 0xFFFFFFFF;

    explicit ShaderProgram(ShaderType type);
    // Unregisters the program from its patcher.
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void SetEmbedded(const unsigned char* data, uint32_t size);
    // Registers the bytes with the patcher and, for a vertex program, reads the input register
    // of each semantic.
    bool register_program(const std::string& name, quv::common::SharedPtr<ShaderPatcher> patcher);
    const KivGxmProgram* GetProgram() const;

    ShaderType m_type;
    ShaderBinary m_data;
    KivGxmShaderPatcherId m_raw_shader = 0;
    std::string m_filename;
    quv::common::SharedPtr<ShaderPatcher> m_patcher;
    uint32_t _reg_index[kNumSemantics];
};

// One patched program; releasing the last reference releases it through the patcher.
template <class Raw>
struct PatchedProgram {
    PatchedProgram() = default;
    ~PatchedProgram();
    PatchedProgram(const PatchedProgram&) = delete;
    PatchedProgram& operator=(const PatchedProgram&) = delete;

    bool m_active = false;
    quv::common::SharedPtr<ShaderProgram> m_registered_shader;
    Raw* m_raw_prog = nullptr;
};
using VertProgram = PatchedProgram<KivGxmVertexProgram>;
using FragProgram = PatchedProgram<KivGxmFragmentProgram>;
template <>
PatchedProgram<KivGxmVertexProgram>::~PatchedProgram();
template <>
PatchedProgram<KivGxmFragmentProgram>::~PatchedProgram();

}  // namespace quv::graph::arl
