// Placeholder bodies until the module is written.
#include <kiv/io.h>

extern "C" {
// The path is never looked at and no descriptor is handed out, so the calls below that take one
// get none from here.
int kivIoOpen(const char* path, int flags, KivIoMode mode) {
    return KIV_IO_ERROR_INVALID;
}
int kivIoClose(int fd) {
    return KIV_IO_ERROR_INVALID;
}
// buf is left as it was, so a caller has to check the result before using its contents.
int kivIoRead(int fd, void* buf, KivSize nbytes) {
    return KIV_IO_ERROR_INVALID;
}
int kivIoWrite(int fd, const void* buf, KivSize nbytes) {
    return KIV_IO_ERROR_INVALID;
}
// The error code is converted to KivOff on return, so callers compare it in that type.
KivOff kivIoLseek(int fd, KivOff offset, int whence) {
    return KIV_IO_ERROR_INVALID;
}
int kivIoRemove(const char* path) {
    return KIV_IO_ERROR_INVALID;
}
int kivIoRename(const char* oldPath, const char* newPath) {
    return KIV_IO_ERROR_INVALID;
}
int kivIoMkdir(const char* path, KivIoMode mode) {
    return KIV_IO_ERROR_INVALID;
}
int kivIoRmdir(const char* path) {
    return KIV_IO_ERROR_INVALID;
}
// Nothing is stored through stat, which keeps whatever the caller had in it.
int kivIoGetstat(const char* path, KivIoStat* stat) {
    return KIV_IO_ERROR_INVALID;
}
int kivIoGetstatByFd(int fd, KivIoStat* stat) {
    return KIV_IO_ERROR_INVALID;
}
int kivIoChstat(const char* path, const KivIoStat* stat, unsigned int cbit) {
    return KIV_IO_ERROR_INVALID;
}
int kivIoDopen(const char* path) {
    return KIV_IO_ERROR_INVALID;
}
// entry is not filled in; a loop over a directory has to end on the error.
int kivIoDread(int fd, KivIoDirent* entry) {
    return KIV_IO_ERROR_INVALID;
}
int kivIoDclose(int fd) {
    return KIV_IO_ERROR_INVALID;
}
// The error comes back at once as the KivUID; no operation is created, so there is nothing to wait
// for.
KivUID kivIoOpenAsync(const char* path, int flags, KivIoMode mode) {
    return KIV_IO_ERROR_INVALID;
}
KivUID kivIoCloseAsync(int fd) {
    return KIV_IO_ERROR_INVALID;
}
KivUID kivIoReadAsync(int fd, void* buf, KivSize nbytes) {
    return KIV_IO_ERROR_INVALID;
}
KivUID kivIoWriteAsync(int fd, const void* buf, KivSize nbytes) {
    return KIV_IO_ERROR_INVALID;
}
KivUID kivIoLseekAsync(int fd, KivOff offset, int whence) {
    return KIV_IO_ERROR_INVALID;
}
int kivIoComplete(KivUID opId) {
    return KIV_IO_ERROR_INVALID;
}
int kivIoCancel(KivUID opId) {
    return KIV_IO_ERROR_INVALID;
}
}
