// The 32-bit value of an identifier text as resources store it (quv::IDParam::ID2IDHash); a
// null text has the value 0 without hashing.
#pragma once

#include <cstdint>

namespace quv::rsc_io {

uint32_t HashIdentifier(const char* text);

}  // namespace quv::rsc_io
