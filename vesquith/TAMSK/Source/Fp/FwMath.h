// Vector and matrix types of the framework base and the projection and view builders.
// Vectors are rows multiplied from the left (v' = v x M): the fourth row holds the translation.
#pragma once

#include <cstdint>

struct FwVector4 {
    FwVector4() = default;  // components left undefined
    FwVector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    float x, y, z, w;
};

// A float as an int, saturated at the int range and NaN as 0: UI descriptions may give any
// value, and a plain conversion of one outside the range is undefined.
inline int FwFloatToInt(float value) {
    if (!(value == value)) return 0;
    if (value >= 2147483648.0f) return INT32_MAX;
    if (value < -2147483648.0f) return INT32_MIN;
    return int(value);
}

namespace FwVecConsts {
// Lane mask that clears the fourth lane.
extern const uint32_t kMaskOffW[4];
}  // namespace FwVecConsts

// A texture coordinate or a 2D size: x and y, in a 16-byte element like the other vectors.
struct FwVector2 {
    FwVector2() = default;
    FwVector2(float x, float y) : x(x), y(y) {}
    float x = 0, y = 0, z = 0, w = 0;
};

class FwVector {
public:
    FwVector() = default;
    FwVector(float x, float y, float z) : m_lanes{x, y, z, z} {}
    float X() const { return m_lanes[0]; }
    float Y() const { return m_lanes[1]; }
    float Z() const { return m_lanes[2]; }
    float Lane(int i) const { return m_lanes[i]; }
    FwVector4 GetVector4() const;

private:
    float m_lanes[4];
};

class FwPoint {
public:
    FwPoint() = default;
    FwPoint(float x, float y, float z) : m_lanes{x, y, z, 1.0f} {}
    float X() const { return m_lanes[0]; }
    float Y() const { return m_lanes[1]; }
    float Z() const { return m_lanes[2]; }
    FwVector4 GetVector4() const { return FwVector4(m_lanes[0], m_lanes[1], m_lanes[2], 1.0f); }
    FwVector operator-(const FwPoint& other) const {
        return FwVector(X() - other.X(), Y() - other.Y(), Z() - other.Z());
    }

private:
    float m_lanes[4];
};

struct FwMatrix44 {
    FwMatrix44() = default;  // left undefined
    FwVector4 row[4];
};

// A camera or object transform: four rows in the convention above.
struct FwTransform {
    FwMatrix44 matrix;
};

FwVector Normalize(FwVector v);
FwVector Cross(FwVector a, FwVector b);
FwVector4 MulVectorMatrix(FwVector4 v, const FwMatrix44& m);

namespace Fw {
void Perspective(FwMatrix44& m, float fovY, float aspect, float near, float far);
void Perspective(FwMatrix44& m, float fovY, float aspect, float near);  // far plane at infinity
void Frustum(FwMatrix44& m, float left, float right, float bottom, float top, float near,
             float far);
void Ortho(FwMatrix44& m, float left, float right, float bottom, float top, float near, float far);
void LookAt(FwTransform& t, FwPoint eye, FwPoint target, FwVector up);
}  // namespace Fw
