// Other standard functions: absolute value, the random generator, sorting and searching.
#include <stdint.h>

#include <new>

#include "std/stdc/kiv_quv_string.h"

namespace {

uint32_t g_rand_state = 1;

using Compare = int (*)(const void*, const void*);

// Element copies go through stack buffers of the element size rounded up to 8 bytes; larger
// elements than this are swapped in pieces.
constexpr size_t kSwapChunk = 256;

inline char* element(void* base, size_t size, ptrdiff_t i) {
    return static_cast<char*>(base) + i * size;
}

void swap_elements(char* a, char* b, size_t size) {
    alignas(8) char buffer[kSwapChunk];
    for (size_t done = 0; done < size; done += kSwapChunk) {
        size_t n = size - done < kSwapChunk ? size - done : kSwapChunk;
        kiv_quv_memcpy(buffer, a + done, n);
        kiv_quv_memcpy(a + done, b + done, n);
        kiv_quv_memcpy(b + done, buffer, n);
    }
}

void quicksort(void* base, size_t size, Compare compare, char* pivot, ptrdiff_t low,
               ptrdiff_t high) {
    while (low < high) {
        kiv_quv_memcpy(pivot, element(base, size, (low + high) / 2), size);
        ptrdiff_t left = low, right = high;
        while (left <= right) {
            while (compare(element(base, size, left), pivot) < 0) ++left;
            while (compare(pivot, element(base, size, right)) < 0) --right;
            if (left <= right) {
                if (left != right)
                    swap_elements(element(base, size, left), element(base, size, right), size);
                ++left;
                --right;
            }
        }
        // The two parts are independent: recursing into the smaller one and looping on the
        // larger one gives the same order and keeps the stack depth logarithmic.
        if (right - low < high - left) {
            if (right > low) quicksort(base, size, compare, pivot, low, right);
            low = left;
        } else {
            if (high > left) quicksort(base, size, compare, pivot, left, high);
            high = right;
        }
    }
}

}  // namespace

extern "C" {

int kiv_quv_abs(int i) {
    return i < 0 ? -i : i;
}

void kiv_quv_srand(unsigned int seed) {
    g_rand_state = seed;
}

int kiv_quv_rand(void) {
    g_rand_state = g_rand_state * 1103515245u + 12345u;
    return static_cast<int>((g_rand_state >> 16) & 0x7FFF);
}

void kiv_quv_qsort(void* base, size_t n, size_t size, Compare compare) {
    if (!base || !compare || n == 0 || size == 0) return;
    // The pivot lives in its own buffer, so that swaps cannot move it during a pass.
    size_t rounded = (size + 7) & ~size_t{7};
    alignas(8) char small[kSwapChunk];
    char* pivot = rounded <= kSwapChunk ? small : new (std::nothrow) char[rounded];
    if (!pivot) return;
    quicksort(base, size, compare, pivot, 0, static_cast<ptrdiff_t>(n) - 1);
    if (pivot != small) delete[] pivot;
}

void* kiv_quv_bsearch(const void* key, const void* base, size_t n, size_t size, Compare compare) {
    if (!base || !compare || n == 0 || size == 0) return nullptr;
    size_t low = 0, high = n;
    while (low < high) {
        size_t mid = low + (high - low) / 2;
        void* candidate = element(const_cast<void*>(base), size, mid);
        int order = compare(candidate, key);
        if (order == 0) return candidate;
        if (order < 0)
            low = mid + 1;
        else
            high = mid;
    }
    return nullptr;
}

}  // extern "C"
