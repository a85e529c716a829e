/*
 * Wraps a registered program's stored GLSL body in generated declarations, compiles it and links
 * vertex and fragment programs into pairs. Get is the way in: it looks up the pair, has Shader
 * compile what is not yet compiled, and fills in the uniform locations and starting values.
 * Shaders are cached by program id and pairs by both ids, with failures kept as 0. The GL calls
 * need the device context current on the calling thread.
 */
#include "gxm/gl_programs.h"

#include <cstdio>
#include <vector>

namespace kivhost::gxm {
namespace {

// Rounds up to whole vec4s, so 5 words give 2. Zero words still give 1, because GLSL has no arrays
// of length zero.
GLsizei Vec4Count(uint16_t words) {
    return GLsizei(words == 0 ? 1 : (words + 3) / 4);
}

// resource_index counts floats, four to an array element: in a vertex program a float at index 6
// becomes kiv_vu[1][2], and a matrix at index 8 takes elements 2 to 5 as its columns.
std::string Accessor(const char* array, const ProgramParameter& p) {
    const unsigned first = p.resource_index / 4;
    if (p.type == ParameterType::kMat4) {
        std::string s = "mat4(";
        for (unsigned k = 0; k < 4; ++k) {
            s += std::string(array) + "[" + std::to_string(first + k) + "]";
            s += k < 3 ? "," : ")";
        }
        return s;
    }
    const std::string vector = std::string(array) + "[" + std::to_string(first) + "]";
    if (p.type == ParameterType::kFloat)
        return vector + "[" + std::to_string(p.resource_index % 4) + "]";
    return vector;
}

}  // namespace

std::string PatchedSource(const KivGxmProgram& program) {
    const ProgramContent& c = program.content;
    const bool vertex = !c.fragment;
    const char* array = vertex ? "kiv_vu" : "kiv_fu";
    std::string s = "#version 320 es\nprecision highp float;\nprecision highp int;\n";
    s += "uniform vec4 " + std::string(array) + "[" + std::to_string(Vec4Count(c.uniform_words)) +
         "];\n";
    if (vertex) s += "uniform float kiv_point_size;\n";
    for (const ProgramParameter& p : c.parameters) {
        if (p.category == KIV_GXM_PARAMETER_CATEGORY_ATTRIBUTE && vertex) {
            s += "layout(location = " + std::to_string(p.resource_index / 4) + ") in vec4 " +
                 p.name + ";\n";
        } else if (p.category == KIV_GXM_PARAMETER_CATEGORY_UNIFORM) {
            // The body keeps using the parameter's name and the macro redirects it into the array,
            // so these lines must come before the body.
            s += "#define " + p.name + " " + Accessor(array, p) + "\n";
        } else if (p.category == KIV_GXM_PARAMETER_CATEGORY_SAMPLER) {
            const unsigned unit = p.resource_index + (vertex ? kVertexTextureUnitBase : 0);
            s += "layout(binding = " + std::to_string(unit) + ") uniform highp sampler2D " +
                 p.name + ";\n";
        }
    }
    if (!vertex) return s + "#line 1\n" + c.glsl + "\n";
    // GL row 0 is memory row 0: the wrapper flips y once so that clip-space +y is the top.
    s += "#define main kiv_program_main\n#line 1\n" + c.glsl + "\n#undef main\n";
    // The body's main has been renamed, and #undef frees the name for this one. It calls the body
    // first because it then negates the y the body wrote.
    s += "void main() {\n    kiv_program_main();\n    gl_Position.y = -gl_Position.y;\n"
         "    gl_PointSize = kiv_point_size;\n}\n";
    return s;
}

GlPrograms::~GlPrograms() {
    // Closing the device destroys the context and its objects, leaving nothing to delete. Entries
    // for failures hold 0, which the delete calls ignore.
    if (!DeviceOpen()) return;
    for (auto& [ids, linked] : linked_) glDeleteProgram(linked.program);
    for (auto& [id, shader] : shaders_) glDeleteShader(shader);
}

GLuint GlPrograms::Shader(const KivGxmProgram& program) {
    auto it = shaders_.find(program.id);
    if (it != shaders_.end()) return it->second;
    const std::string source = PatchedSource(program);
    const GLuint shader =
        glCreateShader(program.content.fragment ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::vector<char> log(4096);
        glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
        std::fprintf(stderr, "kivGxm: program %u does not compile:\n%s\n", program.id, log.data());
        glDeleteShader(shader);
        // Remembering 0 keeps later pairs that use this program from compiling it and printing the
        // log again.
        shaders_[program.id] = 0;
        return 0;
    }
    shaders_[program.id] = shader;
    return shader;
}

LinkedProgram* GlPrograms::Get(const KivGxmProgram& vertex, const KivGxmProgram& fragment) {
    const auto key = std::make_pair(vertex.id, fragment.id);
    if (last_ && key == last_key_) return last_;
    auto it = linked_.find(key);
    if (it != linked_.end()) {
        if (!it->second.program) return nullptr;
        last_key_ = key;
        // Inserting into a std::map does not move its other nodes, so last_ and pointers returned
        // earlier stay valid.
        return last_ = &it->second;
    }
    // The entry is made before anything can fail, so a failed pair stays behind with program 0 and
    // the next request returns null above without another try.
    LinkedProgram& linked = linked_[key];
    const GLuint vs = Shader(vertex), fs = Shader(fragment);
    if (!vs || !fs) return nullptr;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::vector<char> log(4096);
        glGetProgramInfoLog(program, GLsizei(log.size()), nullptr, log.data());
        std::fprintf(stderr, "kivGxm: programs %u and %u do not link:\n%s\n", vertex.id,
                     fragment.id, log.data());
        glDeleteProgram(program);
        return nullptr;
    }
    linked.program = program;
    linked.vertex_uniforms = glGetUniformLocation(program, "kiv_vu");
    linked.fragment_uniforms = glGetUniformLocation(program, "kiv_fu");
    linked.point_size = glGetUniformLocation(program, "kiv_point_size");
    linked.vertex_vec4s = Vec4Count(vertex.content.uniform_words);
    linked.fragment_vec4s = Vec4Count(fragment.content.uniform_words);
    linked.vertex_values.assign(size_t(linked.vertex_vec4s) * 4, 0.0f);
    linked.fragment_values.assign(size_t(linked.fragment_vec4s) * 4, 0.0f);
    for (const ProgramParameter& p : fragment.content.parameters) {
        // The mask has 32 bits, and a shift by 32 or more would be undefined.
        if (p.category == KIV_GXM_PARAMETER_CATEGORY_SAMPLER && p.resource_index < 32)
            linked.fragment_texture_units |= 1u << p.resource_index;
    }
    last_key_ = key;
    return last_ = &linked;
}

}  // namespace kivhost::gxm
