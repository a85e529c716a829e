// Integer parsing: any number of signs, base prefixes "0b", "0x" and a leading 'o', and
// accumulation that wraps around instead of detecting overflow.
#include "std/stdc/kiv_quv_string.h"

namespace {

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

// Parses into an unsigned 64-bit value; `negate` is set by the signs of a signed variant.
unsigned long long parse(const char* s, char** end, int base, bool allow_sign, bool* negate) {
    *negate = false;
    while (kiv_quv_look_ctype_table(static_cast<unsigned char>(*s)) & KIV_QUV_CTYPE_SPACE) ++s;
    if (allow_sign) {
        for (; *s == '+' || *s == '-'; ++s)
            if (*s == '-') *negate = !*negate;
    }
    if (base < 2 || base > 36) base = 0;
    if (s[0] == '0' && (s[1] == 'b' || s[1] == 'B') && (base == 0 || base == 2)) {
        base = 2;
        s += 2;
    } else if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && (base == 0 || base == 16)) {
        base = 16;
        s += 2;
    } else if (s[0] == '0' && base == 0) {
        base = 8;
    } else if (s[0] == 'o' || s[0] == 'O') {
        base = 8;
        ++s;
    }
    if (base == 0) base = 10;
    unsigned long long value = 0;
    for (int d; (d = digit_value(*s)) < base; ++s) value = value * base + d;
    if (end) *end = const_cast<char*>(s);
    return value;
}

template <typename Signed>
Signed parse_signed(const char* s, char** end, int base) {
    if (!s) return 0;
    bool negate;
    unsigned long long value = parse(s, end, base, true, &negate);
    return static_cast<Signed>(negate ? 0 - value : value);
}

template <typename Unsigned>
Unsigned parse_unsigned(const char* s, char** end, int base) {
    if (!s) return 0;
    bool negate;
    return static_cast<Unsigned>(parse(s, end, base, false, &negate));
}

}  // namespace

extern "C" {

long kiv_quv_strtol(const char* s, char** end, int base) {
    return parse_signed<long>(s, end, base);
}

unsigned long kiv_quv_strtoul(const char* s, char** end, int base) {
    return parse_unsigned<unsigned long>(s, end, base);
}

long long kiv_quv_strtoll(const char* s, char** end, int base) {
    return parse_signed<long long>(s, end, base);
}

unsigned long long kiv_quv_strtoull(const char* s, char** end, int base) {
    return parse_unsigned<unsigned long long>(s, end, base);
}

char* kiv_quv_atob(const char* s, int* out) {
    char* end = const_cast<char*>(s);
    *out = static_cast<int>(kiv_quv_strtol(s, &end, 10));
    return end;
}

int kiv_quv_atoi(const char* s) {
    return static_cast<int>(kiv_quv_strtol(s, nullptr, 10));
}

long kiv_quv_atol(const char* s) {
    return kiv_quv_strtol(s, nullptr, 10);
}

long long kiv_quv_atoll(const char* s) {
    return kiv_quv_strtoll(s, nullptr, 0);
}

}  // extern "C"
