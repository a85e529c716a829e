// String length a vector at a time, chosen for the processor once at load time. The first
// block is read unaligned when it stays within its page; after it every load is aligned to
// its own size, so no load crosses into a page the string does not touch. The sanitizer is
// told not to check these loads, because they may read past the terminator inside a block.
#include <immintrin.h>
#include <stdint.h>

#include "std/stdc/kiv_quv_string.h"

namespace {

constexpr uintptr_t kPage = 4096;

inline bool block_stays_in_page(const char* s, uintptr_t block) {
    return (reinterpret_cast<uintptr_t>(s) & (kPage - 1)) <= kPage - block;
}

__attribute__((no_sanitize_address)) size_t strlen_sse2(const char* s) {
    if (!s) return 0;
    const __m128i zero = _mm_setzero_si128();
    unsigned mask;
    if (block_stays_in_page(s, 16)) {
        mask = _mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), zero));
        if (mask) return __builtin_ctz(mask);
    }
    uintptr_t offset = reinterpret_cast<uintptr_t>(s) & 15;
    const char* p = s - offset;
    mask = _mm_movemask_epi8(
               _mm_cmpeq_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(p)), zero)) >>
           offset;
    if (mask) return __builtin_ctz(mask);
    for (;;) {
        p += 16;
        mask = _mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(p)), zero));
        if (mask) return p - s + __builtin_ctz(mask);
    }
}

// Bit i set where byte i of the 32-byte block at q is zero.
__attribute__((no_sanitize_address, target("avx2"), always_inline)) inline uint32_t zeros_at(
    const char* q) {
    return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q)), _mm256_setzero_si256())));
}

__attribute__((no_sanitize_address, target("avx2"))) size_t strlen_avx2(const char* s) {
    if (!s) return 0;
    uint32_t mask;
    if (block_stays_in_page(s, 32)) {
        mask = zeros_at(s);
        if (mask) return __builtin_ctz(mask);
    }
    uintptr_t offset = reinterpret_cast<uintptr_t>(s) & 31;
    const char* p = s - offset;
    mask = zeros_at(p) >> offset;
    if (mask) return __builtin_ctz(mask);
    // Single blocks up to a 128-byte boundary, then four blocks a step.
    for (p += 32; reinterpret_cast<uintptr_t>(p) & 127; p += 32) {
        mask = zeros_at(p);
        if (mask) return p - s + __builtin_ctz(mask);
    }
    const __m256i zero = _mm256_setzero_si256();
    for (;; p += 128) {
        const auto* v = reinterpret_cast<const __m256i*>(p);
        __m256i a = _mm256_load_si256(v), b = _mm256_load_si256(v + 1);
        __m256i c = _mm256_load_si256(v + 2), d = _mm256_load_si256(v + 3);
        __m256i low = _mm256_min_epu8(_mm256_min_epu8(a, b), _mm256_min_epu8(c, d));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, zero))) break;
    }
    for (;; p += 32) {
        mask = zeros_at(p);
        if (mask) return p - s + __builtin_ctz(mask);
    }
}

extern "C" {
using StrlenFunction = size_t (*)(const char*);

// Runs while the program is relocated, before the sanitizer runtime is ready: it must not be
// instrumented.
__attribute__((no_sanitize("address", "undefined"))) StrlenFunction resolve_strlen() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? strlen_avx2 : strlen_sse2;
}
}

}  // namespace

extern "C" size_t kiv_quv_strlen(const char* s) __attribute__((ifunc("resolve_strlen")));
