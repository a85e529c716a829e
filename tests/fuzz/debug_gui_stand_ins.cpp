// Plain stand-ins for the framework's formatting and maths in the layout fuzz target, which is
// built apart from the framework.
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "std/stdc/kiv_quv_math.h"
#include "std/stdc/kiv_quv_stdio.h"

int kiv_quv_vsnprintf(char* buf, size_t size, const char* format, va_list args) {
    return std::vsnprintf(buf, size, format, args);
}

int kiv_quv_snprintf(char* buf, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buf, size, format, args);
    va_end(args);
    return n;
}

float kiv_quv_powf(float x, float y) {
    return std::pow(x, y);
}
