// GL programs made from registered programs: the stored GLSL body wrapped with its declarations
// (uniform buffer, inputs, samplers), and one linked program per vertex and fragment pair.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gxm/gl_device.h"
#include "gxm/program_registry.h"

namespace kivhost::gxm {

// GL texture units of vertex-stage samplers start here; fragment units map one to one.
constexpr uint32_t kVertexTextureUnitBase = 16;

struct LinkedProgram {
    GLuint program = 0;
    GLint vertex_uniforms = -1, fragment_uniforms = -1, point_size = -1;
    GLsizei vertex_vec4s = 0, fragment_vec4s = 0;
    // Bit n: the fragment program samples texture unit n.
    uint32_t fragment_texture_units = 0;
    // What the program's uniforms hold (a linked program's start at zero), so that a draw sets
    // only values that changed.
    std::vector<float> vertex_values, fragment_values;
    GLfloat point_size_value = 0;
};

// The complete GLSL ES source the patcher compiles for a program.
std::string PatchedSource(const KivGxmProgram& program);

class GlPrograms {
public:
    GlPrograms() = default;
    GlPrograms(const GlPrograms&) = delete;
    GlPrograms& operator=(const GlPrograms&) = delete;
    ~GlPrograms();

    // The linked pair, or null when a stage fails to compile or link (the log is printed once).
    LinkedProgram* Get(const KivGxmProgram& vertex, const KivGxmProgram& fragment);

private:
    GLuint Shader(const KivGxmProgram& program);

    std::map<KivGxmShaderPatcherId, GLuint> shaders_;
    std::map<std::pair<KivGxmShaderPatcherId, KivGxmShaderPatcherId>, LinkedProgram> linked_;
    // The pair asked for last, which consecutive draws nearly always ask for again.
    std::pair<KivGxmShaderPatcherId, KivGxmShaderPatcherId> last_key_{0, 0};
    LinkedProgram* last_ = nullptr;
};

}  // namespace kivhost::gxm
