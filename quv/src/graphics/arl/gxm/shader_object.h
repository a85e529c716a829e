// Shader objects: one embedded program registered with the patcher, its patched programs kept
// by key, binding, and the stage's default uniform buffer; typed objects and pairs over the
// generated wrappers.
#pragma once

#include <vector>

#include "graphics/arl/gxm/shader_interface.h"

namespace quv::graph::arl {

// The GPU layer's shader state (a base of the instance).
namespace glwrap_internal {
struct ShaderBase {
    // Flags by stage: set, the stage reserves a fresh default uniform buffer before its next
    // parameter write.
    static constexpr unsigned kFragmentFlag = 1u << FRAGMENT_SHADER;
    static constexpr unsigned kVertexFlag = 1u << VERTEX_SHADER;
    static constexpr unsigned kBothStages = kFragmentFlag | kVertexFlag;

    VertProgram* m_vert_prog = nullptr;
    FragProgram* m_frag_prog = nullptr;
    unsigned m_uniform_buffer_lock = 0;
    quv::common::SharedPtr<ShaderPatcher> _patcher;
};
}  // namespace glwrap_internal
using glwrap_internal::ShaderBase;

template <class P, class Key>
class ShaderObjectBase : public ShaderParameterSetupData::SetupBase {
public:
    struct MapEntry {
        ShaderHash hash;
        Key key;
        quv::common::SharedPtr<P> program;
    };

    explicit ShaderObjectBase(ShaderInterfaceBase& base) : m_base(&base) {}
    ~ShaderObjectBase() override;

    static std::string make_shaderbin_path(const std::string& name) {
        return "resource/cg/" + name + ".bin";
    }
    bool on_uniform_param_changed() override;
    void begin();
    void end();
    // Number of patched programs made so far.
    size_t ProgramCount() const { return m_prog_map.size(); }
    Key& depend() { return m_depend; }
    const quv::common::SharedPtr<P>& current() const { return m_cur_prog; }

protected:
    void init_program(ArlInstance& gl, quv::common::SharedPtr<ShaderPatcher> patcher);

    ArlInstance* m_context = nullptr;
    ShaderInterfaceBase* m_base;
    std::vector<MapEntry> m_prog_map;
    quv::common::SharedPtr<P> m_cur_prog;
    ShaderParameter<TextureRef>* m_tmp_samplers_buf[MAX_SAMPLERS] = {};
    Key m_depend;
};

class VertShaderObject : public ShaderObjectBase<VertProgram, VertCreateDependency> {
public:
    using ShaderObjectBase::ShaderObjectBase;
    void init(ArlInstance& gl, quv::common::SharedPtr<ShaderPatcher> patcher,
              quv::common::SharedPtr<VertexArraySpec> s0,
              quv::common::SharedPtr<VertexArraySpec> s1 = {},
              quv::common::SharedPtr<VertexArraySpec> s2 = {},
              quv::common::SharedPtr<VertexArraySpec> s3 = {});
};

class FragShaderObject : public ShaderObjectBase<FragProgram, FragCreateDependency> {
public:
    using ShaderObjectBase::ShaderObjectBase;
    void init(ArlInstance& gl, quv::common::SharedPtr<ShaderPatcher> patcher);
};

extern template class ShaderObjectBase<VertProgram, VertCreateDependency>;
extern template class ShaderObjectBase<FragProgram, FragCreateDependency>;

// A wrapper W and the shader object of its stage serving it.
template <class W, class Object>
class TypedShaderObject {
public:
    TypedShaderObject() : m_shader(m_interface) {}
    W& params() { return m_interface; }
    Object& shader() { return m_shader; }
    void begin() { m_shader.begin(); }
    void end() { m_shader.end(); }

private:
    W m_interface;
    Object m_shader;
};

template <class W>
struct VertexWrapper {
    static_assert(W::is_a_vertex_shader_class(), "a vertex object takes a vertex wrapper");
    using type = TypedShaderObject<W, VertShaderObject>;
};
template <class W>
struct FragmentWrapper {
    static_assert(W::is_a_fragment_shader_class(), "a fragment object takes a fragment wrapper");
    using type = TypedShaderObject<W, FragShaderObject>;
};
template <class W>
using TypedVertShaderObject = typename VertexWrapper<W>::type;
template <class W>
using TypedFragShaderObject = typename FragmentWrapper<W>::type;

// Patcher of the instance, for the pairs below (defined with the instance).
quv::common::SharedPtr<ShaderPatcher> GetPatcher(ArlInstance& gl);

template <class V, class F>
class TypedShaderPair {
public:
    TypedVertShaderObject<V>& vert() { return m_vert; }
    TypedFragShaderObject<F>& frag() { return m_frag; }
    // One vertex stream of `spec`.
    void PairInit(ArlInstance& gl, quv::common::SharedPtr<VertexArraySpec> spec) {
        m_vert.shader().init(gl, GetPatcher(gl), std::move(spec));
        m_frag.shader().init(gl, GetPatcher(gl));
    }
    void begin() {
        m_vert.begin();
        m_frag.begin();
    }
    void end() {
        m_frag.end();
        m_vert.end();
    }

private:
    // Declared vertex first: destroyed fragment first.
    TypedVertShaderObject<V> m_vert;
    TypedFragShaderObject<F> m_frag;
};

}  // namespace quv::graph::arl
