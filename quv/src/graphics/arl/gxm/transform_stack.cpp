// Matrix stacks with cached inverses.
#include "graphics/arl/gxm/transform_stack.h"

namespace quv::graph {

// Keeps a fixed-capacity stack of matrices in which changes touch the top entry alone and inverses
// are worked out on request. Loading a matrix, translating or scaling marks the top's inverse
// stale, and Inverse() computes and stores it the next time it is asked for. The constructor
// pushes one entry and Pop keeps the last, because every access to the top indexes _size - 1.
TransformStack::TransformStack(unsigned capacity, const char* name)
    : _data(capacity ? capacity : 1), _name(name ? name : "") {
    Push();
}

void TransformStack::Push() {
    if (_size >= _data.size()) return;
    Elem& e = _data[_size];
    if (_size == 0) {
        e = Elem{};
    } else {
        const Elem& top = _data[_size - 1];
        e._value = top._value;
        e._inverse_valid = top._inverse_valid;
        // The index is copied, not the inverse matrix: an entry pushed twice above slot 0 still
        // reads slot 0 until its own value changes.
        e._inverse_pos = top._inverse_pos;
        e._orthonormal = top._orthonormal;
    }
    ++_size;
}

void TransformStack::Pop() {
    if (_size > 1) --_size;
}

void TransformStack::LoadIdentity() {
    Elem& e = _data[_size - 1];
    e._value = e._inverse = quv::math::matrix::Identity();
    e._inverse_pos = _size - 1;
    e._inverse_valid = e._orthonormal = true;
}

void TransformStack::load(const quv::math::matrix& m, bool orthonormal) {
    Elem& e = _data[_size - 1];
    e._value = m;
    e._inverse_valid = false;
    e._inverse_pos = _size - 1;
    e._orthonormal = orthonormal;
}

void TransformStack::Load(const quv::math::matrix& m) {
    load(m, false);
}

void TransformStack::Translate(quv::math::v3 t) {
    Elem& e = _data[_size - 1];
    e._value = e._value * quv::math::matrix::Translation(t);
    // The orthonormal flag stays as it was, since a translation does not disturb the rotation
    // part; Scale has to clear it.
    e._inverse_valid = false;
    e._inverse_pos = _size - 1;
}

void TransformStack::Scale(quv::math::v3 s) {
    Elem& e = _data[_size - 1];
    e._value = e._value * quv::math::matrix::Scale(s);
    e._inverse_valid = false;
    e._inverse_pos = _size - 1;
    e._orthonormal = false;
}

const quv::math::matrix& TransformStack::Inverse() {
    Elem& e = _data[_size - 1];
    if (!e._inverse_valid) {
        e._inverse_pos = _size - 1;
        e._inverse_valid = true;
        if (e._orthonormal) {
            e._inverse = e._value.inverse1();
            ++m_fast_inverses;
        } else {
            e._inverse = e._value.inverse();
            ++m_general_inverses;
        }
    }
    return _data[e._inverse_pos]._inverse;
}

}  // namespace quv::graph
