// An immediate-mode vertex array: batches written straight into a buffer of graphics memory and
// drawn at once, the buffer's two halves used by alternate frames.
#pragma once

#include <kiv/gxm.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

#include "common/frame_count.h"
#include "common/string_types.h"
#include "graphics/arl/gxm/arl_instance.h"
#include "graphics/arl/gxm/vertex_array.h"

namespace quv::graph {

template <typename T>
class VertexArrayImm {
public:
    VertexArrayImm() = default;
    VertexArrayImm(const VertexArrayImm&) = delete;
    VertexArrayImm& operator=(const VertexArrayImm&) = delete;

    // Once only: room for max_vertices vertices a frame, twice that in the buffer.
    void init(quv::common::SharedPtr<arl::VramAllocator> allocator, size_t max_vertices,
              quv::common::SharedPtr<arl::VertexArraySpec> spec, const char* label) {
        if (_init) return;
        _label = label ? label : "";
        _max_vertices = max_vertices;
        _va = arl::VertexArray(allocator, spec, nullptr, static_cast<unsigned>(2 * max_vertices),
                               arl::DYNAMIC_DRAW);
        _init = true;
    }

    // Switches to the other half of the buffer.
    void clear() {
        _offset = 0;
        _start = _start == 0 ? _max_vertices : 0;
    }

    arl::VertexArray& getVertexArray() { return _va; }
    size_t capacity() const { return _max_vertices; }
    size_t offset() const { return _offset; }
    size_t start() const { return _start; }

    void begin(arl::Primitive prim) {
        _begin_flag = true;
        new_frame_check();
        _prim = prim;
        _num_vertices_written = 0;
        _wptr = static_cast<T*>(_va.Address());
    }

    // Vertices past the frame's room end the batch: nothing of it is drawn.
    void vertex(const T& v) {
        if (!_wptr) return;
        if (static_cast<size_t>(_num_vertices_written) >= room()) {
            _wptr = nullptr;
            return;
        }
        _wptr[_start + _offset + _num_vertices_written] = v;
        ++_num_vertices_written;
    }

    void end() {
        _begin_flag = false;
        if (!_wptr) return;
        arl::ArlInstance& gl = arl::Gl();
        gl.m_enabled_vertex_attributes |= _va.m_spec->m_enabled;
        gl.m_enabled_streams |= 1u;
        // The stream starts at the batch's first vertex, so a draw reads (and the host uploads)
        // only the batch, not every vertex written before it in the frame.
        T* first = static_cast<T*>(_va.Address()) + _start + _offset;
        kivGxmSetVertexStream(gl.GetRawContext(), 0, first);
        arl::VertexArray::DrawArrays(gl, _prim, 0, static_cast<size_t>(_num_vertices_written));
        gl.m_enabled_vertex_attributes = 0;
        gl.m_enabled_streams = 0;
        _offset += static_cast<size_t>(_num_vertices_written);
        _num_vertices_written = 0;
        _wptr = nullptr;
    }

    // One batch copied and drawn; a batch that does not fit is skipped and still uses up its
    // room, so later batches of the frame are skipped as well.
    void draw(arl::Primitive prim, size_t count, const void* data) {
        new_frame_check();
        if (count > room()) {
            _offset = count > std::numeric_limits<size_t>::max() - _offset
                          ? std::numeric_limits<size_t>::max()
                          : _offset + count;
            return;
        }
        begin(prim);
        if (!_wptr) return;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
        // A draw of no vertices may come with no data: nothing to copy. (The compiler does not
        // see that room() bounds count here, and warns of a copy larger than memory that
        // overlaps itself.)
        if (count) std::memcpy(_wptr + _start + _offset, data, count * sizeof(T));
#pragma GCC diagnostic pop
        _num_vertices_written = static_cast<int>(count);
        end();
    }

    void draw(arl::Primitive prim, std::vector<T>& v) {
        if (!v.empty()) draw(prim, v.size(), v.data());
    }

private:
    // The first batch of a frame switches halves.
    void new_frame_check() {
        const unsigned frame = quv::common::FrameCount();
        if (_frame != frame) clear();
        _frame = frame;
    }
    size_t room() const { return _offset >= _max_vertices ? 0 : _max_vertices - _offset; }

    size_t _max_vertices = 0;
    size_t _offset = 0;
    size_t _start = 0;
    arl::VertexArray _va;
    unsigned _frame = 0;
    arl::Primitive _prim = arl::TRIANGLES;
    int _num_vertices_written = 0;
    bool _begin_flag = false;
    T* _wptr = nullptr;
    quv::basic_string<char> _label;
    bool _init = false;
};

}  // namespace quv::graph
