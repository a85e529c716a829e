// Block engines behind the byte memory functions: blocks up to 32 bytes move as a few
// overlapping scalar or 16-byte transfers; longer ones bring the destination to a 32-byte
// boundary and move 128 bytes per step, with a vector width chosen for the processor.
// The compiler must not turn the loops here back into calls of the C library.
#pragma GCC optimize("no-tree-loop-distribute-patterns")
// The 32-byte vector helpers are always inlined, so their return convention never matters.
#pragma GCC diagnostic ignored "-Wpsabi"

#include <stdint.h>

#include "std/stdc/kiv_quv_string.h"

namespace {

typedef uint8_t Vec16 __attribute__((vector_size(16), aligned(1), may_alias));
typedef uint8_t Vec32 __attribute__((vector_size(32), aligned(1), may_alias));
typedef uint8_t Vec32A __attribute__((vector_size(32), aligned(32), may_alias));

template <typename T>
__attribute__((always_inline)) inline T load(const uint8_t* p) {
    T v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

template <typename T>
__attribute__((always_inline)) inline void store(uint8_t* p, T v) {
    __builtin_memcpy(p, &v, sizeof v);
}

// Up to 32 bytes: every load happens before every store, so overlapping blocks move safely.
inline void move_small(uint8_t* d, const uint8_t* s, size_t n) {
    if (n >= 16) {
        Vec16 a = load<Vec16>(s), b = load<Vec16>(s + n - 16);
        store(d, a);
        store(d + n - 16, b);
    } else if (n >= 8) {
        uint64_t a = load<uint64_t>(s), b = load<uint64_t>(s + n - 8);
        store(d, a);
        store(d + n - 8, b);
    } else if (n >= 4) {
        uint32_t a = load<uint32_t>(s), b = load<uint32_t>(s + n - 4);
        store(d, a);
        store(d + n - 4, b);
    } else if (n >= 2) {
        uint16_t a = load<uint16_t>(s), b = load<uint16_t>(s + n - 2);
        store(d, a);
        store(d + n - 2, b);
    } else if (n == 1) {
        *d = *s;
    }
}

// More than 32 bytes. Heads and tails are read before the loop so that a forward move with
// the destination below the source, or a backward move with it above, never reads a byte it
// has already overwritten.
__attribute__((target_clones("avx2", "default"))) void move_large(uint8_t* d, const uint8_t* s,
                                                                  size_t n, bool backward) {
    if (n <= 64) {
        Vec32 a = load<Vec32>(s), b = load<Vec32>(s + n - 32);
        store(d, a);
        store(d + n - 32, b);
        return;
    }
    if (n <= 128) {
        Vec32 a = load<Vec32>(s), b = load<Vec32>(s + 32);
        Vec32 c = load<Vec32>(s + n - 64), e = load<Vec32>(s + n - 32);
        store(d, a);
        store(d + 32, b);
        store(d + n - 64, c);
        store(d + n - 32, e);
        return;
    }
    if (!backward) {
        Vec32 head = load<Vec32>(s);
        const uint8_t* st = s + n - 128;
        Vec32 t0 = load<Vec32>(st), t1 = load<Vec32>(st + 32);
        Vec32 t2 = load<Vec32>(st + 64), t3 = load<Vec32>(st + 96);
        size_t skew = 32 - (reinterpret_cast<uintptr_t>(d) & 31);
        uint8_t* dp = d + skew;
        const uint8_t* sp = s + skew;
        size_t left = n - skew;
        while (left > 128) {
            Vec32 a = load<Vec32>(sp), b = load<Vec32>(sp + 32);
            Vec32 c = load<Vec32>(sp + 64), e = load<Vec32>(sp + 96);
            *reinterpret_cast<Vec32A*>(dp) = a;
            *reinterpret_cast<Vec32A*>(dp + 32) = b;
            *reinterpret_cast<Vec32A*>(dp + 64) = c;
            *reinterpret_cast<Vec32A*>(dp + 96) = e;
            dp += 128;
            sp += 128;
            left -= 128;
        }
        uint8_t* dt = d + n - 128;
        store(dt, t0);
        store(dt + 32, t1);
        store(dt + 64, t2);
        store(dt + 96, t3);
        store(d, head);
    } else {
        Vec32 tail = load<Vec32>(s + n - 32);
        Vec32 h0 = load<Vec32>(s), h1 = load<Vec32>(s + 32);
        Vec32 h2 = load<Vec32>(s + 64), h3 = load<Vec32>(s + 96);
        size_t skew = reinterpret_cast<uintptr_t>(d + n) & 31;
        if (skew == 0) skew = 32;
        uint8_t* dp = d + n - skew;
        const uint8_t* sp = s + n - skew;
        size_t left = n - skew;
        while (left > 128) {
            dp -= 128;
            sp -= 128;
            Vec32 a = load<Vec32>(sp + 96), b = load<Vec32>(sp + 64);
            Vec32 c = load<Vec32>(sp + 32), e = load<Vec32>(sp);
            *reinterpret_cast<Vec32A*>(dp + 96) = a;
            *reinterpret_cast<Vec32A*>(dp + 64) = b;
            *reinterpret_cast<Vec32A*>(dp + 32) = c;
            *reinterpret_cast<Vec32A*>(dp) = e;
            left -= 128;
        }
        store(d, h0);
        store(d + 32, h1);
        store(d + 64, h2);
        store(d + 96, h3);
        store(d + n - 32, tail);
    }
}

inline void move_bytes(void* d, const void* s, size_t n, bool backward) {
    auto* dst = static_cast<uint8_t*>(d);
    auto* src = static_cast<const uint8_t*>(s);
    if (n <= 32) {
        move_small(dst, src, n);
        return;
    }
    // Blocks whose addresses agree in their low 12 bits make each load of a forward loop wait
    // on the store just before it (the processor matches them by those bits alone); a copy
    // that does not overlap may run backward instead, where the two streams never meet.
    uintptr_t distance = reinterpret_cast<uintptr_t>(dst) - reinterpret_cast<uintptr_t>(src);
    bool apart = dst + n <= src || src + n <= dst;
    if (!backward && apart && n > 4096 && (distance & 4095) < 256) backward = true;
    move_large(dst, src, n, backward);
}

// The 32-bit pattern as seen from a byte `offset` bytes past the start of the fill.
inline uint32_t pattern_at(uint32_t pattern, size_t offset) {
    unsigned shift = (offset & 3) * 8;
    return shift == 0 ? pattern : (pattern >> shift) | (pattern << (32 - shift));
}

inline uint64_t pattern64_at(uint32_t pattern, size_t offset) {
    uint64_t p = pattern_at(pattern, offset);
    return p | (p << 32);
}

typedef uint32_t Words32 __attribute__((vector_size(32)));

template <typename V>
inline V broadcast(uint32_t pattern) {
    return reinterpret_cast<V>(Words32{} + pattern);
}

inline void fill_small(uint8_t* d, uint32_t pattern, size_t n) {
    if (n >= 16) {
        store(d, pattern64_at(pattern, 0));
        store(d + 8, pattern64_at(pattern, 0));
        store(d + n - 16, pattern64_at(pattern, n - 16));
        store(d + n - 8, pattern64_at(pattern, n - 8));
    } else if (n >= 8) {
        store(d, pattern64_at(pattern, 0));
        store(d + n - 8, pattern64_at(pattern, n - 8));
    } else if (n >= 4) {
        store(d, pattern_at(pattern, 0));
        store(d + n - 4, pattern_at(pattern, n - 4));
    } else {
        for (size_t i = 0; i < n; ++i) d[i] = static_cast<uint8_t>(pattern_at(pattern, i));
    }
}

__attribute__((target_clones("avx2", "default"))) void fill_large(uint8_t* d, uint32_t pattern,
                                                                  size_t n) {
    store(d, broadcast<Vec32>(pattern));
    store(d + n - 32, broadcast<Vec32>(pattern_at(pattern, n - 32)));
    if (n <= 64) return;
    size_t skew = 32 - (reinterpret_cast<uintptr_t>(d) & 31);
    uint8_t* dp = d + skew;
    uint8_t* end = d + n - 32;
    Vec32A v = broadcast<Vec32A>(pattern_at(pattern, skew));
    while (end - dp > 128) {
        *reinterpret_cast<Vec32A*>(dp) = v;
        *reinterpret_cast<Vec32A*>(dp + 32) = v;
        *reinterpret_cast<Vec32A*>(dp + 64) = v;
        *reinterpret_cast<Vec32A*>(dp + 96) = v;
        dp += 128;
    }
    while (dp < end) {
        *reinterpret_cast<Vec32A*>(dp) = v;
        dp += 32;
    }
}

inline void fill_bytes(void* d, uint32_t pattern, size_t n) {
    auto* dst = static_cast<uint8_t*>(d);
    if (n <= 32)
        fill_small(dst, pattern, n);
    else
        fill_large(dst, pattern, n);
}

}  // namespace

extern "C" {

void* kiv_quv_vfpmemcpy(void* d, const void* s, size_t n) {
    move_bytes(d, s, n, false);
    return d;
}

void* kiv_quv_vfpmemmove(void* d, const void* s, size_t n) {
    bool backward = reinterpret_cast<uintptr_t>(d) - reinterpret_cast<uintptr_t>(s) < n;
    move_bytes(d, s, n, backward);
    return d;
}

void* kiv_quv_vfpmemset(void* d, int c, size_t n) {
    fill_bytes(d, static_cast<uint8_t>(c) * 0x01010101u, n);
    return d;
}

void* kiv_quv_vfpmemset32(void* d, uint32_t pattern, size_t bytes) {
    fill_bytes(d, pattern, bytes);
    return d;
}

}  // extern "C"
