// The framework's reference-returning min and max.
#pragma once

namespace quv {

// a only when a < b; on a tie, b.
template <typename T>
inline const T& min(const T& a, const T& b) {
    return a < b ? a : b;
}

// a unless a < b; on a tie, a.
template <typename T>
inline const T& max(const T& a, const T& b) {
    return a < b ? b : a;
}

}  // namespace quv
