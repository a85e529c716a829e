// The ball game's own pseudo-random generator: one process-wide 32-bit state.
#pragma once

#include <cstdint>

namespace cinder {

extern uint32_t rand_data;

void random_seed(uint32_t seed);
// Steps the state (x 20077 + 12345) and returns its top 28 bits.
int32_t random();

}  // namespace cinder
