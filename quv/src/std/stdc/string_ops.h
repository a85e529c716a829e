// The string algorithms shared by the byte (char) and wide (char16_t) families. Null rules:
// lengths of null are 0, compares order null before any string, copies into or from null
// give null and write nothing.
#pragma once

#include <stddef.h>

#include "std/stdc/kiv_quv_string.h"

namespace quv::stdc::detail {

// Code unit as an unsigned value.
template <typename Char>
inline unsigned unit(Char c) {
    if constexpr (sizeof(Char) == 1)
        return static_cast<unsigned char>(c);
    else
        return static_cast<char16_t>(c);
}

// Only 7-bit letters fold.
inline unsigned fold(unsigned u) {
    return u < 128 ? static_cast<unsigned>(kiv_quv_tolower(static_cast<int>(u))) : u;
}

template <typename Char>
size_t length(const Char* s) {
    if (!s) return 0;
    const Char* p = s;
    while (*p) ++p;
    return p - s;
}

inline int null_order(const void* a, const void* b) {
    return a ? 1 : (b ? -1 : 0);
}

// Compares at most n units, each through `map`.
template <typename Char, typename Map>
int compare(const Char* a, const Char* b, size_t n, Map map) {
    if (!a || !b) return null_order(a, b);
    for (size_t i = 0; i < n; ++i) {
        unsigned ua = map(unit(a[i])), ub = map(unit(b[i]));
        if (ua != ub) return static_cast<int>(ua) - static_cast<int>(ub);
        if (ua == 0) break;
    }
    return 0;
}

inline unsigned same(unsigned u) {
    return u;
}

template <typename Char>
Char* copy(Char* d, const Char* s) {
    if (!d || !s) return nullptr;
    Char* p = d;
    while ((*p++ = *s++)) {
    }
    return d;
}

template <typename Char>
Char* copy_n(Char* d, const Char* s, size_t n) {
    if (!d || !s) return nullptr;
    size_t i = 0;
    for (; i < n && s[i]; ++i) d[i] = s[i];
    for (; i < n; ++i) d[i] = 0;
    return d;
}

template <typename Char>
Char* append(Char* d, const Char* s) {
    copy(d + length(d), s);
    return d;
}

template <typename Char>
Char* append_n(Char* d, const Char* s, size_t n) {
    if (!d || !s) return nullptr;
    Char* p = d + length(d);
    size_t i = 0;
    for (; i < n && s[i]; ++i) p[i] = s[i];
    p[i] = 0;
    return d;
}

// First unit equal to c (the terminator counts when c is 0); `Unit` is how units are read.
template <typename Unit, typename Char>
Char* find_first(const Char* s, Unit c) {
    if (!s) return nullptr;
    for (;; ++s) {
        if (static_cast<Unit>(*s) == c) return const_cast<Char*>(s);
        if (!*s) return nullptr;
    }
}

template <typename Unit, typename Char>
Char* find_last(const Char* s, Unit c) {
    if (!s) return nullptr;
    const Char* found = nullptr;
    for (;; ++s) {
        if (static_cast<Unit>(*s) == c) found = s;
        if (!*s) return const_cast<Char*>(found);
    }
}

template <typename Char>
bool contains(const Char* set, Char c) {
    for (; *set; ++set)
        if (*set == c) return true;
    return false;
}

// Length of the leading run whose units are (accept) or are not (!accept) in the set.
template <typename Char>
size_t span(const Char* s, const Char* set, bool accept) {
    size_t n = 0;
    while (s[n] && contains(set, s[n]) == accept) ++n;
    return n;
}

template <typename Char>
Char* find_any(const Char* s, const Char* set) {
    s += span(s, set, false);
    return *s ? const_cast<Char*>(s) : nullptr;
}

template <typename Char>
Char* find_sub(const Char* haystack, const Char* needle) {
    if (!*needle) return const_cast<Char*>(haystack);
    for (; *haystack; ++haystack) {
        size_t i = 0;
        while (needle[i] && haystack[i] == needle[i]) ++i;
        if (!needle[i]) return const_cast<Char*>(haystack);
    }
    return nullptr;
}

// Null s continues from *lasts; a null *lasts gives null; at the end of the string *lasts
// becomes null.
template <typename Char>
Char* token(Char* s, const Char* delims, Char** lasts) {
    if (!s) s = *lasts;
    if (!s) return nullptr;
    s += span(s, delims, true);
    if (!*s) {
        *lasts = nullptr;
        return nullptr;
    }
    Char* end = s + span(s, delims, false);
    if (*end) {
        *end = 0;
        *lasts = end + 1;
    } else {
        *lasts = nullptr;
    }
    return s;
}

}  // namespace quv::stdc::detail
