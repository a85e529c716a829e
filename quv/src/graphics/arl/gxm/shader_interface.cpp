// Shader parameters: lookup by name, uniform writes and sampler binding.
#include "graphics/arl/gxm/shader_interface.h"

namespace quv::graph::arl {

// Connects named shader parameters to a GPU program and sends their values to it. init looks a
// name up in the registered program, so that program must be in the shared setup data first; setup
// then writes a uniform into the reserved buffer or binds a texture to its unit. GetSamplerInfo
// reports format and unit for the program key.
void ShaderParameterBase::init(const char* name, int tex_unit, int array_size) {
    m_tex_unit = tex_unit;
    m_array_size = array_size;
    m_raw_param = nullptr;
    ShaderProgram* program = m_setup_data.m_registered_shader_ptr;
    if (program && program->GetProgram() && name)
        m_raw_param = kivGxmProgramFindParameterByName(program->GetProgram(), name);
}

void ShaderParameterBase::init_sampler(const char* name) {
    // The unit 0 passed here is provisional; the next statement replaces it.
    init(name, 0, 0);
    m_tex_unit = m_raw_param ? int32_t(kivGxmProgramParameterGetResourceIndex(m_raw_param))
                             : UNREFERENCED_SAMPLER;
}

template <>
void ShaderParameter<quv::math::matrix>::setup() {
    if (!m_raw_param || !m_setup_data.m_uniform_buf) {
        ++m_unused_warn_count;
        return;
    }
    // The program receives the transpose of the stored matrix, as 16 floats from component 0;
    // `_value` itself keeps its order.
    const quv::math::matrix t = _value.transpose();
    kivGxmSetUniformDataF(m_setup_data.m_uniform_buf, m_raw_param, 0, 16, t.float_ptr());
}

template <>
void ShaderParameter<quv::math::v4>::setup() {
    if (!m_raw_param || !m_setup_data.m_uniform_buf) {
        ++m_unused_warn_count;
        return;
    }
    const quv::math::v4 v = _value;
    kivGxmSetUniformDataF(m_setup_data.m_uniform_buf, m_raw_param, 0, 4, v.float_ptr());
}

template <>
void ShaderParameter<TextureRef>::setup() {
    if (!m_raw_param) {
        ++m_unused_warn_count;
        return;
    }
    // Negative units mark parameters without a texture unit and must not reach the unsigned cast.
    if (m_tex_unit < 0) return;
    // A texture wins over a surface; with neither, nothing is bound.
    if (_value._tex) {
        _value._tex->_internal_bind(m_setup_data.m_raw_context, unsigned(m_tex_unit));
    } else if (_value._surf) {
        _value._surf->_internal_bind(m_setup_data.m_raw_context, unsigned(m_tex_unit));
    }
}

template <>
void ShaderParameter<TextureRef>::GetSamplerInfo(SamplerInfo& info) const {
    // The format in `info` is left as it was.
    if (m_tex_unit == UNREFERENCED_SAMPLER) {
        info.m_tex_unit = UNREFERENCED_SAMPLER;
        return;
    }
    info.m_format = _value._tex    ? _value._tex->GetRawTextureFormat()
                    : _value._surf ? _value._surf->GetRawTextureFormat()
                                   : KIV_GXM_TEXTURE_FORMAT_U8_1RRR;
    info.m_tex_unit = m_tex_unit;
}

}  // namespace quv::graph::arl
