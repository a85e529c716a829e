// Wide string functions on 16-bit units.
#include <stddef.h>

#include "std/stdc/kiv_quv_string.h"
#include "std/stdc/string_ops.h"

using namespace quv::stdc::detail;

extern "C" {

size_t kiv_quv_wcslen(const char16_t* s) {
    return length(s);
}

// Appending a string to itself (or to its own tail) would never end: nothing is written.
char16_t* kiv_quv_wcscat(char16_t* d, const char16_t* s) {
    if (!d || !s || s + length(s) == d + length(d)) return nullptr;
    return append(d, s);
}

char16_t* kiv_quv_wcschr(const char16_t* s, int c) {
    return find_first<char16_t>(s, static_cast<char16_t>(c));
}

char16_t* kiv_quv_wcsrchr(const char16_t* s, int c) {
    return find_last<char16_t>(s, static_cast<char16_t>(c));
}

int kiv_quv_wcscmp(const char16_t* a, const char16_t* b) {
    return compare(a, b, SIZE_MAX, same);
}

int kiv_quv_wcsncmp(const char16_t* a, const char16_t* b, size_t n) {
    return compare(a, b, n, same);
}

int kiv_quv_wcscasecmp(const char16_t* a, const char16_t* b) {
    return compare(a, b, SIZE_MAX, fold);
}

int kiv_quv_wcsncasecmp(const char16_t* a, const char16_t* b, size_t n) {
    return compare(a, b, n, fold);
}

char16_t* kiv_quv_wcscpy(char16_t* d, const char16_t* s) {
    return copy(d, s);
}

char16_t* kiv_quv_wcsncpy(char16_t* d, const char16_t* s, size_t n) {
    return copy_n(d, s, n);
}

char16_t* kiv_quv_wcsncat(char16_t* d, const char16_t* s, size_t n) {
    return append_n(d, s, n);
}

size_t kiv_quv_wcscspn(const char16_t* s, const char16_t* reject) {
    return span(s, reject, false);
}

size_t kiv_quv_wcsspn(const char16_t* s, const char16_t* accept) {
    return span(s, accept, true);
}

char16_t* kiv_quv_wcspbrk(const char16_t* s, const char16_t* accept) {
    return find_any(s, accept);
}

char16_t* kiv_quv_wcsstr(const char16_t* haystack, const char16_t* needle) {
    return find_sub(haystack, needle);
}

char16_t* kiv_quv_wcstok(char16_t* s, const char16_t* delims, char16_t** lasts) {
    return token(s, delims, lasts);
}

}  // extern "C"
