// Parameter blocks of the easing curves: how many floats each curve family allocates, how many
// of them the caller supplies, and their defaults.
#pragma once

#include <cstdint>

namespace quv::timer_param {

// Floats allocated for a curve's block (0: the curve has none).
uint32_t AllocatedFloats(int32_t func);
// Floats copied from the caller's block or the family's defaults.
uint32_t SuppliedFloats(int32_t func);
// The family's default values, or null when the family has none.
const float* Defaults(int32_t func);
// A block of its own for a copied timer axis; null when `block` is null.
float* Duplicate(const float* block, int32_t func, uint32_t count);
// Per-tick approach factor of the exponent curve for a pass of `total` seconds.
float ExponentFactor(float total, float tick_inv);

}  // namespace quv::timer_param
