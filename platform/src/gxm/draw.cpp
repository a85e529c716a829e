// Draws: the bound programs, streams, textures, uniforms and render state become one GL draw.
// Vertex and index data are read from memory at the draw; primitives the GL lacks (edge-flagged
// triangles, triangles under line or point polygon modes) are expanded on the CPU.
#include <kiv/gxm.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "gxm/context.h"
#include "gxm/memory_map.h"
#include "gxm/test_counters.h"

namespace {

using kivhost::gxm::FaceState;
using kivhost::gxm::kMaxAttributeLocations;

// A view of the caller's index data: nothing is copied and no bound is checked, so `data` must
// hold at least as many indices as the loops over it read. DrawCommon checks that block with
// GpuMayAccess before the first call of At. Both widths come out as 32-bit values, so the code
// that walks the indices need not care which one the caller used.
struct IndexSource {
    const void* data;
    bool wide;
    uint32_t At(size_t i) const {
        return wide ? static_cast<const uint32_t*>(data)[i] : static_cast<const uint16_t*>(data)[i];
    }
};

// Edge-flagged triangles are left out on purpose: PrepareIndices has turned them into lines and
// returned before it asks this, so the polygon mode has no effect on them.
bool IsTrianglePrimitive(uint32_t primitive) {
    return primitive == KIV_GXM_PRIMITIVE_TRIANGLES ||
           primitive == KIV_GXM_PRIMITIVE_TRIANGLE_STRIP ||
           primitive == KIV_GXM_PRIMITIVE_TRIANGLE_FAN;
}

// A mode that neither this nor DrawsPoints accepts leaves triangles as they are, to be filled by
// the GL.
bool DrawsLines(uint32_t mode) {
    return mode == KIV_GXM_POLYGON_MODE_LINE || mode == KIV_GXM_POLYGON_MODE_TRIANGLE_LINE;
}

bool DrawsPoints(uint32_t mode) {
    return mode == KIV_GXM_POLYGON_MODE_POINT || mode == KIV_GXM_POLYGON_MODE_POINT_10UV ||
           mode == KIV_GXM_POLYGON_MODE_POINT_01UV || mode == KIV_GXM_POLYGON_MODE_TRIANGLE_POINT;
}

// The defaults are an inverted range, so that the first index seen replaces both ends. With no
// index at all the range stays inverted and `highest - lowest` would be meaningless; DrawCommon
// returns on a count of 0 before it asks for one.
struct IndexRange {
    uint32_t lowest = UINT32_MAX, highest = 0;
};

// One pass over the caller's indices: 7, 3, 9 give 3 to 9. The result bounds the mapped-memory
// check of a draw without a wrap, and it also sets which vertices UploadStreams sends and what
// UploadIndices subtracts.
IndexRange RangeOf(const IndexSource& src, uint32_t count) {
    IndexRange range;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t index = src.At(i);
        range.lowest = std::min(range.lowest, index);
        range.highest = std::max(range.highest, index);
    }
    return range;
}

// Strips and fans as independent triangles.
void TriangleList(uint32_t primitive, const IndexSource& src, uint32_t count,
                  std::vector<uint32_t>* list) {
    std::vector<uint32_t>& out = *list;
    out.clear();
    if (primitive == KIV_GXM_PRIMITIVE_TRIANGLES) {
        // Written as `i + 2 < count` rather than `i < count - 2`, which would wrap round for a
        // count of 0 or 1. One or two indices left over at the end make no triangle.
        for (uint32_t i = 0; i + 2 < count; i += 3) {
            out.insert(out.end(), {src.At(i), src.At(i + 1), src.At(i + 2)});
        }
    } else if (primitive == KIV_GXM_PRIMITIVE_TRIANGLE_STRIP) {
        for (uint32_t i = 0; i + 2 < count; ++i) {
            // Each odd triangle of a strip has the opposite winding, so its first two indices are
            // swapped to keep all of them facing the same way. Indices a b c d e become (a, b, c),
            // (c, b, d) and (c, d, e). Without the swap, every second triangle would count as
            // back-facing.
            if (i % 2 == 0) {
                out.insert(out.end(), {src.At(i), src.At(i + 1), src.At(i + 2)});
            } else {
                out.insert(out.end(), {src.At(i + 1), src.At(i), src.At(i + 2)});
            }
        }
    } else {
        // Each triangle joins the first index to two neighbours: five indices 0 to 4 give (0, 1,
        // 2), (0, 2, 3) and (0, 3, 4). Fewer than three give none.
        for (uint32_t i = 1; i + 1 < count; ++i) {
            out.insert(out.end(), {src.At(0), src.At(i), src.At(i + 1)});
        }
    }
}

// The GL primitive and whether the caller's indices cannot be used as they are; then the
// scratch's index list holds the indices to draw instead.
struct PreparedIndices {
    GLenum mode = GL_TRIANGLES;
    bool expanded = false;
};

// Picks the GL primitive and, where the GL cannot draw the caller's indices directly, writes the
// replacement into `scratch->indices` and sets `expanded`. When `expanded` stays false that list
// is not touched and may hold an earlier draw's indices. False is returned for an unknown
// primitive only; an expansion that yields nothing still returns true, and DrawCommon handles the
// empty list.
bool PrepareIndices(uint32_t primitive, uint32_t polygon_mode, const IndexSource& src,
                    uint32_t count, kivhost::gxm::DrawScratch* scratch, PreparedIndices* out) {
    std::vector<uint32_t>& list = scratch->indices;
    switch (primitive) {
        case KIV_GXM_PRIMITIVE_TRIANGLES:
            out->mode = GL_TRIANGLES;
            break;
        case KIV_GXM_PRIMITIVE_LINES:
            out->mode = GL_LINES;
            break;
        case KIV_GXM_PRIMITIVE_POINTS:
            out->mode = GL_POINTS;
            break;
        case KIV_GXM_PRIMITIVE_TRIANGLE_STRIP:
            out->mode = GL_TRIANGLE_STRIP;
            break;
        case KIV_GXM_PRIMITIVE_TRIANGLE_FAN:
            out->mode = GL_TRIANGLE_FAN;
            break;
        // Indices come in groups of four: three corners, then a word of flags that is never drawn
        // as a vertex. Each flag set adds one line, so a group with only the flag for 12 gives the
        // pair (b, c), and a group with none gives nothing. An incomplete last group is dropped.
        case KIV_GXM_PRIMITIVE_TRIANGLE_EDGES: {
            out->mode = GL_LINES;
            out->expanded = true;
            list.clear();
            for (uint32_t i = 0; i + 3 < count; i += 4) {
                const uint32_t a = src.At(i), b = src.At(i + 1), c = src.At(i + 2);
                const uint32_t edges = src.At(i + 3);
                if (edges & KIV_GXM_EDGE_ENABLE_01) list.insert(list.end(), {a, b});
                if (edges & KIV_GXM_EDGE_ENABLE_12) list.insert(list.end(), {b, c});
                if (edges & KIV_GXM_EDGE_ENABLE_20) list.insert(list.end(), {c, a});
            }
            return true;
        }
        default:
            return false;
    }
    // Lines and points ignore the polygon mode, which applies to triangles alone.
    if (!IsTrianglePrimitive(primitive)) return true;
    if (DrawsLines(polygon_mode)) {
        // The triangles need a vector of their own because `list` is filled while they are read.
        // Each gives three lines, six indices in all, and an edge shared by two triangles is drawn
        // twice.
        const std::vector<uint32_t>& triangles = scratch->triangles;
        TriangleList(primitive, src, count, &scratch->triangles);
        out->mode = GL_LINES;
        out->expanded = true;
        list.clear();
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
            list.insert(list.end(), {a, b, b, c, c, a});
        }
    } else if (DrawsPoints(polygon_mode)) {
        // Every corner of every triangle becomes a point, so a strip of four indices, which is two
        // triangles, draws six points, with the shared corners repeated.
        out->mode = GL_POINTS;
        out->expanded = true;
        TriangleList(primitive, src, count, &list);
    }
    return true;
}

// How the GL reads one component of an attribute; `bytes` is the size of that one component, to be
// multiplied by the component count. With `normalized` set, integers are scaled to fractions: an
// unsigned byte of 255 reaches the shader as 1.0 instead of 255.0.
struct AttributeType {
    GLenum type;
    GLboolean normalized;
    uint32_t bytes;
};

// The format number is the index into the table, so the order of the rows is part of the interface
// and a format must be between 0 and 9.
AttributeType AttributeTypeOf(uint8_t format) {
    static const AttributeType kTypes[10] = {
        {GL_UNSIGNED_BYTE, GL_FALSE, 1},  {GL_BYTE, GL_FALSE, 1},
        {GL_UNSIGNED_SHORT, GL_FALSE, 2}, {GL_SHORT, GL_FALSE, 2},
        {GL_UNSIGNED_BYTE, GL_TRUE, 1},   {GL_BYTE, GL_TRUE, 1},
        {GL_UNSIGNED_SHORT, GL_TRUE, 2},  {GL_SHORT, GL_TRUE, 2},
        {GL_HALF_FLOAT, GL_FALSE, 2},     {GL_FLOAT, GL_FALSE, 4}};
    return kTypes[format];
}

// Bytes a stream must provide for vertices 0..max_index.
size_t StreamBytes(const KivGxmVertexProgram& vp, uint32_t stream, uint32_t max_index) {
    // The last vertex counts only up to the end of its furthest attribute, not its whole stride,
    // so a block that ends right after the last attribute is still accepted. With a stride of 32,
    // attributes ending at byte 24 and a highest vertex of 9, that is 32 * 9 + 24 = 312 bytes, not
    // 320. A stream that no attribute reads needs 0 bytes. For `max_index` 0 the result is the
    // size of a single vertex, which UploadGathered relies on.
    size_t attribute_end = 0;
    for (const auto& a : vp.attributes) {
        if (a.streamIndex != stream) continue;
        attribute_end = std::max<size_t>(
            attribute_end, a.offset + size_t(AttributeTypeOf(a.format).bytes) * a.componentCount);
    }
    if (attribute_end == 0) return 0;
    return size_t(vp.streams[stream].stride) * max_index + attribute_end;
}

bool IsInstanceStream(const KivGxmVertexStream& stream) {
    return stream.indexSource == KIV_GXM_INDEX_SOURCE_INSTANCE_16BIT ||
           stream.indexSource == KIV_GXM_INDEX_SOURCE_INSTANCE_32BIT;
}

// The vertex a stream reads for an index: with an index wrap, instance streams advance once
// per wrap and the others wrap with the index.
uint32_t StreamElement(const KivGxmVertexStream& stream, uint32_t index, uint32_t wrap) {
    // A wrap of 0 means a draw that is not instanced, and must be caught before the division. With
    // a wrap of 4, index 9 reads vertex 2 of an instance stream and vertex 1 of the others.
    if (!wrap) return index;
    return IsInstanceStream(stream) ? index / wrap : index % wrap;
}

// Whether every vertex the indices reach stays inside the block mapped for its stream.
bool StreamsStayInMappedMemory(const KivGxmContext* c, const KivGxmVertexProgram& vp,
                               const IndexSource& src, uint32_t count, uint32_t wrap,
                               const IndexRange& range) {
    for (uint32_t s = 0; s < vp.streams.size(); ++s) {
        // A stream that is not set is skipped here just as the uploads skip it, so its memory is
        // never read.
        if (!c->streams[s]) continue;
        // Without a wrap every stream reads the vertex of the index itself.
        uint32_t highest = wrap ? 0 : range.highest;
        // With a wrap the highest index need not reach the highest vertex, so each index is looked
        // at: for a wrap of 4, index 4 reads vertex 0 of a stream that wraps while index 3 reads
        // vertex 3.
        for (uint32_t i = 0; wrap && i < count; ++i)
            highest = std::max(highest, StreamElement(vp.streams[s], src.At(i), wrap));
        if (!kivhost::gxm::GpuMayAccess(c->streams[s], StreamBytes(vp, s, highest))) return false;
    }
    return true;
}

// KIV_GXM_BLEND_FUNC_NONE falls to the default as well; ApplyState then pairs the addition with
// factors one and zero, which leaves the source value unchanged.
GLenum Equation(uint32_t func) {
    switch (func) {
        case KIV_GXM_BLEND_FUNC_SUBTRACT:
            return GL_FUNC_SUBTRACT;
        case KIV_GXM_BLEND_FUNC_REVERSE_SUBTRACT:
            return GL_FUNC_REVERSE_SUBTRACT;
        case KIV_GXM_BLEND_FUNC_MIN:
            return GL_MIN;
        case KIV_GXM_BLEND_FUNC_MAX:
            return GL_MAX;
        default:
            return GL_FUNC_ADD;
    }
}

// The table is in the order of the factor numbers. RenderState keeps a factor in four bits, so 11
// to 15 can still arrive here; they become GL_ONE.
GLenum Factor(uint32_t factor) {
    static const GLenum kFactors[11] = {GL_ZERO,
                                        GL_ONE,
                                        GL_SRC_COLOR,
                                        GL_ONE_MINUS_SRC_COLOR,
                                        GL_SRC_ALPHA,
                                        GL_ONE_MINUS_SRC_ALPHA,
                                        GL_DST_COLOR,
                                        GL_ONE_MINUS_DST_COLOR,
                                        GL_DST_ALPHA,
                                        GL_ONE_MINUS_DST_ALPHA,
                                        GL_SRC_ALPHA_SATURATE};
    return factor < 11 ? kFactors[factor] : GL_ONE;
}

GLenum StencilOp(uint32_t op) {
    static const GLenum kOps[8] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                   GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    // The mask keeps the index within the eight entries whatever the other bits hold.
    return kOps[op & 7];
}

// The function is a three-bit field at `shift`, and the GL numbers its eight comparisons
// consecutively from GL_NEVER: a field of 1 gives GL_LESS and 7 gives GL_ALWAYS. ApplyState reads
// the depth function at bit 22 and ApplyStencil reads the stencil function at bit 25.
GLenum Compare(uint32_t func, int shift) {
    return GL_NEVER + ((func >> shift) & 7);
}

void ApplyStencil(GLenum face, const FaceState& s) {
    glStencilFuncSeparate(face, Compare(s.stencil_func, 25), 0, s.compare_mask);
    glStencilOpSeparate(face, StencilOp(s.stencil_fail), StencilOp(s.depth_fail),
                        StencilOp(s.depth_pass));
    glStencilMaskSeparate(face, s.write_mask);
}

// Gathers everything ApplyState will read into one comparable value, so that DrawCommon can tell
// by a single comparison whether the GL must be touched. State the draw would not use is left at a
// fixed value where possible, so that a change to it does not cost a needless update.
kivhost::gxm::RenderState WantedState(const KivGxmContext* c) {
    kivhost::gxm::RenderState r;
    r.front = c->front;
    // Unless the context is two-sided the back face takes the front's settings, and whatever was
    // last stored for the back has no influence on the draw or on the comparison.
    r.back = c->two_sided ? c->back : c->front;
    r.cull_mode = c->cull_mode;
    r.two_sided = c->two_sided;
    r.viewport = c->viewport;
    const auto& scene = c->scene;
    // With no viewport set, the draw covers the whole render area of the open scene.
    if (!r.viewport.set) {
        r.viewport.width = float(scene.width);
        r.viewport.height = float(scene.height);
    }
    uint32_t x0 = 0, y0 = 0, x1 = scene.width, y1 = scene.height;
    if (scene.has_color) {
        const auto& s = scene.color;
        // The lower corner is limited to the render area first, which guarantees that the bounds
        // given to std::clamp below are in order. On a scene 960 wide, a clip from 100 to 2000
        // becomes 100 to 960, a scissor width of 860. A maximum below the minimum is raised to it,
        // so the width is 0 and not a huge unsigned number.
        x0 = std::min(s.clipMinX, scene.width);
        y0 = std::min(s.clipMinY, scene.height);
        x1 = std::clamp(s.clipMaxX, x0, scene.width);
        y1 = std::clamp(s.clipMaxY, y0, scene.height);
    }
    r.scissor[0] = x0, r.scissor[1] = y0, r.scissor[2] = x1 - x0, r.scissor[3] = y1 - y0;
    // A clip that covers the whole render area needs no scissor test.
    r.scissor_needed = x0 > 0 || y0 > 0 || x1 < scene.width || y1 < scene.height;
    r.depth_stencil = scene.depth_stencil;
    const KivGxmBlendInfo& b = c->fragment_program->blend;
    r.color_mask = b.colorMask;
    r.blend_enabled = c->fragment_program->blend_enabled;
    // Two four-bit values share each byte, the first in the low half: source factor 4 and
    // destination factor 5 are stored as 0x54 and come apart in ApplyState as GL_SRC_ALPHA and
    // GL_ONE_MINUS_SRC_ALPHA. With blending off the bytes stay 0, so programs that differ only in
    // unused blend settings compare equal.
    if (r.blend_enabled) {
        r.blend[0] = uint8_t(b.colorFunc | b.alphaFunc << 4);
        r.blend[1] = uint8_t(b.colorSrc | b.colorDst << 4);
        r.blend[2] = uint8_t(b.alphaSrc | b.alphaDst << 4);
    }
    return r;
}

// Each feature is either switched off or switched on with its parameters set again, so the outcome
// does not depend on which state was applied before. A new field of RenderState that affects the
// GL has to be handled here too.
void ApplyState(const kivhost::gxm::RenderState& r) {
    const auto& v = r.viewport;
    glViewport(GLint(v.x), GLint(v.y), GLsizei(v.width), GLsizei(v.height));
    // Both values at 0, as in a default Viewport, select the full depth range; taken literally
    // they would flatten all depths to 0. Otherwise the range is the offset minus and plus the
    // scale: 0.5 and 0.5 give 0 to 1, and a scale of -0.5 reverses it.
    if (v.z_scale == 0 && v.z_offset == 0) {
        glDepthRangef(0, 1);
    } else {
        glDepthRangef(std::clamp(v.z_offset - v.z_scale, 0.0f, 1.0f),
                      std::clamp(v.z_offset + v.z_scale, 0.0f, 1.0f));
    }
    if (r.scissor_needed) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(GLint(r.scissor[0]), GLint(r.scissor[1]), GLsizei(r.scissor[2]),
                  GLsizei(r.scissor[3]));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    if (r.depth_stencil) {
        glEnable(GL_DEPTH_TEST);
        // The GL has a single depth function and depth mask for both faces, so the front's are
        // used, while the stencil settings are applied per face.
        glDepthFunc(Compare(r.front.depth_func, 22));
        glDepthMask(r.front.depth_write == KIV_GXM_DEPTH_WRITE_ENABLED);
        glEnable(GL_STENCIL_TEST);
        ApplyStencil(GL_FRONT, r.front);
        ApplyStencil(GL_BACK, r.back);
    } else {
        // With the depth test off the GL writes no depth either, so the depth function and mask
        // need no reset.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
    }
    // Memory row 0 is GL row 0, which mirrors the screen: a triangle clockwise on the screen is
    // counter-clockwise to the GL, and is the front face.
    glFrontFace(GL_CCW);
    if (r.cull_mode == KIV_GXM_CULL_NONE) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        // Follows from the winding above: what is clockwise on the screen is GL_FRONT here.
        // Changing one of the two without the other would cull the wrong side.
        glCullFace(r.cull_mode == KIV_GXM_CULL_CW ? GL_FRONT : GL_BACK);
    }
    glColorMask(r.color_mask & KIV_GXM_COLOR_MASK_R, r.color_mask & KIV_GXM_COLOR_MASK_G,
                r.color_mask & KIV_GXM_COLOR_MASK_B, r.color_mask & KIV_GXM_COLOR_MASK_A);
    if (r.blend_enabled) {
        glEnable(GL_BLEND);
        const uint32_t color_func = r.blend[0] & 15, alpha_func = r.blend[0] >> 4;
        const bool color_on = color_func != KIV_GXM_BLEND_FUNC_NONE;
        const bool alpha_on = alpha_func != KIV_GXM_BLEND_FUNC_NONE;
        glBlendEquationSeparate(Equation(color_func), Equation(alpha_func));
        glBlendFuncSeparate(color_on ? Factor(r.blend[1] & 15) : GL_ONE,
                            color_on ? Factor(r.blend[1] >> 4) : GL_ZERO,
                            alpha_on ? Factor(r.blend[2] & 15) : GL_ONE,
                            alpha_on ? Factor(r.blend[2] >> 4) : GL_ZERO);
    } else {
        glDisable(GL_BLEND);
    }
    // A width of 0 is raised to 1 because glLineWidth rejects it with an error and would keep the
    // previous width. Point sizes do not go through here; BindProgram passes them as a uniform.
    glLineWidth(GLfloat(std::max(1u, r.front.point_line_width)));
}

// A stream stride of 0 reads an attribute's vertices packed, as GL attribute pointers do.
GLsizei BindingStride(const KivGxmVertexProgram& vp, const KivGxmVertexAttribute& a) {
    // glBindVertexBuffer, unlike glVertexAttribPointer, takes a stride of 0 literally and would
    // read the same bytes for every vertex, so the packed size is worked out: three floats give
    // 12.
    const uint32_t stride = vp.streams[a.streamIndex].stride;
    return GLsizei(stride ? stride : AttributeTypeOf(a.format).bytes * a.componentCount);
}

// The program's attribute formats, each location reading through a binding of its own.
void BindLayout(KivGxmContext* c, const KivGxmVertexProgram& vp) {
    uint32_t enabled = 0;
    for (const auto& a : vp.attributes) {
        // An input the program does not have (register -1) is not fed.
        const GLuint location = a.regIndex / 4;
        if (location >= kMaxAttributeLocations) continue;
        const AttributeType type = AttributeTypeOf(a.format);
        // The relative offset is 0 because BindVertices puts the attribute's offset into the
        // buffer binding. The format thus depends on the vertex program alone and is set again
        // only when the program's serial changes.
        glVertexAttribFormat(location, a.componentCount, type.type, type.normalized, 0);
        glVertexAttribBinding(location, location);
        glEnableVertexAttribArray(location);
        enabled |= 1u << location;
    }
    for (uint32_t location = 0; location < kMaxAttributeLocations; ++location) {
        // Picks locations the previous layout used and this one does not: with 0, 1 and 2 enabled
        // before and 0 and 1 now, location 2 is switched off. Left on, it would go on fetching
        // from a buffer that has nothing to do with this draw.
        if ((c->enabled_attributes & ~enabled) & (1u << location)) {
            glDisableVertexAttribArray(location);
        }
    }
    c->enabled_attributes = enabled;
    c->bound.attributes_for = vp.serial;
}

// Each attribute reads from its stream's latest upload.
void BindVertices(KivGxmContext* c, const KivGxmVertexProgram& vp) {
    // Runs after the uploads, since it asks each stream buffer for its current GL buffer.
    // Attributes of one stream share that buffer and differ in the offset. The comparison with
    // `bound.bindings` drops calls that would change nothing.
    for (const auto& a : vp.attributes) {
        const GLuint location = a.regIndex / 4;
        if (location >= kMaxAttributeLocations) continue;
        const kivhost::gxm::VertexBinding wanted{c->stream_buffers[a.streamIndex].Buffer(),
                                                 GLintptr(a.offset), BindingStride(vp, a)};
        auto& bound = c->bound.bindings[location];
        if (bound == wanted) continue;
        glBindVertexBuffer(location, wanted.buffer, wanted.offset, wanted.stride);
        bound = wanted;
    }
}

// Instanced draws and expanded primitives read each vertex once per index: the streams are
// gathered into plain arrays in draw order.
void UploadGathered(KivGxmContext* c, const KivGxmVertexProgram& vp,
                    const std::vector<uint32_t>& indices, uint32_t wrap) {
    // `indices` must not be empty, or the size computed from `indices.size() - 1` would wrap
    // round; DrawCommon returns before that. A stride of 20 with vertices of 16 bytes and six
    // indices makes 20 * 5 + 16 = 116 bytes. The stride is kept as in the source, so BindVertices
    // works the same for gathered and plain uploads.
    std::vector<uint8_t>& gathered = c->scratch.bytes;
    for (uint32_t s = 0; s < vp.streams.size(); ++s) {
        const size_t vertex_bytes = StreamBytes(vp, s, 0);
        if (vertex_bytes == 0 || !c->streams[s]) continue;
        const uint32_t stride = vp.streams[s].stride;
        gathered.assign(size_t(stride) * (indices.size() - 1) + vertex_bytes, 0);
        const auto* source = static_cast<const uint8_t*>(c->streams[s]);
        for (size_t i = 0; i < indices.size(); ++i) {
            // This is where instancing happens: an instance stream repeats its element for each
            // index of a wrap, and a plain glDrawArrays can then draw all the instances at once.
            const uint32_t element = StreamElement(vp.streams[s], indices[i], wrap);
            std::copy_n(source + size_t(element) * stride, vertex_bytes,
                        gathered.begin() + ptrdiff_t(i * stride));
        }
        c->stream_buffers[s].Upload(GL_ARRAY_BUFFER, gathered.data(), gathered.size());
    }
}

// The vertices from the lowest index to the highest: the draw reads vertex `lowest` as its
// vertex 0.
void UploadStreams(KivGxmContext* c, const KivGxmVertexProgram& vp, const IndexRange& range) {
    for (uint32_t s = 0; s < vp.streams.size(); ++s) {
        // Only the span in use is sent: indices 100 to 103 with a stride of 16 and attributes
        // ending at byte 12 take 16 * 3 + 12 = 60 bytes, starting at byte 1600. UploadIndices must
        // subtract the same lowest index, or the draw would read the wrong vertices.
        const size_t bytes = StreamBytes(vp, s, range.highest - range.lowest);
        if (bytes == 0 || !c->streams[s]) continue;
        const auto* first = static_cast<const uint8_t*>(c->streams[s]) +
                            size_t(vp.streams[s].stride) * range.lowest;
        c->stream_buffers[s].Upload(GL_ARRAY_BUFFER, first, bytes);
    }
}

// Sets the first `vec4s` of a uniform array unless the program holds those values already.
void SetUniforms(GLint location, GLsizei vec4s, const float* values, std::vector<float>* held) {
    // `held` mirrors what the GL program object stores and must have room for `vec4s` vectors.
    // Uniform values belong to the program, so the mirror stays right while other programs are in
    // use. glUniform4fv writes to the program in use, which is why BindProgram selects it first.
    const size_t bytes = size_t(vec4s) * 4 * sizeof(float);
    if (std::memcmp(held->data(), values, bytes) == 0) return;
    glUniform4fv(location, vec4s, values);
    std::memcpy(held->data(), values, bytes);
}

void BindProgram(KivGxmContext* c, kivhost::gxm::LinkedProgram& linked) {
    auto& bound = c->bound;
    if (bound.program != linked.program) {
        glUseProgram(linked.program);
        bound.program = linked.program;
    }
    // Each draw takes its own copy of the current default uniform buffers.
    if (linked.vertex_uniforms >= 0 && c->vertex_uniforms) {
        SetUniforms(linked.vertex_uniforms,
                    std::min<GLsizei>(linked.vertex_vec4s, GLsizei(c->vertex_uniform_words / 4)),
                    c->vertex_uniforms, &linked.vertex_values);
    }
    if (linked.fragment_uniforms >= 0 && c->fragment_uniforms) {
        SetUniforms(
            linked.fragment_uniforms,
            std::min<GLsizei>(linked.fragment_vec4s, GLsizei(c->fragment_uniform_words / 4)),
            c->fragment_uniforms, &linked.fragment_values);
    }
    const GLfloat point_size = GLfloat(std::max(1u, c->front.point_line_width));
    // The size is remembered per program, like the other uniforms, so a program that comes back
    // into use is updated only if the size has changed since it was last drawn with.
    if (linked.point_size >= 0 && point_size != linked.point_size_value) {
        glUniform1f(linked.point_size, point_size);
        linked.point_size_value = point_size;
    }
    for (uint32_t unit = 0; unit < kivhost::gxm::kMaxTextureUnits; ++unit) {
        // Only units the program samples: a texture left set on another unit may point at
        // memory the program has since released.
        if (!c->fragment_texture_set[unit] || !(linked.fragment_texture_units & (1u << unit)))
            continue;
        const KivGxmTexture& record = c->fragment_textures[unit];
        // Within a scene a texture is checked for changes once; rebinding the same record to
        // the same unit is skipped.
        const bool same = (bound.texture_units & (1u << unit)) &&
                          std::memcmp(&bound.textures[unit], &record, sizeof(record)) == 0;
        if (same) continue;
        c->textures.Bind(record, c->scene_serial, unit);
        bound.textures[unit] = record;
        // The bit marks the stored record as really bound. Without it, a record that happens to
        // equal the array's initial contents would be taken for bound and skipped.
        bound.texture_units |= 1u << unit;
    }
}

// The indices as the draw reads them, counted from the lowest.
void UploadIndices(KivGxmContext* c, const IndexSource& src, uint32_t count, uint32_t lowest) {
    // Widened before the multiplication, so that a large count cannot overflow 32 bits.
    const size_t bytes = size_t(count) * (src.wide ? 4 : 2);
    if (lowest == 0) {
        c->index_buffer.Upload(GL_ELEMENT_ARRAY_BUFFER, src.data, bytes);
        return;
    }
    // The same scratch bytes serve UploadGathered, but one draw takes only one of the two paths.
    // Indices 100, 102, 101 become 0, 2, 1, and a 16-bit index still fits its type because it only
    // gets smaller.
    std::vector<uint8_t>& rebased = c->scratch.bytes;
    rebased.resize(bytes);
    if (src.wide) {
        auto* out = reinterpret_cast<uint32_t*>(rebased.data());
        for (uint32_t i = 0; i < count; ++i) out[i] = src.At(i) - lowest;
    } else {
        auto* out = reinterpret_cast<uint16_t*>(rebased.data());
        for (uint32_t i = 0; i < count; ++i) out[i] = uint16_t(src.At(i) - lowest);
    }
    c->index_buffer.Upload(GL_ELEMENT_ARRAY_BUFFER, rebased.data(), bytes);
}

// Carries out both kinds of draw; a `wrap` of 0 means not instanced. The checks that can reject
// the draw come first, before `c->bound` is changed or any vertices are uploaded, so a refused
// draw does not disturb what later draws compare against.
int DrawCommon(KivGxmContext* c, uint32_t primitive, uint32_t index_format, const void* indices,
               uint32_t count, uint32_t wrap) {
    if (!c || !indices) return KIV_GXM_ERROR_INVALID_POINTER;
    if (!c->scene.active) return KIV_GXM_ERROR_NOT_WITHIN_SCENE;
    if (!c->vertex_program || !c->fragment_program) return KIV_GXM_ERROR_NULL_PROGRAM;
    if (index_format != KIV_GXM_INDEX_FORMAT_U16 && index_format != KIV_GXM_INDEX_FORMAT_U32) {
        return KIV_GXM_ERROR_INVALID_VALUE;
    }
    // Nothing to draw counts as success. The code below depends on at least one index, starting
    // with RangeOf.
    if (count == 0) return 0;
    auto* linked = c->programs.Get(*c->vertex_program->program, *c->fragment_program->program);
    if (!linked) return KIV_GXM_ERROR_INVALID_PROGRAM;
    const IndexSource src{indices, index_format == KIV_GXM_INDEX_FORMAT_U32};
    const KivGxmVertexProgram& vp = *c->vertex_program;
    // The indices are read only once they are known to be mapped.
    if (!kivhost::gxm::GpuMayAccess(src.data, size_t(count) * (src.wide ? 4 : 2))) {
        return KIV_GXM_ERROR_UNMAPPED_MEMORY;
    }
    const IndexRange range = RangeOf(src, count);
    if (!StreamsStayInMappedMemory(c, vp, src, count, wrap, range)) {
        return KIV_GXM_ERROR_UNMAPPED_MEMORY;
    }
    PreparedIndices prepared;
    if (!PrepareIndices(primitive, c->front.polygon_mode, src, count, &c->scratch, &prepared)) {
        return KIV_GXM_ERROR_INVALID_VALUE;
    }
    // Attribute formats, vertex buffer bindings and the index buffer binding are all recorded in
    // the vertex array object, so it must be bound before BindLayout, BindVertices and the index
    // upload.
    glBindVertexArray(c->vertex_array);
    const kivhost::gxm::RenderState wanted = WantedState(c);
    // Until `state_valid` is set the GL's actual state is unknown, so the first draw applies
    // everything even if the wanted state equals the defaults.
    if (!c->bound.state_valid || !(wanted == c->bound.state)) {
        ApplyState(wanted);
        c->bound.state = wanted;
        c->bound.state_valid = true;
    }
    BindProgram(c, *linked);
    if (c->bound.attributes_for != vp.serial) BindLayout(c, vp);
    // A GL draw uses one index for all attributes, but with a wrap the streams read different
    // vertices for the same index. Such draws, like expanded primitives, therefore go through
    // gathered copies and are drawn without indices.
    if (wrap != 0 || prepared.expanded) {
        std::vector<uint32_t>& list = c->scratch.indices;
        if (!prepared.expanded) {
            list.clear();
            for (uint32_t i = 0; i < count; ++i) list.push_back(src.At(i));
        }
        // Reached for example by edge-flagged triangles with no edge enabled, or by a strip of two
        // indices in line mode.
        if (list.empty()) return 0;
        UploadGathered(c, vp, list, wrap);
        BindVertices(c, vp);
        glDrawArrays(prepared.mode, 0, GLsizei(list.size()));
        return 0;
    }
    UploadStreams(c, vp, range);
    BindVertices(c, vp);
    UploadIndices(c, src, count, range.lowest);
    // The last argument is a byte offset into the bound index buffer, not a pointer to the
    // caller's indices, so null means its start.
    glDrawElements(prepared.mode, GLsizei(count), src.wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                   nullptr);
    return 0;
}

}  // namespace

extern "C" {

int kivGxmDraw(KivGxmContext* context, uint32_t primitive, uint32_t indexFormat,
               const void* indexData, uint32_t indexCount) {
    // Counted before any check, so draws that DrawCommon goes on to refuse are included; hence the
    // test for a null context here.
    kivhost::gxm::CountDraw(primitive, indexData, indexCount,
                            context ? context->streams[0] : nullptr);
    return DrawCommon(context, primitive, indexFormat, indexData, indexCount, 0);
}

int kivGxmDrawInstanced(KivGxmContext* context, uint32_t primitive, uint32_t indexFormat,
                        const void* indexData, uint32_t indexCount, uint32_t indexWrap) {
    // A wrap of 0 would make DrawCommon treat this as an ordinary draw, so it is refused first,
    // and is not counted.
    if (indexWrap == 0) return KIV_GXM_ERROR_INVALID_VALUE;
    kivhost::gxm::CountDraw(primitive, indexData, indexCount,
                            context ? context->streams[0] : nullptr);
    return DrawCommon(context, primitive, indexFormat, indexData, indexCount, indexWrap);
}

}  // extern "C"
