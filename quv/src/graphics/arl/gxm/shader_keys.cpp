// Program keys: layouts into raw attributes and streams, hashes and program creation.
#include "graphics/arl/gxm/shader_keys.h"

#include <cstring>

namespace quv::graph::arl {
namespace {

// Builds and compares the keys under which patched programs are stored, and creates a program from
// a key. A vertex key gets its layout once through setVertexFormat, which needs the registered
// shader to be set already; samplers and blend state are filled in by the caller before each
// lookup. calcHash gives a quick value that different keys may share, so SameKey decides.
// createProgram hands the same data to the patcher.
bool SameSamplers(const SamplerInfo* a, uint32_t na, const SamplerInfo* b, uint32_t nb) {
    if (na != nb) return false;
    for (uint32_t i = 0; i < na && i < MAX_SAMPLERS; ++i)
        if (!(a[i] == b[i])) return false;
    return true;
}

ShaderHash HashSamplers(const SamplerInfo* s, uint32_t n) {
    ShaderHash h = 0;
    // XOR makes collisions easy: two samplers of one format F on units 0 and 1 give F ^ (F ^ 1) =
    // 1 for every F. The order of the samplers does not change the hash either, though
    // SameSamplers does compare it.
    for (uint32_t i = 0; i < n && i < MAX_SAMPLERS; ++i)
        h ^= s[i].m_format ^ uint32_t(s[i].m_tex_unit);
    return h;
}

// Records the texture format of every referenced sampler with the patcher.
void SetSamplerFormats(KivGxmShaderPatcher* patcher, const SamplerInfo* s, uint32_t n) {
    for (uint32_t i = 0; i < n && i < MAX_SAMPLERS; ++i) {
        // An unreferenced sampler has unit -1, which the cast below would turn into a huge index.
        if (s[i].m_tex_unit < 0) continue;
        kivGxmShaderPatcherSetFragmentTextureFormat(patcher, uint32_t(s[i].m_tex_unit),
                                                    s[i].m_format);
    }
}

// Reads the blend settings as one 32-bit word, so that all of its fields are compared at once;
// memcpy does this without breaking the aliasing rules.
uint32_t BlendWord(const KivGxmBlendInfo& b) {
    uint32_t w;
    std::memcpy(&w, &b, sizeof w);
    return w;
}

}  // namespace

void VertCreateDependency::setVertexFormat(quv::common::SharedPtr<VertexArraySpec> s0,
                                           quv::common::SharedPtr<VertexArraySpec> s1,
                                           quv::common::SharedPtr<VertexArraySpec> s2,
                                           quv::common::SharedPtr<VertexArraySpec> s3) {
    // The counts restart, so a second call replaces the layout. Old entries past the new counts
    // stay in the arrays but are not read.
    m_num_attribs = 0;
    m_num_streams = 0;
    const VertexArraySpec* specs[4] = {s0.get(), s1.get(), s2.get(), s3.get()};
    for (const VertexArraySpec* spec : specs) {
        if (!spec) continue;
        for (uint32_t a = 0; a < spec->m_num_attribs && a < VertexArraySpec::kMaxAttribs; ++a) {
            const VertexArraySpec::AttribInfo& info = spec->m_attribs[a];
            // Semantics past the register table are not read by any program.
            uint32_t reg = ShaderProgram::kUnused;
            if (m_registered_shader && info.m_semantic < ShaderProgram::kNumSemantics)
                reg = m_registered_shader->_reg_index[info.m_semantic];
            // A full table drops further attributes silently, as it does those the program does
            // not read.
            if (reg == ShaderProgram::kUnused || m_num_attribs >= kMaxAttribs) continue;
            m_raw_attribs[m_num_attribs++] = {uint16_t(m_num_streams), info.m_pointer,
                                              uint8_t(info.m_type), uint8_t(info.m_size),
                                              uint16_t(reg)};
        }
        // The stream is added even if none of its attributes was kept, so numbers follow the
        // layouts present: with s0 and s2 given and s1 null, s0 is stream 0 and s2 is stream 1.
        // Vertex buffers have to be bound by these numbers.
        m_raw_streams[m_num_streams++] = {uint16_t(spec->m_stride), uint16_t(spec->m_index_source)};
    }
}

// The layout is left out of the hash; SameKey compares it.
ShaderHash VertCreateDependency::calcHash() const {
    return HashSamplers(m_samplers, m_num_samplers);
}

// Without a registered shader `out` is left unchanged. The sampler formats go to the patcher first
// because the create call takes no argument for them.
void VertCreateDependency::createProgram(KivGxmVertexProgram*& out) const {
    if (!m_registered_shader) return;
    KivGxmShaderPatcher* patcher =
        m_registered_shader->m_patcher ? m_registered_shader->m_patcher->_raw_patcher : nullptr;
    SetSamplerFormats(patcher, m_samplers, m_num_samplers);
    kivGxmShaderPatcherCreateVertexProgram(patcher, m_registered_shader->m_raw_shader,
                                           m_raw_attribs, m_num_attribs, m_raw_streams,
                                           m_num_streams, &out);
}

// Only the used entries are compared. The registered shader is not, because each shader object
// searches only its own programs.
bool VertCreateDependency::SameKey(const VertCreateDependency& o) const {
    return SameSamplers(m_samplers, m_num_samplers, o.m_samplers, o.m_num_samplers) &&
           m_num_attribs == o.m_num_attribs && m_num_streams == o.m_num_streams &&
           std::memcmp(m_raw_attribs, o.m_raw_attribs, sizeof(m_raw_attribs[0]) * m_num_attribs) ==
               0 &&
           std::memcmp(m_raw_streams, o.m_raw_streams, sizeof(m_raw_streams[0]) * m_num_streams) ==
               0;
}

// The defaults write the source colour unchanged: no blend function, source factor one,
// destination factor zero.
FragCreateDependency::FragCreateDependency() {
    m_blend_info.colorMask = KIV_GXM_COLOR_MASK_ALL;
    m_blend_info.colorFunc = KIV_GXM_BLEND_FUNC_NONE;
    m_blend_info.alphaFunc = KIV_GXM_BLEND_FUNC_NONE;
    m_blend_info.colorSrc = KIV_GXM_BLEND_FACTOR_ONE;
    m_blend_info.colorDst = KIV_GXM_BLEND_FACTOR_ZERO;
    m_blend_info.alphaSrc = KIV_GXM_BLEND_FACTOR_ONE;
    m_blend_info.alphaDst = KIV_GXM_BLEND_FACTOR_ZERO;
}

ShaderHash FragCreateDependency::calcHash() const {
    const KivGxmBlendInfo& b = m_blend_info;
    // Each field starts at its own bit: a colorSrc of 1 adds 0x1000, an alphaSrc of 1 adds
    // 0x100000. colorFunc is not hashed, so keys that differ only there share a hash and are told
    // apart by SameKey.
    ShaderHash h = uint32_t(b.colorMask) | uint32_t(b.alphaFunc) << 8 | uint32_t(b.colorSrc) << 12 |
                   uint32_t(b.colorDst) << 16 | uint32_t(b.alphaSrc) << 20 |
                   uint32_t(b.alphaDst) << 24;
    h ^= m_multisample_mode;
    return h ^ HashSamplers(m_samplers, m_num_samplers);
}

void FragCreateDependency::createProgram(KivGxmFragmentProgram*& out) const {
    if (!m_registered_shader) return;
    KivGxmShaderPatcher* patcher =
        m_registered_shader->m_patcher ? m_registered_shader->m_patcher->_raw_patcher : nullptr;
    SetSamplerFormats(patcher, m_samplers, m_num_samplers);
    // The fragment program is created against this vertex program's underlying program; null is
    // passed when no vertex program is known.
    const KivGxmProgram* vertex = m_vert_prog && m_vert_prog->m_raw_prog
                                      ? kivGxmVertexProgramGetProgram(m_vert_prog->m_raw_prog)
                                      : nullptr;
    kivGxmShaderPatcherCreateFragmentProgram(patcher, m_registered_shader->m_raw_shader,
                                             KIV_GXM_OUTPUT_REGISTER_FORMAT_UCHAR4,
                                             m_multisample_mode, &m_blend_info, vertex, &out);
}

bool FragCreateDependency::SameKey(const FragCreateDependency& o) const {
    // Blend factors count even when both functions are none, so such keys still get separate
    // programs.
    return SameSamplers(m_samplers, m_num_samplers, o.m_samplers, o.m_num_samplers) &&
           m_multisample_mode == o.m_multisample_mode &&
           BlendWord(m_blend_info) == BlendWord(o.m_blend_info);
}

}  // namespace quv::graph::arl
