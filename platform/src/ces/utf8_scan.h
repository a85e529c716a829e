// Whole-block checking of UTF-8 text: validity and the UTF-16 length in one pass, sixteen or
// thirty-two bytes at a time.
#pragma once

#include <cstdint>

namespace kiv::ces {

// True when the `length` bytes are well-formed UTF-8 (no sequence cut at the end); then
// *utf16_units is the number of UTF-16 units they convert to.
bool scan_utf8(const uint8_t* source, uint32_t length, uint32_t* units_out);

#if defined(__x86_64__)
// The same check sixteen bytes at a time, and thirty-two at a time with AVX2 instructions (for
// processors that have them); scan_utf8 takes the faster one.
bool scan_utf8_sse2(const uint8_t* source, uint32_t length, uint32_t* units_out);
bool scan_utf8_avx2(const uint8_t* source, uint32_t length, uint32_t* units_out);
#endif

}  // namespace kiv::ces
