// Byte and wide memory functions over the block engines. Counts are taken as signed: one
// that is negative as a signed size (a subtraction gone wrong) does nothing.
#pragma GCC optimize("no-tree-loop-distribute-patterns")

#include <stdint.h>
#include <sys/types.h>

#include "std/stdc/kiv_quv_string.h"

namespace {

// Zero fails too, so callers that test this first return before they touch a pointer, and null
// with a zero count is accepted.
inline bool count_ok(size_t n) {
    return static_cast<ssize_t>(n) > 0;
}

inline int sign_of(int diff) {
    // Byte differences lie in -255..255, so the subtraction passed in cannot overflow.
    return (diff > 0) - (diff < 0);
}

}  // namespace

extern "C" {

void* kiv_quv_memchr(const void* s, int c, size_t n) {
    if (!count_ok(n)) return nullptr;
    const auto* p = static_cast<const uint8_t*>(s);
    const auto byte = static_cast<uint8_t>(c);
    for (size_t i = 0; i < n; ++i)
        if (p[i] == byte) return const_cast<uint8_t*>(p + i);
    return nullptr;
}

int kiv_quv_memcmp(const void* a, const void* b, size_t n) {
    if (!count_ok(n)) return 0;
    const auto* pa = static_cast<const uint8_t*>(a);
    const auto* pb = static_cast<const uint8_t*>(b);
    size_t i = 0;
    // Skip equal words first; the first unequal word holds the first unequal byte.
    for (; i + 8 <= n; i += 8) {
        uint64_t wa, wb;
        // Copying into locals lets both pointers have any alignment.
        __builtin_memcpy(&wa, pa + i, 8);
        __builtin_memcpy(&wb, pb + i, 8);
        if (wa != wb) break;
    }
    // After a break, i still marks the start of the unequal word, so the difference turns up
    // within 8 bytes. Comparing the words as integers would rank the last byte highest on a
    // little-endian machine. If all words matched, this loop handles the tail: with n = 13, bytes
    // 8 to 12.
    for (; i < n; ++i)
        if (pa[i] != pb[i]) return sign_of(pa[i] - pb[i]);
    return 0;
}

int kiv_quv_bcmp(const void* a, const void* b, size_t n) {
    return kiv_quv_memcmp(a, b, n);
}

void* kiv_quv_memcpy(void* d, const void* s, size_t n) {
    if (d == s || !count_ok(n)) return d;
    return kiv_quv_vfpmemcpy(d, s, n);
}

void* kiv_quv_memmove(void* d, const void* s, size_t n) {
    if (d == s || !count_ok(n)) return d;
    return kiv_quv_vfpmemmove(d, s, n);
}

void* kiv_quv_memset(void* d, int c, size_t n) {
    if (!count_ok(n)) return d;
    return kiv_quv_vfpmemset(d, c, n);
}

void kiv_quv_bzero(void* d, size_t n) {
    kiv_quv_memset(d, 0, n);
}

void kiv_quv_bcopy(const void* s, void* d, size_t n) {
    kiv_quv_memmove(d, s, n);
}

void* kiv_quv_memset32(void* d, uint32_t value, size_t count) {
    // The upper bound keeps count * 4 from wrapping and within the positive signed range.
    if (!count_ok(count) || count > SIZE_MAX / 8) return d;
    return kiv_quv_vfpmemset32(d, value, count * 4);
}

char16_t* kiv_quv_wmemchr(const char16_t* s, char16_t c, size_t n) {
    if (!count_ok(n)) return nullptr;
    for (size_t i = 0; i < n; ++i)
        if (s[i] == c) return const_cast<char16_t*>(s + i);
    return nullptr;
}

int kiv_quv_wmemcmp(const char16_t* a, const char16_t* b, size_t n) {
    if (!count_ok(n)) return 0;
    // Whole units are compared, not bytes: 0x0100 is above 0x00FF, though its low byte is smaller.
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

char16_t* kiv_quv_wmemcpy(char16_t* d, const char16_t* s, size_t n) {
    // Without this bound the doubling could wrap: n = 2^63 + 1 would become 2 bytes and copy one
    // unit.
    if (n > SIZE_MAX / 4) return d;
    kiv_quv_memcpy(d, s, n * 2);
    return d;
}

char16_t* kiv_quv_wmemmove(char16_t* d, const char16_t* s, size_t n) {
    if (n > SIZE_MAX / 4) return d;
    kiv_quv_memmove(d, s, n * 2);
    return d;
}

char16_t* kiv_quv_wmemset(char16_t* d, char16_t c, size_t n) {
    if (!count_ok(n) || n > SIZE_MAX / 4) return d;
    // Both halves of the pattern hold c, so 0x0041 becomes 0x00410041. An odd n leaves a two-byte
    // tail, which again receives one whole unit.
    kiv_quv_vfpmemset32(d, c | (static_cast<uint32_t>(c) << 16), n * 2);
    return d;
}

}  // extern "C"
