// A stable sort that takes its working room from a buffer the caller keeps, so that sorting
// the same number of items again allocates nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace quv::common {

namespace stable_sort_detail {

constexpr size_t kRun = 16;

// Merges the sorted ranges [from + lo, from + mid) and [from + mid, from + hi) into `to`; on a
// tie the left range goes first.
template <class T, class Less>
void Merge(const T* from, T* to, size_t lo, size_t mid, size_t hi, Less& less) {
    size_t a = lo, b = mid, out = lo;
    while (a < mid && b < hi) to[out++] = less(from[b], from[a]) ? from[b++] : from[a++];
    while (a < mid) to[out++] = from[a++];
    while (b < hi) to[out++] = from[b++];
}

}  // namespace stable_sort_detail

// Sorts `items` by `less` keeping the order of equal items. `scratch` grows to the size of
// `items` and keeps its room for the next call. Items already in order cost one pass.
template <class T, class Less>
void StableSort(std::vector<T>& items, std::vector<T>& scratch, Less less) {
    using stable_sort_detail::kRun;
    const size_t n = items.size();
    if (std::is_sorted(items.begin(), items.end(), less)) return;
    // Short runs by insertion, then merges of doubling width between the two buffers.
    for (size_t lo = 0; lo < n; lo += kRun) {
        const size_t hi = lo + kRun < n ? lo + kRun : n;
        for (size_t i = lo + 1; i < hi; ++i) {
            T item = std::move(items[i]);
            size_t j = i;
            for (; j > lo && less(item, items[j - 1]); --j) items[j] = std::move(items[j - 1]);
            items[j] = std::move(item);
        }
    }
    if (n <= kRun) return;
    scratch.resize(n);
    T* from = items.data();
    T* to = scratch.data();
    for (size_t width = kRun; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = lo + width < n ? lo + width : n;
            const size_t hi = lo + 2 * width < n ? lo + 2 * width : n;
            stable_sort_detail::Merge(from, to, lo, mid, hi, less);
        }
        std::swap(from, to);
    }
    if (from != items.data())
        for (size_t i = 0; i < n; ++i) items[i] = std::move(from[i]);
}

}  // namespace quv::common
