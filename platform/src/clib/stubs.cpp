// Placeholder bodies until the module is written.
#include <kiv/clib.h>

extern "C" {
int kivClibPrintf(const char* format, ...) {
    return 0;
}
int kivClibSnprintf(char* buf, KivSize size, const char* format, ...) {
    return 0;
}
}
