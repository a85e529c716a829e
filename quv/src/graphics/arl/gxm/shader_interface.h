// The parameter interface of one embedded GPU program: the base of the generated wrappers and
// their uniform and sampler parameters.
#pragma once

#include <kiv/gxm.h>

#include "graphics/arl/gxm/shader_keys.h"
#include "graphics/arl/gxm/texture_object.h"
#include "graphics/surface/surface.h"
#include "math/hux/matrix.h"

namespace quv::graph::arl {

struct EmptyBaseClass {};

// A texture bound to a sampler parameter: a GPU-layer texture or a surface's active page.
struct TextureRef {
    TextureRef() = default;
    TextureRef(quv::common::SharedPtr<Texture2D> tex) : _tex(std::move(tex)) {}
    TextureRef(SurfacePtr surf) : _surf(std::move(surf)) {}
    // Replaces the value by a surface (the texture is released).
    TextureRef& operator=(const SurfacePtr& surf) {
        _surf = surf;
        _tex.reset();
        return *this;
    }
    quv::common::SharedPtr<Texture2D> _tex;
    SurfacePtr _surf;
};

struct ShaderParameterSetupData {
    // Implemented by the shader objects: reserves a fresh uniform buffer and writes every
    // parameter when a draw has used the current one; false when nothing had to be done.
    class SetupBase {
    public:
        virtual ~SetupBase() = default;
        virtual bool on_uniform_param_changed() = 0;
    };

    KivGxmContext* m_raw_context = nullptr;
    ShaderProgram* m_registered_shader_ptr = nullptr;
    void* m_uniform_buf = nullptr;
    SetupBase* m_setup_obj = nullptr;
};

class ShaderParameterBase {
public:
    static constexpr int32_t NOT_A_SAMPLER = -2;
    static constexpr int32_t UNREFERENCED_SAMPLER = -1;

    explicit ShaderParameterBase(ShaderParameterSetupData& setup) : m_setup_data(setup) {}
    ShaderParameterBase(const ShaderParameterBase&) = delete;
    ShaderParameterBase& operator=(const ShaderParameterBase&) = delete;

    // Finds the program's parameter of that name (null when the program has none).
    void init(const char* name, int tex_unit, int array_size);
    // As init for a sampler, then its texture unit, or -1 when the program has no such sampler.
    void init_sampler(const char* name);

    const KivGxmProgramParameter* m_raw_param = nullptr;
    uint32_t m_unused_warn_count = 0;
    ShaderParameterSetupData& m_setup_data;
    int32_t m_tex_unit = NOT_A_SAMPLER;
    int32_t m_array_size = 0;
};

template <class T>
class ShaderParameter : public ShaderParameterBase {
public:
    using ShaderParameterBase::ShaderParameterBase;

    // Stores the value; while an object is bound, writes it (or all values into a fresh
    // buffer after a draw). A parameter the program lacks ignores the value.
    void set(const T& value) {
        if (!m_raw_param) return;
        _value = value;
        ShaderParameterSetupData::SetupBase* bound = m_setup_data.m_setup_obj;
        if (bound && !bound->on_uniform_param_changed()) setup();
    }
    // Writes the value into the reserved buffer or binds the texture; a parameter the program
    // lacks only counts the write.
    void setup();
    void GetSamplerInfo(SamplerInfo& info) const;

    T _value{};
};

template <>
void ShaderParameter<quv::math::matrix>::setup();
template <>
void ShaderParameter<quv::math::v4>::setup();
template <>
void ShaderParameter<TextureRef>::setup();
template <>
void ShaderParameter<TextureRef>::GetSamplerInfo(SamplerInfo& info) const;

class ShaderInterfaceBase {
public:
    ShaderInterfaceBase() = default;
    virtual ~ShaderInterfaceBase() = default;
    ShaderInterfaceBase(const ShaderInterfaceBase&) = delete;
    ShaderInterfaceBase& operator=(const ShaderInterfaceBase&) = delete;

    virtual void init() = 0;
    virtual void setup() = 0;
    virtual const char* get_path() const = 0;
    virtual const unsigned char* get_embedded_data_start() const = 0;
    virtual unsigned get_embedded_data_size() const = 0;
    virtual size_t get_samplers(ShaderParameter<TextureRef>** out, size_t capacity) = 0;

    ShaderParameterSetupData m_setup_data;
};

}  // namespace quv::graph::arl
