// Shader objects: registration, program lookup by key, binding and uniform buffers.
#include "graphics/arl/gxm/shader_object.h"

#include "graphics/arl/gxm/arl_instance.h"

namespace quv::graph::arl {
namespace {

// What differs between the two stages.
template <class P>
struct Stage;

// Selects, binds and feeds the GPU programs of both shader stages through one template, with Stage
// holding what differs. After init, begin builds a key from the current samplers and instance
// state, finds or creates the matching program, binds it and writes all parameters into a fresh
// uniform buffer; end unbinds it. The instance holds the bound program of each stage and a flag
// per stage saying that the next write needs a new buffer. The vertex object should begin before
// the fragment object, whose new programs are created against the bound vertex program.
template <>
struct Stage<VertProgram> {
    static constexpr unsigned kFlag = ShaderBase::kVertexFlag;
    static VertProgram*& Bound(ArlInstance& gl) { return gl.m_vert_prog; }
    static void Set(KivGxmContext* ctx, const VertProgram* p) {
        kivGxmSetVertexProgram(ctx, p ? p->m_raw_prog : nullptr);
    }
    static void Reserve(KivGxmContext* ctx, void** buffer) {
        kivGxmReserveVertexDefaultUniformBuffer(ctx, buffer);
    }
    // The vertex key takes nothing from the instance: its layout is set in init and its samplers
    // in begin.
    static void PrepareKey(ArlInstance&, VertCreateDependency&) {}
    static void BeforeCreate(ArlInstance&, VertCreateDependency&) {}
};

template <>
struct Stage<FragProgram> {
    static constexpr unsigned kFlag = ShaderBase::kFragmentFlag;
    static FragProgram*& Bound(ArlInstance& gl) { return gl.m_frag_prog; }
    static void Set(KivGxmContext* ctx, const FragProgram* p) {
        kivGxmSetFragmentProgram(ctx, p ? p->m_raw_prog : nullptr);
    }
    static void Reserve(KivGxmContext* ctx, void** buffer) {
        kivGxmReserveFragmentDefaultUniformBuffer(ctx, buffer);
    }
    // The blend state of the cache; with blending off the functions are none.
    static void PrepareKey(ArlInstance& gl, FragCreateDependency& key) {
        // Taken afresh at each begin, so a blend change made after begin has no effect on the
        // program until the next one.
        key.m_blend_info = gl.m_cached.m_blend_info.m_raw;
        if (!gl.m_cached.m_blend_enabled) {
            key.m_blend_info.colorFunc = KIV_GXM_BLEND_FUNC_NONE;
            key.m_blend_info.alphaFunc = KIV_GXM_BLEND_FUNC_NONE;
        }
    }
    // A new fragment program is made for the vertex program bound now.
    static void BeforeCreate(ArlInstance& gl, FragCreateDependency& key) {
        key.m_vert_prog = gl.m_vert_prog;
    }
};

}  // namespace

template <class P, class Key>
ShaderObjectBase<P, Key>::~ShaderObjectBase() {
    // The instance holds a raw pointer, which would dangle once the program is released. It is
    // cleared only if it is this object's program, as another object may have begun since.
    if (m_context && Stage<P>::Bound(*m_context) == m_cur_prog.get())
        Stage<P>::Bound(*m_context) = nullptr;
    // Otherwise a later set() on a parameter would call into the destroyed object.
    if (m_base->m_setup_data.m_setup_obj == this) m_base->m_setup_data.m_setup_obj = nullptr;
}

template <class P, class Key>
void ShaderObjectBase<P, Key>::init_program(ArlInstance& gl,
                                            quv::common::SharedPtr<ShaderPatcher> patcher) {
    const ShaderType type = std::is_same<P, VertProgram>::value ? VERTEX_SHADER : FRAGMENT_SHADER;
    m_depend.m_registered_shader = quv::common::SharedPtr<ShaderProgram>(new ShaderProgram(type));
    ShaderProgram* program = m_depend.m_registered_shader.get();
    if (program && program->m_raw_shader == 0) {
        const char* path = m_base->get_path();
        program->SetEmbedded(m_base->get_embedded_data_start(), m_base->get_embedded_data_size());
        program->register_program(make_shaderbin_path(path ? path : ""), std::move(patcher));
    }
    m_context = &gl;
    // Must come before m_base->init(), because parameters are looked up in the program stored
    // here. With no setup object yet, set() only stores values until begin.
    m_base->m_setup_data = {gl.GetRawContext(), program, nullptr, nullptr};
    m_base->init();
}

template <class P, class Key>
void ShaderObjectBase<P, Key>::begin() {
    if (!m_context) return;
    ArlInstance& gl = *m_context;
    const size_t n = m_base->get_samplers(m_tmp_samplers_buf, MAX_SAMPLERS);
    m_depend.m_num_samplers = uint32_t(n);
    // The formats of the textures held now become part of the key. Setting a texture of another
    // format after begin rebinds the texture but does not choose another program.
    for (size_t i = 0; i < n; ++i) m_tmp_samplers_buf[i]->GetSamplerInfo(m_depend.m_samplers[i]);
    Stage<P>::PrepareKey(gl, m_depend);
    const ShaderHash hash = m_depend.calcHash();
    // Cleared so that a null pointer after the loop means no match.
    m_cur_prog.reset();
    for (const MapEntry& e : m_prog_map) {
        // The hash only narrows the search: XOR hashes of different keys can be equal.
        if (e.hash == hash && e.key.SameKey(m_depend)) {
            m_cur_prog = e.program;
            break;
        }
    }
    if (!m_cur_prog) {
        quv::common::SharedPtr<P> program(new P);
        if (!program) return;
        program->m_registered_shader = m_depend.m_registered_shader;
        // Has to run before createProgram, which reads the vertex program from the key.
        Stage<P>::BeforeCreate(gl, m_depend);
        m_depend.createProgram(program->m_raw_prog);
        // Room grows by ten entries at a time: the first program reserves 10, the eleventh 20.
        if (m_prog_map.size() == m_prog_map.capacity()) m_prog_map.reserve(m_prog_map.size() + 10);
        // The entry keeps its own copy of the key, since m_depend is overwritten by the next
        // begin.
        m_prog_map.push_back({hash, m_depend, program});
        m_cur_prog = program;
    }
    Stage<P>::Bound(gl) = m_cur_prog.get();
    m_cur_prog->m_active = true;
    Stage<P>::Set(gl.GetRawContext(), m_cur_prog.get());
    // Raising the flag forces the call below to reserve a buffer; with the flag clear it would
    // return at once and leave the buffer null.
    gl.m_uniform_buffer_lock |= Stage<P>::kFlag;
    m_base->m_setup_data.m_uniform_buf = nullptr;
    m_base->m_setup_data.m_setup_obj = this;
    on_uniform_param_changed();
}

template <class P, class Key>
void ShaderObjectBase<P, Key>::end() {
    if (!m_context) return;
    ArlInstance& gl = *m_context;
    Stage<P>::Bound(gl) = nullptr;
    // Done while m_cur_prog still points to the program. The map keeps its own reference, so the
    // next begin with the same key reuses it.
    if (m_cur_prog) m_cur_prog->m_active = false;
    Stage<P>::Set(gl.GetRawContext(), nullptr);
    m_cur_prog.reset();
    m_base->m_setup_data.m_uniform_buf = nullptr;
    // From here on set() only stores values, and the next begin writes them.
    m_base->m_setup_data.m_setup_obj = nullptr;
}

template <class P, class Key>
bool ShaderObjectBase<P, Key>::on_uniform_param_changed() {
    if (!m_context) return false;
    ArlInstance& gl = *m_context;
    // False tells set() that the current buffer is still usable and that it must write its own
    // value there.
    if (!(gl.m_uniform_buffer_lock & Stage<P>::kFlag)) return false;
    // If the reserve call supplies no buffer, the pointer stays null and uniform parameters count
    // the write instead of using the old buffer.
    m_base->m_setup_data.m_uniform_buf = nullptr;
    Stage<P>::Reserve(gl.GetRawContext(), &m_base->m_setup_data.m_uniform_buf);
    // Writes all parameters, because a fresh buffer does not carry over the values of the previous
    // one. The value just passed to set() is already stored and goes along.
    m_base->setup();
    gl.m_uniform_buffer_lock &= ~Stage<P>::kFlag;
    return true;
}

// The template bodies exist only in this source file, so both stages are instantiated here for
// other files to link against.
template class ShaderObjectBase<VertProgram, VertCreateDependency>;
template class ShaderObjectBase<FragProgram, FragCreateDependency>;

void VertShaderObject::init(ArlInstance& gl, quv::common::SharedPtr<ShaderPatcher> patcher,
                            quv::common::SharedPtr<VertexArraySpec> s0,
                            quv::common::SharedPtr<VertexArraySpec> s1,
                            quv::common::SharedPtr<VertexArraySpec> s2,
                            quv::common::SharedPtr<VertexArraySpec> s3) {
    init_program(gl, std::move(patcher));
    // Follows init_program because attribute registers come from the registered shader; without it
    // every attribute would be dropped.
    m_depend.setVertexFormat(std::move(s0), std::move(s1), std::move(s2), std::move(s3));
}

void FragShaderObject::init(ArlInstance& gl, quv::common::SharedPtr<ShaderPatcher> patcher) {
    init_program(gl, std::move(patcher));
}

}  // namespace quv::graph::arl
