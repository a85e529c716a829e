// The framework's 4x4 single-precision transform: four column vectors, A*B applying B first.
#pragma once

#include "common/string_types.h"
#include "math/vector.h"

namespace quv::math {

class quaternion;

namespace math_matrix {
// The bit of the check that failed in the last isCoordSys call, 0 when it passed.
extern unsigned int coord_sys_error;
// The name of that check, or the empty string.
quv::string GetCoordSysError();
}  // namespace math_matrix

class alignas(16) matrix {
public:
    v4 _x_col;
    v4 _y_col;
    v4 _z_col;
    v4 _w_col;

    matrix() {}
    matrix(v4 x, v4 y, v4 z, v4 w) : _x_col(x), _y_col(y), _z_col(z), _w_col(w) {}
    explicit matrix(quaternion const& q);

    v4& operator[](int index) { return (&_x_col)[index]; }
    v4 operator[](int index) const { return (&_x_col)[index]; }
    v4 x() const { return _x_col; }
    v4 y() const { return _y_col; }
    v4 z() const { return _z_col; }
    v4 w() const { return _w_col; }
    void set_x(v4 column) { _x_col = column; }
    void set_y(v4 column) { _y_col = column; }
    void set_z(v4 column) { _z_col = column; }
    void set_w(v4 column) { _w_col = column; }
    // The 16 floats column after column.
    float* float_ptr() { return _x_col.float_ptr(); }
    float const* float_ptr() const { return _x_col.float_ptr(); }

    v4 operator*(v4 v) const {
        return _x_col * v1(detail::splat<0>(v.mVec)) + _y_col * v1(detail::splat<1>(v.mVec)) +
               _z_col * v1(detail::splat<2>(v.mVec)) + _w_col * v1(detail::splat<3>(v.mVec));
    }
    matrix operator*(matrix const& o) const {
        return matrix(*this * o._x_col, *this * o._y_col, *this * o._z_col, *this * o._w_col);
    }
    // this = this * o: o is applied first.
    matrix& operator*=(matrix const& o) { return *this = *this * o; }
    bool operator==(matrix const& o) const {
        return _x_col == o._x_col && _y_col == o._y_col && _z_col == o._z_col && _w_col == o._w_col;
    }

    static matrix Identity() { return matrix(v4::_1000(), v4::_0100(), v4::_0010(), v4::_0001()); }
    static matrix Zero() { return matrix(v4(0.0f), v4(0.0f), v4(0.0f), v4(0.0f)); }
    static matrix Translation(v3 t) {
        return matrix(v4::_1000(), v4::_0100(), v4::_0010(), t.xyz1());
    }
    // The translation by the x, y, z of t; its w is ignored.
    static matrix Translation(v4 t) { return Translation(t.xyz()); }
    static matrix Scale(v3 s);
    static matrix Translation_x_Scale(v3 t, v3 s);
    static matrix RotationX(float a);
    static matrix RotationY(float a);
    static matrix RotationZ(float a);
    static matrix Frustum(float l, float r, float b, float t, float n, float f);
    static matrix Ortho(float l, float r, float b, float t, float n, float f);
    static matrix Ortho(v3 min, v3 max);
    static matrix Perspective(float fovy, float aspect, float n, float f);
    static matrix Shadow(v4 ground, v4 light);
    static matrix LookAt(v4 eye, v4 center, v4 up, float epsilon);

    matrix transpose() const;
    float determinant3() const;
    // Gauss-Jordan with partial pivoting; a singular matrix gives the identity.
    matrix inverse() const;
    // Inverse of the 3x3 block, translation dropped; a singular block gives the identity.
    matrix inverse3() const;
    // Inverse of a rotation plus translation, without checks.
    matrix inverse1() const;
    bool isCoordSys(float epsilon) const;
    matrix fixedCoordSys() const;
    static quv::string getCoordSysError() { return math_matrix::GetCoordSysError(); }

    v3 extractEulerAnglesXYZ() const;
    v3 extractEulerAnglesXZY() const;
    v3 extractEulerAnglesYXZ() const;
    v3 extractEulerAnglesYZX() const;
    v3 extractEulerAnglesZXY() const;
    v3 extractEulerAnglesZYX() const;

private:
    // Component r of column c.
    float m(int r, int c) const { return (*this)[c].at(r); }
};

}  // namespace quv::math
