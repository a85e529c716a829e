// Compiles one GLES shader stage for the raw-GLES reference side of the GPU benchmarks.
#pragma once

#include <GLES3/gl32.h>

#include <string>

namespace kiv_bench {

inline GLuint CompileGles(GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

}  // namespace kiv_bench
