// The framework's internal check.
#include "std/stdc/kiv_quv_assert.h"
#include "std/stdc/kiv_quv_stdio.h"

extern "C" void kiv_quv_assert_failed(const char* file, int line, const char* expr) {
    kiv_quv_printf("%s:%d: assertion failed: %s\n", file, line, expr);
    // The console is unbuffered: the line is out before the trap.
    __builtin_trap();
}
