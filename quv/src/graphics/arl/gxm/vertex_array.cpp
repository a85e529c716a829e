// Vertex layouts, vertex and index arrays, and the non-indexed draws.
#include "graphics/arl/gxm/vertex_array.h"

#include <cstring>
#include <vector>

#include "graphics/arl/gxm/arl_instance.h"

namespace quv::graph::arl {
namespace {

using S = VertexArraySpec;

// Describes how float attributes lie in a vertex, puts vertices and indices into graphics memory
// and issues draws. The predefined layouts and the attrib_info overloads both end in AppendPacked,
// which works out offsets and the vertex size and appends to a VertexArraySpec. That spec's stride
// then sizes a VertexArray's buffer. Non-indexed draws go through the built-in index arrays held
// by the ArlInstance, so the size of those arrays bounds what they can reach.
struct Layout {
    S::Semantic semantic[4];
    int count[4];
};

// The predefined layouts: up to four (semantic, float count) pairs each, a count of 0 ending.
const Layout kLayouts[S::NUM_PREDEFINED] = {
    {{S::POSITION}, {2}},
    {{S::POSITION}, {3}},
    {{S::POSITION}, {4}},
    {{S::TEXCOORD0}, {2}},
    {{S::TEXCOORD0}, {3}},
    {{S::TEXCOORD0}, {4}},
    {{S::TEXCOORD1}, {2}},
    {{S::TEXCOORD1}, {3}},
    {{S::TEXCOORD1}, {4}},
    {{S::COLOR0}, {2}},
    {{S::COLOR0}, {3}},
    {{S::COLOR0}, {4}},
    {{S::NORMAL}, {3}},
    {{S::POSITION, S::COLOR0}, {4, 4}},
    {{S::POSITION, S::NORMAL}, {3, 3}},
    {{S::POSITION, S::NORMAL}, {4, 4}},
    {{S::POSITION, S::TEXCOORD0}, {2, 2}},
    {{S::POSITION, S::TEXCOORD0}, {2, 3}},
    {{S::POSITION, S::TEXCOORD0}, {2, 4}},
    {{S::POSITION, S::TEXCOORD0}, {3, 2}},
    {{S::POSITION, S::TEXCOORD0, S::NORMAL}, {3, 2, 3}},
    {{S::POSITION, S::TEXCOORD0}, {4, 4}},
    {{S::POSITION, S::TEXCOORD2}, {4, 4}},
    {{S::POSITION, S::TEXCOORD0, S::TEXCOORD1}, {4, 4, 4}},
    {{S::POSITION, S::TEXCOORD1}, {4, 4}},
    {{S::POSITION, S::NORMAL, S::TEXCOORD0}, {4, 4, 4}},
    {{S::POSITION, S::COLOR0, S::TEXCOORD0}, {4, 4, 4}},
    {{S::POSITION, S::COLOR0, S::TEXCOORD1}, {4, 4, 4}},
    {{S::POSITION, S::COLOR0, S::TEXCOORD0, S::TEXCOORD1}, {4, 4, 4, 4}},
    {{S::TEXCOORD0, S::TEXCOORD1}, {4, 4}},
    {{S::TEXCOORD0, S::TEXCOORD1, S::TEXCOORD2}, {4, 4, 4}},
    {{S::TEXCOORD0, S::TEXCOORD1, S::TEXCOORD2, S::TEXCOORD3}, {4, 4, 4, 4}},
};

constexpr uint32_t kDefaultIndices = 65536;
constexpr uint32_t kLines = 32768;

// Packed floats: the first attribute at `first`, each later one at `base` plus the floats
// before it.
void AppendPacked(S& spec, const S::Semantic* semantic, const int* count, int n, uint16_t first,
                  uint16_t base) {
    // The floats are summed before anything is appended because every attribute carries the full
    // vertex size. Counts 3, 2, 3 with first and base 0 give offsets 0, 12 and 20 and a size of 32
    // bytes.
    uint32_t floats = 0;
    for (int i = 0; i < n; ++i) floats += uint32_t(count[i]);
    uint32_t before = 0;
    for (int i = 0; i < n; ++i) {
        spec.append(semantic[i], count[i], i == 0 ? first : uint16_t(base + 4 * before),
                    4 * floats);
        before += uint32_t(count[i]);
    }
}

}  // namespace

int VertexArraySpec::_count = 0;

VertexArraySpec::VertexArraySpec(IndexSource source) : m_index_source(source) {
    ++_count;
}

VertexArraySpec::~VertexArraySpec() {
    --_count;
}

bool VertexArraySpec::append(Semantic semantic, int32_t count, uint16_t offset,
                             uint32_t vertex_bytes) {
    if (m_num_attribs >= kMaxAttribs) return false;
    m_attribs[m_num_attribs++] = {semantic, count, VERTEX_FLOAT, vertex_bytes, offset};
    // The first attribute fixes the stride; later appends leave it alone, even with another vertex
    // size.
    if (m_stride == 0) m_stride = vertex_bytes;
    // Shifting a 32-bit value by 32 or more is undefined, so SEMANTICS_UNSET takes a slot but sets
    // no bit. POSITION and TEXCOORD0 together give 1 | 8 = 9.
    if (semantic < 32) m_enabled |= 1u << semantic;
    return true;
}

void VertexArraySpec::attribInfo(Predefined p, uint16_t offset) {
    if (p >= NUM_PREDEFINED) return;
    const Layout& l = kLayouts[p];
    // Counts not given in a table row are zero, so the scan stops at the first of them; the bound
    // of 4 ends it for rows that use all four pairs.
    int n = 0;
    while (n < 4 && l.count[n]) ++n;
    // The offset moves the first attribute only; the others keep their packed places.
    AppendPacked(*this, l.semantic, l.count, n, offset, 0);
}

void attrib_info(VertexArraySpec& spec, S::Semantic s1, int c1, S::Semantic s2, int c2,
                 uint16_t offset) {
    const S::Semantic s[] = {s1, s2};
    const int c[] = {c1, c2};
    // Passing the offset as both first and base moves the whole group: offset 16 with counts 3 and
    // 2 places the attributes at 16 and 28.
    AppendPacked(spec, s, c, 2, offset, offset);
}

void attrib_info(VertexArraySpec& spec, S::Semantic s1, int c1, S::Semantic s2, int c2,
                 S::Semantic s3, int c3, uint16_t offset) {
    const S::Semantic s[] = {s1, s2, s3};
    const int c[] = {c1, c2, c3};
    AppendPacked(spec, s, c, 3, offset, offset);
}

void attrib_info(VertexArraySpec& spec, S::Semantic s1, int c1, S::Semantic s2, int c2,
                 S::Semantic s3, int c3, S::Semantic s4, int c4, uint16_t offset) {
    const S::Semantic s[] = {s1, s2, s3, s4};
    const int c[] = {c1, c2, c3, c4};
    AppendPacked(spec, s, c, 4, offset, offset);
}

VertexArray::VertexArray(quv::common::SharedPtr<VramAllocator> alloc,
                         quv::common::SharedPtr<VertexArraySpec> spec, const void* data,
                         unsigned num_vertices, BufferUsage) {
    if (!spec) return;
    quv::common::SharedPtr<ArrayBufferRef> ref(new ArrayBufferRef);
    if (!ref) return;
    ref->m_buffer = quv::common::SharedPtr<VramBufferObject>(new VramBufferObject(alloc));
    // Multiplied in 64 bits so that an oversized request is refused instead of wrapping: 268435456
    // vertices of 16 bytes make 4294967296, which would become 0 in 32 bits.
    const uint64_t bytes = uint64_t(num_vertices) * spec->m_stride;
    if (!ref->m_buffer || bytes > 0xFFFFFFFFu || !ref->m_buffer->Allocate(uint32_t(bytes))) return;
    if (data) std::memcpy(ref->m_buffer->Address(), data, size_t(bytes));
    // Both members are set last, so every early return above leaves the array empty.
    m_spec = std::move(spec);
    m_buffer = std::move(ref);
}

bool VertexArray::DrawArrays(ArlInstance& gl, Primitive mode, int first, size_t count) {
    const IndexArray* indices = gl.get_default_index_array();
    uint64_t start = uint64_t(first);
    uint64_t n = count;
    if (first < 0) return false;
    if (mode == LINES) {
        indices = gl.get_line_index_array();
        n = 2 * uint64_t(count);
        start = 2 * uint64_t(first) - uint64_t(first % 2);
        if (start + n > 4 * kLines) return false;
    } else if (start + n > kDefaultIndices) {
        return false;
    }
    if (!indices || !indices->Address()) return false;
    const uint8_t* base = static_cast<const uint8_t*>(indices->Address());
    kivGxmDraw(gl.GetRawContext(), mode, gl.get_default_index_array()->m_type,
               base + start * indices->get_index_size(), uint32_t(n));
    gl.m_uniform_buffer_lock = ShaderBase::kBothStages;
    return true;
}

bool VertexArray::DrawArraysInstanced(ArlInstance& gl, Primitive mode, int count,
                                      size_t index_wrap) {
    const IndexArray* indices = gl.get_default_index_array();
    if (count < 0 || uint64_t(count) > kDefaultIndices || !indices || !indices->Address())
        return false;
    kivGxmDrawInstanced(gl.GetRawContext(), mode, indices->m_type, indices->Address(),
                        uint32_t(count), uint32_t(index_wrap));
    gl.m_uniform_buffer_lock = ShaderBase::kBothStages;
    return true;
}

IndexArray::IndexArray(quv::common::SharedPtr<VramAllocator> alloc, IndexType type,
                       const void* data, uint32_t bytes)
    : m_type(type) {
    m_buffer.m_buffer = quv::common::SharedPtr<VramBufferObject>(new VramBufferObject(alloc));
    // When the allocation fails, Address() is null and Count() is 0, which makes draw and
    // drawInstanced return without drawing.
    if (m_buffer.m_buffer && m_buffer.m_buffer->Allocate(bytes) && data)
        std::memcpy(m_buffer.m_buffer->Address(), data, bytes);
}

void IndexArray::draw(ArlInstance& gl, Primitive mode, size_t count) const {
    // Count() is in indices, not bytes: a 12-byte buffer holds 6 indices of 16 bits or 3 of 32.
    if (!Address() || count > Count()) return;
    kivGxmDraw(gl.GetRawContext(), mode, m_type, Address(), uint32_t(count));
    gl.m_uniform_buffer_lock = ShaderBase::kBothStages;
}

void IndexArray::drawInstanced(ArlInstance& gl, Primitive mode, size_t count,
                               size_t index_wrap) const {
    if (!Address() || count > Count()) return;
    kivGxmDrawInstanced(gl.GetRawContext(), mode, m_type, Address(), uint32_t(count),
                        uint32_t(index_wrap));
    gl.m_uniform_buffer_lock = ShaderBase::kBothStages;
}

namespace {
std::vector<uint16_t> LineIndices() {
    std::vector<uint16_t> words(4 * kLines);
    for (uint32_t k = 0; k < kLines; ++k) {
        words[4 * k] = uint16_t(2 * k);
        words[4 * k + 1] = uint16_t(2 * k + 1);
        words[4 * k + 2] = k == 0 ? 2 : 0;
        words[4 * k + 3] = KIV_GXM_EDGE_ENABLE_01;
    }
    return words;
}
}  // namespace

// The temporary vector lives until the base constructor has returned, and that constructor copies
// from it without keeping the pointer.
LineIndexArray::LineIndexArray(quv::common::SharedPtr<VramAllocator> alloc)
    : IndexArray(std::move(alloc), INDEX_USHORT, LineIndices().data(), 4 * kLines * 2) {}

// The caller owns the returned array.
IndexArray* MakeDefaultIndexArray(quv::common::SharedPtr<VramAllocator> alloc) {
    std::vector<uint16_t> indices(kDefaultIndices);
    for (uint32_t i = 0; i < kDefaultIndices; ++i) indices[i] = uint16_t(i);
    return new IndexArray(std::move(alloc), INDEX_USHORT, indices.data(), kDefaultIndices * 2);
}

}  // namespace quv::graph::arl
