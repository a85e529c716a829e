/*
 * Validates UTF-8 and counts its UTF-16 length in one pass. On x86-64 a struct of SSE2 operations
 * is plugged into the shared block scanner, and scan_utf8 forwards through a pointer to either
 * that version or the AVX2 one, chosen by what the processor supports. On other targets it decodes
 * one sequence at a time and stops at the first malformed one.
 */
#include "ces/utf8_scan.h"

#include "ces/utf_codec.h"

#if defined(__x86_64__)
#include <emmintrin.h>

#include "ces/utf8_scan_block.h"
#endif

namespace kiv::ces {

#if defined(__x86_64__)

namespace {

// Sixteen bytes at a time with the instructions every x86-64 processor has.
struct Sse2 {
    using Vector = __m128i;
    static constexpr uint32_t kBytes = 16;

    static Vector Load(const uint8_t* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
    static Vector Splat(int byte) { return _mm_set1_epi8(char(byte)); }
    static Vector And(Vector a, Vector b) { return _mm_and_si128(a, b); }
    // The first operand is the one inverted, so swapping the arguments changes the result.
    static Vector AndNot(Vector a, Vector b) { return _mm_andnot_si128(a, b); }
    static Vector Or(Vector a, Vector b) { return _mm_or_si128(a, b); }
    static Vector Add(Vector a, Vector b) { return _mm_add_epi8(a, b); }
    static Vector Equal(Vector a, Vector b) { return _mm_cmpeq_epi8(a, b); }
    // Unsigned and clamped at zero, so a result byte is non-zero exactly where v is greater than
    // `byte`.
    static Vector SaturatingSub(Vector v, int byte) { return _mm_subs_epu8(v, Splat(byte)); }
    // SSE2 has no unsigned byte comparison; the maximum equals v exactly where v is at least
    // `byte`.
    static Vector AtLeast(Vector v, int byte) { return Equal(_mm_max_epu8(v, Splat(byte)), v); }
    static Vector Below(Vector v, int byte) { return _mm_xor_si128(AtLeast(v, byte), Splat(0xFF)); }
    template <int N>
    static Vector Previous(Vector block, Vector previous) {
        // For N = 1, byte 0 becomes byte 15 of the previous block and byte 1 becomes byte 0 of
        // this one.
        return _mm_or_si128(_mm_slli_si128(block, N), _mm_srli_si128(previous, 16 - N));
    }
    static bool Any(Vector v) { return _mm_movemask_epi8(v) != 0; }
    static Vector AddByteSums(Vector sums, Vector bytes) {
        // The sum of differences from zero adds up each group of eight bytes into a 64-bit lane,
        // so the byte counts cannot overflow.
        return _mm_add_epi64(sums, _mm_sad_epu8(bytes, _mm_setzero_si128()));
    }
    static uint32_t Total(Vector sums) {
        return uint32_t(_mm_cvtsi128_si64(sums) +
                        _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
};

using ScanFunction = bool (*)(const uint8_t*, uint32_t, uint32_t*);

ScanFunction fastest_scan_function() {
    __builtin_cpu_init();  // the selection may run before the processor model is read
    return __builtin_cpu_supports("avx2") ? scan_utf8_avx2 : scan_utf8_sse2;
}

}  // namespace

bool scan_utf8_sse2(const uint8_t* source, uint32_t length, uint32_t* units_out) {
    return scan_utf8_blocks<Sse2>(source, length, units_out);
}

bool scan_utf8(const uint8_t* source, uint32_t length, uint32_t* units_out) {
    // Chosen on the first call and kept; initialising a local static is thread-safe.
    static const ScanFunction scan_function = fastest_scan_function();
    return scan_function(source, length, units_out);
}

#else

// Here *units_out is written only on success.
bool scan_utf8(const uint8_t* source, uint32_t length, uint32_t* units_out) {
    uint32_t at = 0, units = 0;
    while (at < length) {
        Decoded decoded = decode_utf8(source + at, length - at);
        if (decoded.units == 0) return false;
        at += decoded.units;
        units += utf16_units(decoded.code_point);
    }
    *units_out = units;
    return true;
}

#endif

}  // namespace kiv::ces
