// Stand-in of the platform's file calls for fuzz targets built without the host layer: every
// file is missing, so nothing opens, reads, writes or seeks.
#include "Os/Fs.h"

int Fs::Open(const char*, unsigned) {
    return -1;
}
bool Fs::Close(int& handle) {
    handle = -1;
    return true;
}
bool Fs::Read(int, void*, unsigned, unsigned& bytesRead) {
    bytesRead = 0;
    return false;
}
bool Fs::Write(int, const void*, unsigned, unsigned& bytesWritten) {
    bytesWritten = 0;
    return false;
}
bool Fs::Seek(int, int, unsigned, unsigned& newPosition) {
    newPosition = 0;
    return false;
}
