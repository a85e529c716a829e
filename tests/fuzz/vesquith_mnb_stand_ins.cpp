// Stand-ins for what the book metadata fuzz target links without the host layer (files are
// missing_files_stand_ins.cpp): device paths without prefixes and no debug-font output.
#include <kiv/dbgfont.h>

#include <cstring>

#include "Fs/FileServerStack.h"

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
