/*
 * Sizes, default values and copies of the curve parameter blocks. Timer::init_func_param asks here
 * how much to allocate and copy, and Timer::DoFunc uses the same size to tell which curves need a
 * block.
 */
#include "misc/timer/timer_param_block.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "misc/timer/timer.h"

namespace quv::timer_param {
namespace {

// Only the first two entries of each table are copied.
const float custom_expo[4] = {0.2f, 1.5f, 0.0f, 0.0f};
const float custom_parabolic[4] = {0.15f, -0.08f, 0.0f, 0.0f};
const float custom_bounce[4] = {0.7f, 5.0f, 0.0f, 0.0f};
const float custom_elastic[4] = {0.8f, 12.0f, 0.0f, 0.0f};

// Relies on the In, Out, InOut and OutIn numbers of a family being consecutive.
bool InFamily(int32_t func, int32_t first) {
    return func >= first && func < first + 4;
}

}  // namespace

uint32_t AllocatedFloats(int32_t func) {
    if (func == Timer::FUNC_EXPONENT) return 1;
    if (func == Timer::FUNC_BEZIER_3D) return 4;
    if (InFamily(func, Timer::FUNC_CUSTOM_EXPO_IN)) return 2;
    if (InFamily(func, Timer::FUNC_CUSTOM_PARABOLIC_IN)) return 2;
    if (InFamily(func, Timer::FUNC_CUSTOM_BOUNCE_IN)) return 4;
    if (InFamily(func, Timer::FUNC_CUSTOM_ELASTIC_IN)) return 4;
    return 0;
}

// Custom bounce and elastic allocate four floats but take two from the caller; the elastic
// normaliser goes into the third.
uint32_t SuppliedFloats(int32_t func) {
    if (func == Timer::FUNC_EXPONENT) return 1;
    if (func == Timer::FUNC_BEZIER_3D) return 4;
    return AllocatedFloats(func) == 0 ? 0 : 2;
}

const float* Defaults(int32_t func) {
    if (InFamily(func, Timer::FUNC_CUSTOM_EXPO_IN)) return custom_expo;
    if (InFamily(func, Timer::FUNC_CUSTOM_PARABOLIC_IN)) return custom_parabolic;
    if (InFamily(func, Timer::FUNC_CUSTOM_BOUNCE_IN)) return custom_bounce;
    if (InFamily(func, Timer::FUNC_CUSTOM_ELASTIC_IN)) return custom_elastic;
    return nullptr;
}

float* Duplicate(const float* block, int32_t func, uint32_t count) {
    if (!block) return nullptr;
    // A Bezier block that fell back to the linear curve keeps its four (zeroed) floats.
    uint32_t size = std::max(AllocatedFloats(func), count);
    // An elastic block has a count of 2 but copies four floats, keeping its normaliser.
    float* copy = new float[size];
    std::memcpy(copy, block, size * sizeof(float));
    return copy;
}

float ExponentFactor(float total, float tick_inv) {
    static const float x_by_n[15] = {0.0f,   1.005f, 1.105f, 1.265f, 1.455f, 1.655f, 1.86f, 2.065f,
                                     2.275f, 2.49f,  2.7f,   2.915f, 3.13f,  3.345f, 3.56f};
    // The pass length in whole ticks; zero, negative and NaN all give factor 1, which closes the
    // gap in one step.
    float n = std::trunc(total * tick_inv);
    if (!(n > 0.0f)) return 1.0f;
    // Ten ticks give 1 / 2.7, about 0.37, so ten exponent steps leave roughly 1% of the gap. From
    // 15 ticks on a straight line continues the table.
    float x = n >= 15.0f ? 3.775f + (n - 15.0f) * 0.217f : x_by_n[static_cast<int>(n)];
    return 1.0f / x;
}

}  // namespace quv::timer_param
