// Named matrix stacks whose entries cache their inverse, and the four stacks of the GPU layer.
#pragma once

#include <string>
#include <vector>

#include "math/hux/matrix.h"

namespace quv::graph {

class TransformStack {
public:
    struct Elem {
        quv::math::matrix _value = quv::math::matrix::Identity();
        quv::math::matrix _inverse = quv::math::matrix::Identity();
        bool _inverse_valid = true;
        unsigned _inverse_pos = 0;
        bool _orthonormal = true;
    };

    TransformStack(unsigned capacity, const char* name);

    // A new top copying the current one (it reaches the inverse below until its value
    // changes); ignored at capacity.
    void Push();
    void Pop();
    void LoadIdentity();
    void Load(const quv::math::matrix& m);
    void Translate(quv::math::v3 t);
    void Scale(quv::math::v3 s);
    const quv::math::matrix& Top() const { return _data[_size - 1]._value; }
    // The inverse of the top, computed at most once per change of its value.
    const quv::math::matrix& Inverse();
    unsigned Size() const { return _size; }
    const Elem& TopElem() const { return _data[_size - 1]; }
    const std::string& Name() const { return _name; }
    // Inverses computed so far (fast and general).
    unsigned InverseCount(bool orthonormal) const {
        return orthonormal ? m_fast_inverses : m_general_inverses;
    }

private:
    void load(const quv::math::matrix& m, bool orthonormal);

    std::vector<Elem> _data;
    unsigned _size = 0;
    std::string _name;
    unsigned m_fast_inverses = 0;
    unsigned m_general_inverses = 0;
};

namespace glwrap_internal {
struct MatricesBase {
    TransformStack _projection{8, "Projection"};
    TransformStack _model{32, "Model"};
    TransformStack _view{8, "View"};
    TransformStack _texture{4, "Texture"};

    TransformStack& ProjectionMatrix() { return _projection; }
    TransformStack& ModelMatrix() { return _model; }
    TransformStack& ViewMatrix() { return _view; }
    // model, then view, then projection applied to a point.
    quv::math::matrix GetMVP() const { return _projection.Top() * _view.Top() * _model.Top(); }
};
}  // namespace glwrap_internal

}  // namespace quv::graph
