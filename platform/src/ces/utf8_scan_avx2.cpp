// The UTF-8 block check thirty-two bytes at a time, for processors with AVX2.
#if defined(__x86_64__)
#pragma GCC target("avx2")

#include <immintrin.h>

#include "ces/utf8_scan.h"
#include "ces/utf8_scan_block.h"

namespace kiv::ces {

namespace {

// Offers the same set of operations as the SSE2 struct, under the names BlockScanner calls, so
// both widths run the same check.
struct Avx2 {
    using Vector = __m256i;
    static constexpr uint32_t kBytes = 32;

    static Vector Load(const uint8_t* p) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    static Vector Splat(int byte) { return _mm256_set1_epi8(char(byte)); }
    static Vector And(Vector a, Vector b) { return _mm256_and_si256(a, b); }
    static Vector AndNot(Vector a, Vector b) { return _mm256_andnot_si256(a, b); }
    static Vector Or(Vector a, Vector b) { return _mm256_or_si256(a, b); }
    static Vector Add(Vector a, Vector b) { return _mm256_add_epi8(a, b); }
    static Vector Equal(Vector a, Vector b) { return _mm256_cmpeq_epi8(a, b); }
    static Vector SaturatingSub(Vector v, int byte) { return _mm256_subs_epu8(v, Splat(byte)); }
    // AVX2 compares bytes only as signed values, so the unsigned maximum is used instead.
    static Vector AtLeast(Vector v, int byte) { return Equal(_mm256_max_epu8(v, Splat(byte)), v); }
    static Vector Below(Vector v, int byte) {
        return _mm256_xor_si256(AtLeast(v, byte), Splat(0xFF));
    }
    // The block shifted by N bytes across both lanes, the previous block's last bytes in front.
    template <int N>
    static Vector Previous(Vector block, Vector previous) {
        // The byte shift works within each 16-byte lane, so the permute first builds the lanes
        // that come before: the previous block's upper half, then this block's lower half. For N =
        // 1, byte 0 comes from previous byte 31 and byte 16 from this block's byte 15.
        return _mm256_alignr_epi8(block, _mm256_permute2x128_si256(previous, block, 0x21), 16 - N);
    }
    static bool Any(Vector v) { return _mm256_movemask_epi8(v) != 0; }
    static Vector AddByteSums(Vector sums, Vector bytes) {
        // Gives four 64-bit sums, one for each eight bytes.
        return _mm256_add_epi64(sums, _mm256_sad_epu8(bytes, _mm256_setzero_si256()));
    }
    static uint32_t Total(Vector sums) {
        // Folds the upper two sums onto the lower two, then adds the remaining pair.
        __m128i half =
            _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
        return uint32_t(_mm_cvtsi128_si64(half) +
                        _mm_cvtsi128_si64(_mm_unpackhi_epi64(half, half)));
    }
};

}  // namespace

// Executes AVX2 instructions, so the processor must support them; scan_utf8 tests for that before
// choosing it.
bool scan_utf8_avx2(const uint8_t* source, uint32_t length, uint32_t* units_out) {
    return scan_utf8_blocks<Avx2>(source, length, units_out);
}

}  // namespace kiv::ces

#endif
