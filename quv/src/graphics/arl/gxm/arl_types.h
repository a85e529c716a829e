// The GPU layer's shared vocabulary: flag masks over enumerations, fixed-capacity stacks,
// rectangles, primitive and index enumerations, and the pixel modes it stores textures in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "math/vector.h"

#include "misc/image/image/image_types.h"

namespace quv::common {

// A 32-bit mask whose bit N stands for enumerator N of E.
template <class E, class W = unsigned int>
class EnumFlag {
public:
    EnumFlag() = default;
    EnumFlag(E bit) : m_bits(W(1) << unsigned(bit)) {}
    static EnumFlag FromBits(W bits) {
        EnumFlag f;
        f.m_bits = bits;
        return f;
    }
    bool IsSet(E bit) const { return (m_bits >> unsigned(bit)) & 1u; }
    EnumFlag& Set(E bit) {
        m_bits |= W(1) << unsigned(bit);
        return *this;
    }
    EnumFlag& Clear(E bit) {
        m_bits &= ~(W(1) << unsigned(bit));
        return *this;
    }
    EnumFlag operator|(E bit) const { return FromBits(m_bits | (W(1) << unsigned(bit))); }
    EnumFlag operator|(EnumFlag o) const { return FromBits(m_bits | o.m_bits); }
    bool operator==(EnumFlag o) const { return m_bits == o.m_bits; }
    W Bits() const { return m_bits; }

private:
    W m_bits = 0;
};

// A stack of at most N entries that never drops its last one.
template <class T, unsigned N>
class StaticStack {
public:
    explicit StaticStack(const T& initial = T()) { _stack[0] = initial; }
    T& top() { return _stack[_size - 1]; }
    const T& top() const { return _stack[_size - 1]; }
    void push() {
        if (_size < N) {
            _stack[_size] = _stack[_size - 1];
            ++_size;
        }
    }
    void pop() {
        if (_size > 1) --_size;
    }
    unsigned size() const { return _size; }

private:
    unsigned _size = 1;
    T _stack[N] = {};
};

}  // namespace quv::common

namespace quv::graph {

struct ViewportObj {
    int32_t m_x = 0, m_y = 0, m_w = 1, m_h = 1;
    bool operator==(const ViewportObj& o) const {
        return m_x == o.m_x && m_y == o.m_y && m_w == o.m_w && m_h == o.m_h;
    }
};

}  // namespace quv::graph

namespace quv::graph::arl {

class ArlInstance;

constexpr unsigned MAX_SAMPLERS = 8;
constexpr unsigned MAX_MIPS = 16;
constexpr unsigned MAX_MIPS_LEVELS = 12;
extern const quv::math::v2i TILE_SIZE;

using TextureFormat = ImageMode;
using ShaderHash = uint32_t;

enum ShaderType : uint32_t { FRAGMENT_SHADER = 0, VERTEX_SHADER = 1 };

enum Primitive : uint32_t {
    TRIANGLES = 0,
    POINTS = 0x08000000,
    TRIANGLE_STRIP = 0x0C000000,
    TRIANGLE_FAN = 0x10000000,
    LINES = 0x14000000,
};

enum IndexType : uint32_t { INDEX_USHORT = 0, INDEX_UINT = 0x01000000 };

enum IndexSource : uint32_t {
    SOURCE_INDEX_USHORT = 0,
    SOURCE_INDEX_UINT = 1,
    SOURCE_INSTANCE_USHORT = 2,
    SOURCE_INSTANCE_UINT = 3,
};

enum VertexDataType : uint32_t {
    VERTEX_UBYTE = 0,
    VERTEX_BYTE = 1,
    VERTEX_USHORT = 2,
    VERTEX_SHORT = 3,
    VERTEX_UBYTE_N = 4,
    VERTEX_BYTE_N = 5,
    VERTEX_USHORT_N = 6,
    VERTEX_SHORT_N = 7,
    VERTEX_HALF_FLOAT = 8,
    VERTEX_FLOAT = 9,
    VERTEX_INT = 0xFFFFFFFF,
    VERTEX_UINT = 0xFFFFFFFF,
};

enum BufferUsage : uint32_t { STREAM_DRAW = 0, STATIC_DRAW = 3, DYNAMIC_DRAW = 6 };
enum BufferTarget : uint32_t {
    ARRAY_BUFFER = 0,
    ELEMENT_ARRAY_BUFFER = 1,
    PIXEL_PACK_BUFFER = 2,
    PIXEL_UNPACK_BUFFER = 3,
};
enum BufferAccess : uint32_t { READ_ONLY = 0, WRITE_ONLY = 1, READ_WRITE = 2 };

// Bytes of one pixel of a mode the GPU layer stores uncompressed; 0 for every other mode.
unsigned BytesPerPixel(ImageMode mode);

}  // namespace quv::graph::arl
