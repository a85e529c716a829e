// The keys that collect what a patched program depends on: vertex layout and samplers for a
// vertex program; samplers, blending and multisampling for a fragment program.
#pragma once

#include "graphics/arl/gxm/shader_program.h"
#include "graphics/arl/gxm/vertex_array.h"

namespace quv::graph::arl {

struct SamplerInfo {
    KivGxmTextureFormat m_format = 0;
    int32_t m_tex_unit = 0;
    bool operator==(const SamplerInfo& o) const {
        return m_format == o.m_format && m_tex_unit == o.m_tex_unit;
    }
};

class VertCreateDependency {
public:
    static constexpr unsigned kMaxAttribs = 12;
    static constexpr unsigned kMaxStreams = 4;

    // Attributes and streams of up to four layouts; absent layouts take no stream number, and
    // an attribute whose semantic the program does not read takes no slot.
    void setVertexFormat(quv::common::SharedPtr<VertexArraySpec> s0,
                         quv::common::SharedPtr<VertexArraySpec> s1 = {},
                         quv::common::SharedPtr<VertexArraySpec> s2 = {},
                         quv::common::SharedPtr<VertexArraySpec> s3 = {});
    ShaderHash calcHash() const;
    void createProgram(KivGxmVertexProgram*& out) const;
    // The whole key: equal hashes of different keys make different programs.
    bool SameKey(const VertCreateDependency& o) const;

    SamplerInfo m_samplers[MAX_SAMPLERS];
    uint32_t m_num_samplers = 0;
    KivGxmVertexAttribute m_raw_attribs[kMaxAttribs] = {};
    uint32_t m_num_attribs = 0;
    KivGxmVertexStream m_raw_streams[kMaxStreams] = {};
    uint32_t m_num_streams = 0;
    quv::common::SharedPtr<ShaderProgram> m_registered_shader;
};

class FragCreateDependency {
public:
    FragCreateDependency();
    ShaderHash calcHash() const;
    void createProgram(KivGxmFragmentProgram*& out) const;
    bool SameKey(const FragCreateDependency& o) const;

    SamplerInfo m_samplers[MAX_SAMPLERS];
    uint32_t m_num_samplers = 0;
    const VertProgram* m_vert_prog = nullptr;
    KivGxmMultisampleMode m_multisample_mode = KIV_GXM_MULTISAMPLE_NONE;
    KivGxmBlendInfo m_blend_info;
    KivGxmAuxiliarySurface* m_auxiliary_surfaces = nullptr;
    quv::common::SharedPtr<ShaderProgram> m_registered_shader;
};

}  // namespace quv::graph::arl
