// Vertex layouts with the 32 predefined formats, vertex arrays over graphics memory, the
// built-in index arrays and the draw calls issued through them.
#pragma once

#include "graphics/arl/gxm/vram_allocator.h"

namespace quv::graph::arl {

class VertexArraySpec {
public:
    enum Semantic : uint32_t {
        POSITION = 0,
        NORMAL = 1,
        COLOR = 2,
        COLOR0 = 2,
        TEXCOORD0 = 3,
        TEXCOORD1 = 4,
        TEXCOORD2 = 5,
        TEXCOORD3 = 6,
        TEXCOORD4 = 7,
        TEXCOORD5 = 8,
        TEXCOORD6 = 9,
        TEXCOORD7 = 10,
        TEXCOORD8 = 11,
        TEXCOORD9 = 12,
        TANGENT = 10,
        BINORMAL = 11,
        NUM_SEMANTICS = 12,
        SEMANTICS_UNSET = 0xFFFFFFFF,
    };

    enum Predefined : uint32_t {
        POSITION_2F,
        POSITION_3F,
        POSITION_4F,
        TEXCOORD0_2F,
        TEXCOORD0_3F,
        TEXCOORD0_4F,
        TEXCOORD1_2F,
        TEXCOORD1_3F,
        TEXCOORD1_4F,
        COLOR0_2F,
        COLOR0_3F,
        COLOR0_4F,
        NORMAL_3F,
        POSITION_4F_COLOR_4F,
        POSITION_3F_NORMAL_3F,
        POSITION_4F_NORMAL_4F,
        POSITION_2F_TEXCOORD0_2F,
        POSITION_2F_TEXCOORD0_3F,
        POSITION_2F_TEXCOORD0_4F,
        POSITION_3F_TEXCOORD0_2F,
        POSITION_3F_TEXCOORD0_2F_NORMAL_3F,
        POSITION_4F_TEXCOORD0_4F,
        POSITION_4F_TEXCOORD2_4F,
        POSITION_4F_TEXCOORD0_4F_TEXCOORD1_4F,
        POSITION_4F_TEXCOORD1_4F,
        POSITION_4F_NORMAL_4F_TEXCOORD0_4F,
        POSITION_4F_COLOR_4F_TEXCOORD0_4F,
        POSITION_4F_COLOR_4F_TEXCOORD1_4F,
        POSITION_4F_COLOR_4F_TEXCOORD0_4F_TEXCOORD1_4F,
        TEXCOORD0_4F_TEXCOORD1_4F,
        TEXCOORD0_4F_TEXCOORD1_4F_TEXCOORD2_4F,
        TEXCOORD0_4F_TEXCOORD1_4F_TEXCOORD2_4F_TEXCOORD3_4F,
        NUM_PREDEFINED,
    };

    struct AttribInfo {
        Semantic m_semantic = SEMANTICS_UNSET;
        int32_t m_size = 0;
        VertexDataType m_type = VERTEX_FLOAT;
        uint32_t m_stride = 0;
        uint16_t m_pointer = 0;
    };

    static constexpr unsigned kMaxAttribs = 12;

    explicit VertexArraySpec(IndexSource source);
    ~VertexArraySpec();
    VertexArraySpec(const VertexArraySpec&) = delete;
    VertexArraySpec& operator=(const VertexArraySpec&) = delete;

    // Appends the attributes of layout p; nothing for p outside the table.
    void attribInfo(Predefined p, uint16_t offset);
    // Appends one float attribute at `offset` bytes; false when all 12 slots are taken.
    bool append(Semantic semantic, int32_t count, uint16_t offset, uint32_t vertex_bytes);

    AttribInfo m_attribs[kMaxAttribs];
    uint32_t m_num_attribs = 0;
    uint32_t m_stride = 0;
    IndexSource m_index_source;
    uint32_t m_enabled = 0;

    // Layouts alive.
    static int _count;
};

// Appends two, three or four float attributes, packed from `offset`.
void attrib_info(VertexArraySpec& spec, VertexArraySpec::Semantic s1, int c1,
                 VertexArraySpec::Semantic s2, int c2, uint16_t offset);
void attrib_info(VertexArraySpec& spec, VertexArraySpec::Semantic s1, int c1,
                 VertexArraySpec::Semantic s2, int c2, VertexArraySpec::Semantic s3, int c3,
                 uint16_t offset);
void attrib_info(VertexArraySpec& spec, VertexArraySpec::Semantic s1, int c1,
                 VertexArraySpec::Semantic s2, int c2, VertexArraySpec::Semantic s3, int c3,
                 VertexArraySpec::Semantic s4, int c4, uint16_t offset);

class VertexArray {
public:
    VertexArray() = default;
    // A buffer of num_vertices vertices of `spec`, filled from `data` when given. When no
    // memory can be had the array stays empty (no layout, no buffer) and draws skip it.
    VertexArray(quv::common::SharedPtr<VramAllocator> alloc,
                quv::common::SharedPtr<VertexArraySpec> spec, const void* data,
                unsigned num_vertices, BufferUsage usage = STATIC_DRAW);

    bool empty() const { return !m_spec || !m_buffer || !m_buffer->m_buffer; }
    void* Address() const { return empty() ? nullptr : m_buffer->m_buffer->Address(); }

    // Draws `count` vertices from `first` through the built-in index arrays; false (nothing
    // drawn) past the 65536 indices or 32768 lines they hold.
    static bool DrawArrays(ArlInstance& gl, Primitive mode, int first, size_t count);
    static bool DrawArraysInstanced(ArlInstance& gl, Primitive mode, int count, size_t index_wrap);

    quv::common::SharedPtr<VertexArraySpec> m_spec;
    quv::common::SharedPtr<ArrayBufferRef> m_buffer;
};

class IndexArray {
public:
    IndexArray(quv::common::SharedPtr<VramAllocator> alloc, IndexType type, const void* data,
               uint32_t bytes);
    unsigned get_index_size() const { return m_type == INDEX_UINT ? 4 : 2; }
    const void* Address() const {
        return m_buffer.m_buffer ? m_buffer.m_buffer->Address() : nullptr;
    }
    uint32_t Count() const {
        return m_buffer.m_buffer ? m_buffer.m_buffer->m_size / get_index_size() : 0;
    }
    void draw(ArlInstance& gl, Primitive mode, size_t count) const;
    void drawInstanced(ArlInstance& gl, Primitive mode, size_t count, size_t index_wrap) const;

    ElementArrayBufferRef m_buffer;
    IndexType m_type;
};

// Four index words a line: two vertices, an undrawn third and the edge mask of the first edge.
class LineIndexArray : public IndexArray {
public:
    LineIndexArray(quv::common::SharedPtr<VramAllocator> alloc);
};

// The identity indices 0 ... 65535.
IndexArray* MakeDefaultIndexArray(quv::common::SharedPtr<VramAllocator> alloc);

}  // namespace quv::graph::arl
