// Stand-ins for what the book metadata fuzz target links without the host layer: a file layer
// in which every file is missing, device paths without prefixes and no debug-font output.
#include <kiv/dbgfont.h>

#include <cstring>

#include "Fs/FileServerStack.h"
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

unsigned FileServerStack::GetFullPathLength(FileServerType, const char* path) {
    return unsigned(std::strlen(path));
}
bool FileServerStack::GetFullPath(char* out, FileServerType, const char* path) {
    std::strcpy(out, path);
    return true;
}

extern "C" int kivDbgFontPrint(KivInt32, KivInt32, KivUInt32, const char*) {
    return 0;
}
