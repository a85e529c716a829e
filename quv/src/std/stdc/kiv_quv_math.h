// The framework's single-precision math: small approximations (about five significant
// digits) whose exact methods and constants shape every eased motion and layout.
#pragma once

extern "C" {

float kiv_quv_fabsf(float x);
// Newton iteration; 0 for 0, NaN for negative and NaN input, +inf for +inf.
float kiv_quv_sqrtf(float x);
float kiv_quv_atanf(float x);
float kiv_quv_asinf(float x);
float kiv_quv_acosf(float x);
float kiv_quv_atan2f(float y, float x);
float kiv_quv_sinf(float x);
float kiv_quv_cosf(float x);
float kiv_quv_tanf(float x);
// +-0 give -inf; negative x gives the quiet NaN 0xFFC00000.
float kiv_quv_logf(float x);
float kiv_quv_expf(float x);
float kiv_quv_powf(float x, float y);
float kiv_quv_floorf(float x);
float kiv_quv_ceilf(float x);
// Half away from zero.
float kiv_quv_roundf(float x);
// Decimal text to a double; exponent markers e, E, d and D.
double kiv_quv_atof(const char* s);

}  // extern "C"

namespace quv::stdc {
// The series cores on their own, without range reduction: the sine polynomial, the arc
// tangent continued fraction for |x| <= 1 and the exponential series for 0 <= x < 1.
float _sinf0(float x);
float _atanf0(float x);
float _expf0(float x);
}  // namespace quv::stdc
