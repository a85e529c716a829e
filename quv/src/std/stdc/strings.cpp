// Byte string functions.
#include <stddef.h>

#include "std/stdc/kiv_quv_string.h"
#include "std/stdc/string_ops.h"

using namespace quv::stdc::detail;

namespace {
char* g_strtok_position;
}

extern "C" {

int kiv_quv_strcmp(const char* a, const char* b) {
    return compare(a, b, SIZE_MAX, same);
}

int kiv_quv_strncmp(const char* a, const char* b, size_t n) {
    return compare(a, b, n, same);
}

int kiv_quv_strcasecmp(const char* a, const char* b) {
    return compare(a, b, SIZE_MAX, fold);
}

int kiv_quv_strncasecmp(const char* a, const char* b, size_t n) {
    return compare(a, b, n, fold);
}

char* kiv_quv_strcpy(char* d, const char* s) {
    return copy(d, s);
}

char* kiv_quv_strncpy(char* d, const char* s, size_t n) {
    return copy_n(d, s, n);
}

char* kiv_quv_strcat(char* d, const char* s) {
    return append(d, s);
}

char* kiv_quv_strncat(char* d, const char* s, size_t n) {
    return append_n(d, s, n);
}

// Bytes are read as signed chars and c is not converted, so a byte above 0x7F matches only
// a negative c.
char* kiv_quv_strchr(const char* s, int c) {
    return find_first<int>(s, c);
}

char* kiv_quv_index(const char* s, int c) {
    return find_first<signed char>(s, static_cast<signed char>(c));
}

char* kiv_quv_strrchr(const char* s, int c) {
    return find_last<signed char>(s, static_cast<signed char>(c));
}

char* kiv_quv_rindex(const char* s, int c) {
    return kiv_quv_strrchr(s, c);
}

size_t kiv_quv_strcspn(const char* s, const char* reject) {
    return span(s, reject, false);
}

size_t kiv_quv_strspn(const char* s, const char* accept) {
    return span(s, accept, true);
}

char* kiv_quv_strpbrk(const char* s, const char* accept) {
    return find_any(s, accept);
}

char* kiv_quv_strstr(const char* haystack, const char* needle) {
    return find_sub(haystack, needle);
}

char* kiv_quv_strtok_r(char* s, const char* delims, char** lasts) {
    return token(s, delims, lasts);
}

char* kiv_quv_strtok(char* s, const char* delims) {
    return token(s, delims, &g_strtok_position);
}

}  // extern "C"
