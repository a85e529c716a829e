// The 32-bit value of an identifier text, as resources store it: the first four bytes of the
// SHA-1 digest of the text, read big-endian. A null text has the value 0.
#pragma once

#include <cstdint>

namespace quv::rsc_io {

uint32_t HashIdentifier(const char* text);

}  // namespace quv::rsc_io
