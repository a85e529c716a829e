// The raw-GLES reference side of the GPU benchmarks: one program, a colour target texture with
// its frame buffer, and a quad drawn from freshly uploaded vertices through four strip indices.
#pragma once

#include <GLES3/gl32.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kiv_bench {

class GlesScene {
public:
    // Shader sources without the version line; attribute 0 is the vertex position.
    GlesScene(int width, int height, const std::string& vertex, const std::string& fragment)
        : m_width(width), m_height(height), m_frame(size_t(width) * height) {
        const std::string header = "#version 320 es\nprecision highp float;\n";
        m_vs = Compile(GL_VERTEX_SHADER, header + vertex);
        m_fs = Compile(GL_FRAGMENT_SHADER, header + fragment);
        m_program = glCreateProgram();
        glAttachShader(m_program, m_vs);
        glAttachShader(m_program, m_fs);
        glLinkProgram(m_program);
        glGenTextures(1, &m_target);
        glBindTexture(GL_TEXTURE_2D, m_target);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_target, 0);
        glGenVertexArrays(1, &m_vao);
        glBindVertexArray(m_vao);
        glGenBuffers(1, &m_vbo);
        glGenBuffers(1, &m_ibo);
        const uint16_t indices[4] = {0, 1, 2, 3};
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
    }
    ~GlesScene() {
        for (GLsync fence : m_in_flight)
            if (fence) glDeleteSync(fence);
        glDeleteBuffers(1, &m_vbo);
        glDeleteBuffers(1, &m_ibo);
        glDeleteVertexArrays(1, &m_vao);
        glDeleteTextures(1, &m_target);
        glDeleteFramebuffers(1, &m_framebuffer);
        glDeleteProgram(m_program);
        glDeleteShader(m_vs);
        glDeleteShader(m_fs);
    }
    GlesScene(const GlesScene&) = delete;
    GlesScene& operator=(const GlesScene&) = delete;

    GLint Uniform(const char* name) const { return glGetUniformLocation(m_program, name); }
    void BeginFrame() const {
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glViewport(0, 0, m_width, m_height);
        glUseProgram(m_program);
    }
    // Uploads four vertices of `stride` bytes and draws them as a strip.
    void DrawQuad(const void* vertices, GLsizei stride, GLint position_components) const {
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        glBufferData(GL_ARRAY_BUFFER, 4 * stride, vertices, GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, position_components, GL_FLOAT, GL_FALSE, stride, nullptr);
        glDrawElements(GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_SHORT, nullptr);
    }
    // Hands the frame to the driver and reads nothing back, as the GPU library ends a scene in a
    // frame buffer that no window shows, once the frame two before it is drawn (the library lets
    // two scenes be in flight).
    void Submit() {
        GLsync& oldest = m_in_flight[m_next];
        if (oldest) {
            glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
            glDeleteSync(oldest);
        }
        oldest = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        m_next = (m_next + 1) % m_in_flight.size();
        glFlush();
    }
    // Reads the frame back into memory, as the GPU library does at the end of any other scene.
    const uint32_t* ReadBack() {
        glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, m_frame.data());
        return m_frame.data();
    }

private:
    static GLuint Compile(GLenum kind, const std::string& source) {
        const GLuint shader = glCreateShader(kind);
        const char* text = source.c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        return shader;
    }

    int m_width, m_height;
    GLuint m_vs = 0, m_fs = 0, m_program = 0, m_target = 0, m_framebuffer = 0;
    GLuint m_vao = 0, m_vbo = 0, m_ibo = 0;
    std::vector<uint32_t> m_frame;
    std::array<GLsync, 2> m_in_flight{};
    size_t m_next = 0;
};

}  // namespace kiv_bench
