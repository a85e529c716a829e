/*
 * A linear congruential generator that relies on unsigned wrap-around; the shift keeps results
 * non-negative, and seed 0 first yields 771.
 */
#include "random.h"

namespace cinder {

uint32_t rand_data;

void random_seed(uint32_t seed) {
    rand_data = seed;
}

int32_t random() {
    rand_data = rand_data * 20077u + 12345u;
    return int32_t(rand_data >> 4);
}

}  // namespace cinder
