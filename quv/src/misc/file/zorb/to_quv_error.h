// Translation of the platform's file and kernel codes into file result codes.
#pragma once

#include <cstdint>

namespace quv {

// Codes outside the table, and every non-negative value, come back unchanged.
int32_t ToQuvError(int32_t code);

}  // namespace quv
