// The host file calls of the database's own file ("DTBS.DAT") for the database fuzz targets:
// nothing is there and nothing can be written.
#include <kiv/io.h>

int kivIoOpen(const char*, int, KivIoMode) {
    return -1;
}
int kivIoClose(int) {
    return -1;
}
int kivIoWrite(int, const void*, KivSize) {
    return -1;
}
int kivIoSync(int) {
    return -1;
}
int kivIoRename(const char*, const char*) {
    return -1;
}
int kivIoRemove(const char*) {
    return -1;
}
int kivIoGetstat(const char*, KivIoStat*) {
    return -1;
}
