// The state block behind a KivGxmContext: bound programs, streams, textures, uniform buffers,
// render state, the open scene and the GL objects that carry it out.
#pragma once

#include <kiv/gxm.h>

#include <array>
#include <memory>
#include <vector>

#include "gxm/gl_device.h"
#include "gxm/gl_programs.h"
#include "gxm/scenes_in_flight.h"
#include "gxm/surface_cache.h"
#include "gxm/texture_cache.h"
#include "gxm/upload_buffer.h"

namespace kivhost::gxm {

constexpr uint32_t kMaxStreams = 16;
constexpr uint32_t kMaxTextureUnits = 16;
constexpr uint32_t kNotificationWords = 512;
constexpr uint32_t kMaxAttributeLocations = 16;

// Default uniform buffers come from a ring; a draw copies the buffer out when it is issued, so
// a buffer may be reused once the ring comes round again.
class UniformRing {
public:
    UniformRing() : storage_(1u << 18) {}
    float* Reserve(size_t words);

private:
    std::vector<float> storage_;
    size_t next_ = 0;
};

struct FaceState {
    bool operator==(const FaceState&) const = default;
    uint32_t polygon_mode = KIV_GXM_POLYGON_MODE_TRIANGLE_FILL;
    uint32_t point_line_width = 1;
    uint32_t depth_write = KIV_GXM_DEPTH_WRITE_ENABLED;
    uint32_t depth_func = KIV_GXM_DEPTH_FUNC_ALWAYS;
    uint32_t stencil_func = KIV_GXM_STENCIL_FUNC_ALWAYS;
    uint32_t stencil_fail = KIV_GXM_STENCIL_OP_KEEP;
    uint32_t depth_fail = KIV_GXM_STENCIL_OP_KEEP;
    uint32_t depth_pass = KIV_GXM_STENCIL_OP_KEEP;
    uint8_t compare_mask = 0xFF;
    uint8_t write_mask = 0xFF;
};

struct Viewport {
    bool operator==(const Viewport&) const = default;
    bool set = false;
    float x = 0, width = 0, y = 0, height = 0, z_offset = 0, z_scale = 0;
};

// The GL state a draw needs; draws that want the same state as the last one skip setting it.
struct RenderState {
    bool operator==(const RenderState&) const = default;
    FaceState front, back;
    uint32_t cull_mode = 0;
    bool two_sided = false;
    Viewport viewport;
    uint32_t scissor[4] = {};
    bool scissor_needed = false;
    bool depth_stencil = false;
    uint8_t color_mask = 0;
    bool blend_enabled = false;
    uint8_t blend[3] = {};
};

// Where an attribute location reads its vertices.
struct VertexBinding {
    bool operator==(const VertexBinding&) const = default;
    GLuint buffer = 0;
    GLintptr offset = 0;
    GLsizei stride = 0;
};

// What the last draw of the scene left bound, so that repeated draws skip redundant GL calls.
struct BoundState {
    bool state_valid = false;
    RenderState state;
    GLuint program = 0;
    uint64_t attributes_for = 0;  // serial of the vertex program whose layout is bound
    std::array<VertexBinding, kMaxAttributeLocations> bindings{};
    std::array<KivGxmTexture, kMaxTextureUnits> textures{};
    uint32_t texture_units = 0;
};

// Working memory of draws that rewrite indices or vertices, kept so that draws in a steady
// state allocate nothing.
struct DrawScratch {
    std::vector<uint32_t> triangles;
    std::vector<uint32_t> indices;
    std::vector<uint8_t> bytes;
};

struct OpenScene {
    bool active = false;
    KivGxmColorSurface color{};
    bool has_color = false;
    const KivGxmSyncObject* sync = nullptr;  // the colour surface's fragment sync object
    SurfaceTexture* target = nullptr;
    uint32_t width = 0, height = 0;
    bool depth_stencil = false;
};

}  // namespace kivhost::gxm

struct KivGxmContext {
    KivGxmContextParams params{};
    std::array<uint32_t, kivhost::gxm::kNotificationWords> notifications{};

    const KivGxmVertexProgram* vertex_program = nullptr;
    const KivGxmFragmentProgram* fragment_program = nullptr;
    std::array<const void*, kivhost::gxm::kMaxStreams> streams{};
    std::array<KivGxmTexture, kivhost::gxm::kMaxTextureUnits> fragment_textures{};
    std::array<bool, kivhost::gxm::kMaxTextureUnits> fragment_texture_set{};
    std::array<KivGxmTexture, kivhost::gxm::kMaxTextureUnits> vertex_textures{};

    float* vertex_uniforms = nullptr;
    float* fragment_uniforms = nullptr;
    // Words reserved for each current buffer: a draw never reads past them.
    uint32_t vertex_uniform_words = 0;
    uint32_t fragment_uniform_words = 0;
    kivhost::gxm::UniformRing vertex_ring, fragment_ring;

    kivhost::gxm::FaceState front, back;
    uint32_t cull_mode = KIV_GXM_CULL_NONE;
    bool two_sided = false;
    kivhost::gxm::Viewport viewport;

    kivhost::gxm::OpenScene scene;
    uint64_t scene_serial = 0;

    kivhost::gxm::GlPrograms programs;
    kivhost::gxm::SurfaceCache surfaces;
    kivhost::gxm::TextureCache textures;
    kivhost::gxm::ScenesInFlight in_flight;
    GLuint vertex_array = 0;
    std::array<kivhost::gxm::UploadBuffer, kivhost::gxm::kMaxStreams> stream_buffers;
    kivhost::gxm::UploadBuffer index_buffer;
    uint32_t enabled_attributes = 0;
    kivhost::gxm::BoundState bound;
    kivhost::gxm::DrawScratch scratch;
};
