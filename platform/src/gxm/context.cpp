// Contexts: creation, bindings, render state and default uniform buffers.
#include "gxm/context.h"
#include "gxm/test_counters.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "gxm/open_scenes.h"
#include "gxm/program_registry.h"

namespace kivhost::gxm {

// Hands out zeroed space from a fixed buffer, going back to the start when the end is reached. A
// reservation therefore keeps its contents only until the ring comes round to it again.
float* UniformRing::Reserve(size_t words) {
    // Rounded up to whole groups of four floats, so 5 words take 8 and next_ stays a multiple of
    // four.
    words = (words + 3) & ~size_t(3);
    // Larger than the whole ring: going back to the start could not help either.
    if (words > storage_.size()) return nullptr;
    // A reservation is never split. With 1024 words of storage and next_ at 1020, a request for 8
    // starts again at 0 and the last 4 words stay unused for this round.
    if (next_ + words > storage_.size()) next_ = 0;
    float* buffer = storage_.data() + next_;
    next_ += words;
    // The space may hold values of an earlier round; cleared, uniforms that the program does not
    // set read as 0.
    std::memset(buffer, 0, words * sizeof(float));
    return buffer;
}

}  // namespace kivhost::gxm

namespace {

// Serves both stages. The buffer is recorded in the context as the stage's current uniforms and
// also returned to the caller to fill. On an error the context keeps its earlier buffer and the
// caller's pointer is not written.
int ReserveUniforms(KivGxmContext* context, bool vertex, void** buffer) {
    if (!context || !buffer) return KIV_GXM_ERROR_INVALID_POINTER;
    // Counted before the checks below, so calls that fail for want of a program or of space count
    // too.
    ++(vertex ? kivhost::gxm::Counters().vertexUniformReserves
              : kivhost::gxm::Counters().fragmentUniformReserves);
    const KivGxmProgram* program =
        vertex ? (context->vertex_program ? context->vertex_program->program.get() : nullptr)
               : (context->fragment_program ? context->fragment_program->program.get() : nullptr);
    // The size comes from the program, so one must be set for the stage before its buffer is
    // reserved.
    if (!program) return KIV_GXM_ERROR_NULL_PROGRAM;
    auto& ring = vertex ? context->vertex_ring : context->fragment_ring;
    // At least 4 words, so a program without uniforms still gets a valid buffer. The rounding
    // matches that of Reserve, so the recorded size is the size taken: 0 gives 4 and 6 gives 8.
    const uint32_t words = (std::max<uint32_t>(program->content.uniform_words, 4) + 3) & ~3u;
    float* reserved = ring.Reserve(words);
    if (!reserved) return KIV_GXM_ERROR_RESERVE_FAILED;
    (vertex ? context->vertex_uniforms : context->fragment_uniforms) = reserved;
    (vertex ? context->vertex_uniform_words : context->fragment_uniform_words) = words;
    *buffer = reserved;
    return 0;
}

// The texture is copied, so later changes to the caller's struct do not reach the unit until it is
// set again. With null the stored copy stays and only the flag, where the stage has one, is
// cleared.
int SetTexture(std::array<KivGxmTexture, kivhost::gxm::kMaxTextureUnits>& units, bool* set,
               uint32_t unit, const KivGxmTexture* texture) {
    if (unit >= kivhost::gxm::kMaxTextureUnits) return KIV_GXM_ERROR_INVALID_VALUE;
    if (texture) units[unit] = *texture;
    if (set) set[unit] = texture != nullptr;
    return 0;
}

}  // namespace

extern "C" {

int kivGxmCreateContext(const KivGxmContextParams* params, KivGxmContext** context) {
    if (!params || !context) return KIV_GXM_ERROR_INVALID_POINTER;
    *context = nullptr;
    // Comes before the allocation, as the vertex array made below needs a current GL context.
    if (!kivhost::gxm::MakeCurrent()) return KIV_GXM_ERROR_UNINITIALIZED;
    auto* created = new (std::nothrow) KivGxmContext;
    if (!created) return KIV_GXM_ERROR_OUT_OF_MEMORY;
    created->params = *params;
    // One vertex array for the life of the context; kivGxmDestroyContext deletes it.
    glGenVertexArrays(1, &created->vertex_array);
    *context = created;
    return 0;
}

int kivGxmDestroyContext(KivGxmContext* context) {
    if (!context) return KIV_GXM_ERROR_INVALID_POINTER;
    // Must come before the delete, while the pointer still names a live context.
    kivhost::gxm::ForgetOpenScene(context);
    // When GL cannot be made current the vertex array is left alone, but the context's memory is
    // still freed.
    if (kivhost::gxm::MakeCurrent()) glDeleteVertexArrays(1, &context->vertex_array);
    delete context;
    return 0;
}

int kivGxmFinish(KivGxmContext* context) {
    if (!context) return KIV_GXM_ERROR_INVALID_POINTER;
    // Blocks until GL has completed all commands issued so far. When GL cannot be made current
    // there is nothing to wait for, and the call still succeeds.
    if (kivhost::gxm::MakeCurrent()) glFinish();
    return 0;
}

volatile uint32_t* kivGxmGetNotificationRegion(KivGxmContext* context) {
    return context ? context->notifications.data() : nullptr;
}

// Keeps the pointer without owning it, so the program must outlive its binding: ReserveUniforms
// reads through it. Null unbinds, and a later reservation then reports the missing program.
void kivGxmSetVertexProgram(KivGxmContext* context, const KivGxmVertexProgram* vertexProgram) {
    if (context) context->vertex_program = vertexProgram;
}

void kivGxmSetFragmentProgram(KivGxmContext* context,
                              const KivGxmFragmentProgram* fragmentProgram) {
    if (context) context->fragment_program = fragmentProgram;
}

int kivGxmSetVertexStream(KivGxmContext* context, uint32_t streamIndex, const void* streamData) {
    if (!context) return KIV_GXM_ERROR_INVALID_POINTER;
    if (streamIndex >= kivhost::gxm::kMaxStreams) return KIV_GXM_ERROR_INVALID_VALUE;
    // Only the address is stored; the vertex data is neither copied nor looked at here.
    context->streams[streamIndex] = streamData;
    return 0;
}

int kivGxmSetFragmentTexture(KivGxmContext* context, uint32_t unit, const KivGxmTexture* texture) {
    if (!context) return KIV_GXM_ERROR_INVALID_POINTER;
    return SetTexture(context->fragment_textures, context->fragment_texture_set.data(), unit,
                      texture);
}

int kivGxmSetVertexTexture(KivGxmContext* context, uint32_t unit, const KivGxmTexture* texture) {
    if (!context) return KIV_GXM_ERROR_INVALID_POINTER;
    // Vertex units are given no set flags, so null is passed in their place.
    return SetTexture(context->vertex_textures, nullptr, unit, texture);
}

int kivGxmReserveVertexDefaultUniformBuffer(KivGxmContext* context, void** uniformBuffer) {
    return ReserveUniforms(context, true, uniformBuffer);
}

int kivGxmReserveFragmentDefaultUniformBuffer(KivGxmContext* context, void** uniformBuffer) {
    return ReserveUniforms(context, false, uniformBuffer);
}

// Writes floats into a buffer from one of the reserve calls. The buffer's size is not known here,
// so it must have been reserved for the program that the parameter belongs to.
int kivGxmSetUniformDataF(void* uniformBuffer, const KivGxmProgramParameter* parameter,
                          uint32_t componentOffset, uint32_t componentCount,
                          const float* sourceData) {
    if (!uniformBuffer || !parameter || (componentCount && !sourceData)) {
        return KIV_GXM_ERROR_INVALID_POINTER;
    }
    const auto& info = parameter->info;
    // Floats per array element: 16 for a matrix, 1 for a single float and 4 for every other type.
    const uint32_t size = info.type == kivhost::gxm::ParameterType::kMat4    ? 16
                          : info.type == kivhost::gxm::ParameterType::kFloat ? 1
                                                                             : 4;
    // An array size of 0 counts as one element. A matrix array of 2 has 32 components, so an
    // offset of 16 leaves room for 16 more.
    const uint32_t components = size * (info.array_size ? info.array_size : 1);
    // The offset is checked first, so the subtraction cannot go below zero; adding offset and
    // count instead could wrap around in 32 bits and let a huge count pass.
    if (info.category != KIV_GXM_PARAMETER_CATEGORY_UNIFORM || componentOffset > components ||
        componentCount > components - componentOffset) {
        return KIV_GXM_ERROR_INVALID_VALUE;
    }
    // resource_index counts floats from the start of the buffer, as componentOffset does from the
    // start of the parameter.
    std::memcpy(static_cast<float*>(uniformBuffer) + info.resource_index + componentOffset,
                sourceData, componentCount * sizeof(float));
    return 0;
}

// This setter and those after it only record the value in the context; no GL call is made here.
// They return nothing, so a null context is silently ignored.
void kivGxmSetFrontPolygonMode(KivGxmContext* c, uint32_t mode) {
    if (c) c->front.polygon_mode = mode;
}
void kivGxmSetBackPolygonMode(KivGxmContext* c, uint32_t mode) {
    if (c) c->back.polygon_mode = mode;
}
void kivGxmSetFrontPointLineWidth(KivGxmContext* c, uint32_t width) {
    if (c) c->front.point_line_width = width;
}
void kivGxmSetBackPointLineWidth(KivGxmContext* c, uint32_t width) {
    if (c) c->back.point_line_width = width;
}
void kivGxmSetFrontDepthWriteEnable(KivGxmContext* c, uint32_t mode) {
    if (c) c->front.depth_write = mode;
}
void kivGxmSetBackDepthWriteEnable(KivGxmContext* c, uint32_t mode) {
    if (c) c->back.depth_write = mode;
}
void kivGxmSetFrontDepthFunc(KivGxmContext* c, uint32_t func) {
    if (c) c->front.depth_func = func;
}
void kivGxmSetBackDepthFunc(KivGxmContext* c, uint32_t func) {
    if (c) c->back.depth_func = func;
}
void kivGxmSetCullMode(KivGxmContext* c, uint32_t mode) {
    if (c) c->cull_mode = mode;
}

// Shared by the two setters below, so that the front and back faces take their arguments in the
// same order.
static void SetStencil(kivhost::gxm::FaceState& face, uint32_t func, uint32_t stencil_fail,
                       uint32_t depth_fail, uint32_t depth_pass, uint8_t compare_mask,
                       uint8_t write_mask) {
    face.stencil_func = func;
    face.stencil_fail = stencil_fail;
    face.depth_fail = depth_fail;
    face.depth_pass = depth_pass;
    face.compare_mask = compare_mask;
    face.write_mask = write_mask;
}

void kivGxmSetFrontStencilFunc(KivGxmContext* c, uint32_t func, uint32_t stencilFail,
                               uint32_t depthFail, uint32_t depthPass, uint8_t compareMask,
                               uint8_t writeMask) {
    if (c) SetStencil(c->front, func, stencilFail, depthFail, depthPass, compareMask, writeMask);
}

void kivGxmSetBackStencilFunc(KivGxmContext* c, uint32_t func, uint32_t stencilFail,
                              uint32_t depthFail, uint32_t depthPass, uint8_t compareMask,
                              uint8_t writeMask) {
    if (c) SetStencil(c->back, func, stencilFail, depthFail, depthPass, compareMask, writeMask);
}

void kivGxmSetTwoSidedEnable(KivGxmContext* c, uint32_t mode) {
    // Any value other than the enabled constant turns it off.
    if (c) c->two_sided = mode == KIV_GXM_TWO_SIDED_ENABLED;
}

void kivGxmSetViewport(KivGxmContext* c, float x, float width, float y, float height, float zOffset,
                       float zScale) {
    // The order follows the members of viewport: a flag set to true, then the six values as they
    // come in, with each position followed by its size.
    if (c) c->viewport = {true, x, width, y, height, zOffset, zScale};
}

void kivGxmSetWClampEnable(KivGxmContext* c, uint32_t mode) {}
void kivGxmSetWBufferEnable(KivGxmContext* c, uint32_t mode) {}

}  // extern "C"
