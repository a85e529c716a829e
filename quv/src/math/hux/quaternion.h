// Rotations as quaternions: x, y, z the vector part, w the scalar part, Hamilton products.
#pragma once

#include "math/hux/matrix.h"
#include "math/vector.h"

namespace quv::math {

class alignas(16) quaternion {
public:
    v4 _val;

    quaternion() : _val(v4::_0001()) {}
    explicit quaternion(v4 value) : _val(value) {}
    quaternion(float x, float y, float z, float w) : _val(x, y, z, w) {}
    // The rotation of the upper-left 3x3 block, by the trace method; not normalised.
    explicit quaternion(matrix const& mat);

    static quaternion Identity() { return quaternion(); }

    v4 tov4() const { return _val; }
    void set_x(float value) { _val.set_x(value); }
    void set_y(float value) { _val.set_y(value); }
    void set_z(float value) { _val.set_z(value); }
    void set_w(float value) { _val.set_w(value); }

    // A pure rotation for any non-zero length; the zero quaternion gives the identity.
    matrix toMatrix(float epsilon) const;
    void toAxisAngle(v3& axis, float& angle) const;
    quaternion inverse() const;
    quaternion log(float epsilon) const;
    quaternion exp(float epsilon) const;
    static quaternion Slerp(quaternion q0i, quaternion q1i, float t, float epsilon);

    v1 norm() const { return _val.lensqr(); }
    v1 dot(quaternion const& o) const { return _val.dot(o._val); }
    quaternion unit() const { return quaternion(_val.unit()); }
    // q or -q, whichever lies on the shorter arc from `from`.
    quaternion Shortest(quaternion const& from) const {
        return dot(from).f() < 0.0f ? quaternion(-_val) : *this;
    }

    quaternion operator+(quaternion const& o) const { return quaternion(_val + o._val); }
    quaternion operator*(float s) const { return quaternion(_val * s); }
    quaternion operator*(quaternion const& o) const;
    quaternion& operator*=(quaternion const& o) { return *this = *this * o; }
    bool operator==(quaternion const& o) const { return _val == o._val; }

    static quaternion FromEulerAnglesXYZ(v3 angles);
    static quaternion FromEulerAnglesXZY(v3 angles);
    static quaternion FromEulerAnglesYXZ(v3 angles);
    static quaternion FromEulerAnglesYZX(v3 angles);
    static quaternion FromEulerAnglesZXY(v3 angles);
    static quaternion FromEulerAnglesZYX(v3 angles);
};

}  // namespace quv::math
