// Decimal text to a double: signs repeat, exponent markers e, E, d and D.
#include <algorithm>
#include <cmath>

#include "std/stdc/kiv_quv_math.h"
#include "std/stdc/kiv_quv_string.h"

namespace {

inline bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Exponents beyond this already take any double to 0 or infinity.
constexpr int kExponentCap = 100000;

}  // namespace

extern "C" double kiv_quv_atof(const char* s) {
    if (!s) return 0.0;
    while (kiv_quv_look_ctype_table(static_cast<unsigned char>(*s)) & KIV_QUV_CTYPE_SPACE) ++s;
    bool negative = false;
    for (; *s == '+' || *s == '-'; ++s)
        if (*s == '-') negative = !negative;
    double value = 0.0;
    bool any_digit = false;
    for (; is_digit(*s); ++s, any_digit = true) value = value * 10.0 + (*s - '0');
    if (*s == '.') {
        double scale = 1.0;
        for (++s; is_digit(*s); ++s, any_digit = true) {
            scale *= 10.0;
            value += (*s - '0') / scale;
        }
    }
    if (!any_digit) return 0.0;
    if (*s == 'e' || *s == 'E' || *s == 'd' || *s == 'D') {
        ++s;
        bool divide = false;
        if (*s == '+' || *s == '-') divide = *s++ == '-';
        if (!is_digit(*s)) return 0.0;
        int exponent = 0;
        for (; is_digit(*s); ++s) exponent = std::min(exponent * 10 + (*s - '0'), kExponentCap);
        // One step of ten per unit, until the value can no longer change.
        for (int i = 0; i < exponent && value != 0.0 && !std::isinf(value); ++i)
            value = divide ? value / 10.0 : value * 10.0;
    }
    return negative ? -value : value;
}
