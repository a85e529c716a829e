// Stand-ins for the platform's files in the font fuzz target, which opens fonts from memory
// and the caller's callbacks only.
#include <kiv/io.h>

int kivIoOpen(const char*, int, KivIoMode) {
    return KIV_IO_ERROR_NOT_FOUND;
}
int kivIoClose(int) {
    return 0;
}
int kivIoRead(int, void*, KivSize) {
    return KIV_IO_ERROR_BAD_FD;
}
KivOff kivIoLseek(int, KivOff, int) {
    return KIV_IO_ERROR_BAD_FD;
}
int kivIoGetstat(const char*, KivIoStat*) {
    return KIV_IO_ERROR_NOT_FOUND;
}
