// Rectangular vertex meshes in graphics memory drawn as one triangle strip, their strip
// indices, and the clipping of a segment against a half-space.
#pragma once

#include <kiv/gxm.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "graphics/arl/gxm/arl_instance.h"
#include "graphics/arl/gxm/vertex_array.h"
#include "math/vector.h"

namespace quv::graph {

// Appends (or, without a vector, only counts) the strip indices of a grid of size.x vertices
// by size.y rows; returns the length of the first strip with its joining indices (0 when only
// counting). One strip joins the rows through degenerate triangles, four indices a join.
template <typename Vector>
size_t GridStripIndexing(Vector* _Indexes, quv::math::v2i size, bool _OneStrip,
                         size_t& _NumIndexes) {
    using Index = typename Vector::value_type;
    _NumIndexes = 0;
    if (_Indexes) Vector().swap(*_Indexes);
    const int row_len = size._x;
    const int num_rows = size._y;
    Index index_1 = 0;
    Index index_2 = static_cast<Index>(row_len);
    size_t row_size = 0;
    for (int s = 0; s + 1 < num_rows; ++s) {
        for (int k = 0; k < row_len; ++k) {
            if (_Indexes) {
                _Indexes->push_back(index_1);
                _Indexes->push_back(index_2);
            }
            _NumIndexes += 2;
            ++index_1;
            ++index_2;
        }
        if (_OneStrip && s < num_rows - 2) {
            if (_Indexes) {
                _Indexes->push_back(static_cast<Index>(index_2 - 1));
                for (int k = 0; k < 3; ++k) _Indexes->push_back(index_1);
            }
            _NumIndexes += 4;
        }
        if (row_size == 0 && _Indexes) row_size = _Indexes->size();
    }
    return row_size;
}

// Clips a-b to the half-space n . (p - o) >= 0: 0 both inside, 3 both outside (unchanged),
// 1 when a was moved onto the plane, 2 when b was. The crossing is exact for a unit n only.
template <typename T>
unsigned ClipSegment(T& a, T& b, T o, T n) {
    const float da = n.dot(a - o).f();
    const float db = n.dot(b - o).f();
    const bool a_in = da >= 0.0f;
    const bool b_in = db >= 0.0f;
    if (a_in && b_in) return 0;
    if (!a_in && !b_in) return 3;
    const T h = a - n * da;
    const float alpha = n.dot(h - a).f() / (db - da);
    const T i = a + (b - a) * alpha;
    if (!a_in) {
        a = i;
        return 1;
    }
    b = i;
    return 2;
}

template <typename V>
class Grid {
public:
    // Fills one vertex from its (u, v) in [0, 1]^2.
    class Fun_uv {
    public:
        virtual V eval(quv::math::v2 uv) = 0;
        virtual ~Fun_uv() = default;
    };

    // Above this many indices a grid needs 32-bit indices.
    static constexpr size_t kMaxShortIndices = 0x10000;

    Grid() = default;
    Grid(quv::math::v2i a_size, quv::common::SharedPtr<arl::VertexArraySpec> specs,
         quv::common::SharedPtr<arl::VramAllocator> al)
        : m_size(a_size) {
        if (a_size._x <= 0 || a_size._y <= 0) return;
        m_vertices = arl::VertexArray(al, specs, nullptr, unsigned(a_size._x) * unsigned(a_size._y),
                                      arl::STATIC_DRAW);
        size_t count = 0;
        GridStripIndexing<std::vector<unsigned>>(nullptr, a_size, true, count);
        if (count > kMaxShortIndices)
            build_indices<std::vector<unsigned>>(arl::INDEX_UINT, al);
        else
            build_indices<std::vector<unsigned short>>(arl::INDEX_USHORT, al);
    }

    size_t numIndices() const { return m_indices_size; }
    size_t width() const { return size_t(m_size._x); }
    size_t height() const { return size_t(m_size._y); }
    size_t rowIndices() const { return m_indices_row_size; }
    const std::optional<arl::IndexArray>& indices() const { return m_indices; }

    // Grids under two vertices wide or high have no area and no (u, v) step: left as they are.
    void eval(Fun_uv* f) {
        if (m_indices_size == 0 || m_size._x < 2 || m_size._y < 2) return;
        auto* out = static_cast<V*>(m_vertices.Address());
        if (!out) return;
        const float rx = 1.0f / float(m_size._x - 1);
        const float ry = 1.0f / float(m_size._y - 1);
        for (int r = 0; r < m_size._y; ++r)
            for (int c = 0; c < m_size._x; ++c)
                *out++ = f->eval(quv::math::v2(float(c) * rx, float(r) * ry));
    }

    void drawBegin(arl::ArlInstance& gl) {
        if (m_indices_size == 0 || m_vertices.empty()) return;
        gl.m_enabled_vertex_attributes |= m_vertices.m_spec->m_enabled;
        gl.m_enabled_streams |= 1u;
        kivGxmSetVertexStream(gl.GetRawContext(), 0, m_vertices.Address());
    }
    void drawEnd(arl::ArlInstance& gl) {
        if (m_indices_size == 0) return;
        gl.m_enabled_vertex_attributes = 0;
        gl.m_enabled_streams = 0;
    }

    // num_rows 0 draws every strip, 2 and more the strips between the first num_rows rows
    // (never more indices than the grid has), 1 and negative counts nothing.
    void drawSingle(arl::ArlInstance& gl, int num_rows) {
        if (m_indices_size == 0 || !m_indices) return;
        size_t count = 0;
        if (num_rows == 0)
            count = m_indices_size;
        else if (num_rows >= 2)
            count = std::min(size_t(num_rows - 1) * m_indices_row_size, m_indices_size);
        if (count) m_indices->draw(gl, m_prim, count);
    }
    void draw(arl::ArlInstance& gl, int num_rows) {
        drawBegin(gl);
        drawSingle(gl, num_rows);
        drawEnd(gl);
    }

    arl::Primitive m_prim = arl::TRIANGLE_STRIP;
    arl::VertexArray m_vertices;

private:
    template <typename Vector>
    void build_indices(arl::IndexType type, quv::common::SharedPtr<arl::VramAllocator> al) {
        Vector indices;
        m_indices_row_size = GridStripIndexing(&indices, m_size, true, m_indices_size);
        m_indices.emplace(std::move(al), type, indices.data(),
                          uint32_t(indices.size() * sizeof(typename Vector::value_type)));
    }

    std::optional<arl::IndexArray> m_indices;
    size_t m_indices_size = 0;
    quv::math::v2i m_size{0, 0};
    size_t m_indices_row_size = 0;
};

}  // namespace quv::graph
