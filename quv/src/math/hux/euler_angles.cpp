// Euler angles in the six axis orders: extraction from a rotation matrix and construction of
// the matching quaternion. For the order ABC the rotation is R_A * R_B * R_C.
#include "math/hux/matrix.h"
#include "math/hux/quaternion.h"
#include "std/stdc/kiv_quv_math.h"

namespace quv::math {

namespace {

float asin_clamped(float x) {
    return kiv_quv_asinf(clamp(x, -1.0f, 1.0f));
}

// The row of the extraction table chosen by the test element e: e >= 1, -1 < e < 1, or the
// rest (e <= -1 and not-a-number).
enum class EulerCase { AtPlusOne, General, AtMinusOne };

EulerCase classify(float e) {
    if (e >= 1.0f) return EulerCase::AtPlusOne;
    if (e > -1.0f) return EulerCase::General;
    return EulerCase::AtMinusOne;
}

// Sines and cosines of the half angles.
struct HalfAngles {
    float sx, sy, sz, cx, cy, cz;
};

HalfAngles half_angles(v3 angles) {
    v3 h = angles * 0.5f;
    v3 s = h.sin(), c = h.cos();
    return {s.extract_x(), s.extract_y(), s.extract_z(),
            c.extract_x(), c.extract_y(), c.extract_z()};
}

// One row of the construction table: the first term's four products times a sign vector,
// plus the second term's products. The signs say whether each lane's second term is added.
quaternion compose(v3 angles, v4 signs) {
    HalfAngles a = half_angles(angles);
    v4 first(a.sx * a.cy * a.cz, a.cx * a.sy * a.cz, a.cx * a.cy * a.sz, a.cx * a.cy * a.cz);
    v4 second(a.cx * a.sy * a.sz, a.sx * a.cy * a.sz, a.sx * a.sy * a.cz, a.sx * a.sy * a.sz);
    return quaternion(first + second * signs);
}

}  // namespace

v3 matrix::extractEulerAnglesXYZ() const {
    switch (classify(m(0, 2))) {
        case EulerCase::AtPlusOne:
            return v3(kiv_quv_atan2f(m(1, 0), m(1, 1)), HALFPI, 0.0f);
        case EulerCase::General:
            return v3(kiv_quv_atan2f(-m(1, 2), m(2, 2)), asin_clamped(m(0, 2)),
                      kiv_quv_atan2f(-m(0, 1), m(0, 0)));
        default:
            return v3(-kiv_quv_atan2f(m(1, 0), m(1, 1)), -HALFPI, 0.0f);
    }
}

v3 matrix::extractEulerAnglesXZY() const {
    switch (classify(m(0, 1))) {
        case EulerCase::AtPlusOne:
            return v3(kiv_quv_atan2f(-m(2, 0), m(2, 2)), 0.0f, -HALFPI);
        case EulerCase::General:
            return v3(kiv_quv_atan2f(m(2, 1), m(1, 1)), kiv_quv_atan2f(m(0, 2), m(0, 0)),
                      asin_clamped(-m(0, 1)));
        default:
            return v3(kiv_quv_atan2f(m(2, 0), m(2, 2)), 0.0f, HALFPI);
    }
}

v3 matrix::extractEulerAnglesYXZ() const {
    switch (classify(m(1, 2))) {
        case EulerCase::AtPlusOne:
            return v3(-HALFPI, kiv_quv_atan2f(-m(0, 1), m(0, 0)), 0.0f);
        case EulerCase::General:
            return v3(asin_clamped(-m(1, 2)), kiv_quv_atan2f(m(0, 2), m(2, 2)),
                      kiv_quv_atan2f(m(1, 0), m(1, 1)));
        default:
            return v3(HALFPI, kiv_quv_atan2f(m(0, 1), m(0, 0)), 0.0f);
    }
}

v3 matrix::extractEulerAnglesYZX() const {
    switch (classify(m(1, 0))) {
        case EulerCase::AtPlusOne:
            return v3(0.0f, kiv_quv_atan2f(m(2, 1), m(2, 2)), HALFPI);
        case EulerCase::General:
            return v3(kiv_quv_atan2f(-m(1, 2), m(1, 1)), kiv_quv_atan2f(-m(2, 0), m(0, 0)),
                      asin_clamped(m(1, 0)));
        default:
            return v3(0.0f, -kiv_quv_atan2f(m(2, 1), m(2, 2)), -HALFPI);
    }
}

v3 matrix::extractEulerAnglesZXY() const {
    switch (classify(m(2, 1))) {
        case EulerCase::AtPlusOne:
            return v3(HALFPI, 0.0f, kiv_quv_atan2f(m(0, 2), m(0, 0)));
        case EulerCase::General:
            return v3(asin_clamped(m(2, 1)), kiv_quv_atan2f(-m(2, 0), m(2, 2)),
                      kiv_quv_atan2f(-m(0, 1), m(1, 1)));
        default:
            return v3(-HALFPI, 0.0f, -kiv_quv_atan2f(m(0, 2), m(0, 0)));
    }
}

v3 matrix::extractEulerAnglesZYX() const {
    switch (classify(m(2, 0))) {
        case EulerCase::AtPlusOne:
            return v3(0.0f, -HALFPI, kiv_quv_atan2f(-m(0, 1), -m(0, 2)));
        case EulerCase::General:
            return v3(kiv_quv_atan2f(m(2, 1), m(2, 2)), asin_clamped(-m(2, 0)),
                      kiv_quv_atan2f(m(1, 0), m(0, 0)));
        default:
            return v3(0.0f, HALFPI, -kiv_quv_atan2f(m(0, 1), m(0, 2)));
    }
}

quaternion quaternion::FromEulerAnglesXYZ(v3 angles) {
    return compose(angles, v4(1, -1, 1, -1));
}
quaternion quaternion::FromEulerAnglesXZY(v3 angles) {
    return compose(angles, v4(-1, -1, 1, 1));
}
quaternion quaternion::FromEulerAnglesYXZ(v3 angles) {
    return compose(angles, v4(1, -1, -1, 1));
}
quaternion quaternion::FromEulerAnglesYZX(v3 angles) {
    return compose(angles, v4(1, 1, -1, -1));
}
quaternion quaternion::FromEulerAnglesZXY(v3 angles) {
    return compose(angles, v4(-1, 1, 1, -1));
}
quaternion quaternion::FromEulerAnglesZYX(v3 angles) {
    return compose(angles, v4(-1, 1, -1, 1));
}

}  // namespace quv::math
