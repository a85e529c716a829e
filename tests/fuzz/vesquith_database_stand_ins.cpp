// Stand-ins for the engine pieces the database fuzz target links without the host layer: file
// access in which every file is missing (the memory manager is in database_fuzz_memory.cpp).
#include <cstring>

#include "App/MediaItem.h"
#include "Archive/ArchiveHandle.h"
#include "Fs/FileManager.h"
#include "Fs/FileServerStack.h"
#include "Fs/Streamer.h"

void ArchiveInfo::Reset() {
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    m_type = kTypeUnknown;
    m_format = kFormatNone;
}

bool IStreamer::RetrieveFileSize() {
    return false;
}
FsStreamer::~FsStreamer() = default;
bool FsStreamer::Open(FileServerStack::FileServerType, char const*, int, int*) {
    return false;
}
void FsStreamer::Close() {}
int FsStreamer::Seek(int, SeekMode) {
    return -1;
}
int FsStreamer::Read(void*, int) {
    return -1;
}
int FsStreamer::Write(void const*, int) {
    return -1;
}
bool FileManager::DeleteFs(Type, const char*) {
    return false;
}
FileServerStack::FileServerType FileServerStack::GetFileServerType() const {
    return 0;
}
unsigned FileServerStack::GetFullPathLength(FileServerType, const char* path) {
    return 6 + unsigned(std::strlen(path));
}
bool FileServerStack::GetFullPath(char* out, FileServerType, const char* path) {
    std::strcpy(out, "host0:");
    std::strcat(out, path);
    return true;
}

// The registry's item form reads archives, which this target has none of.
bool MediaItem::LoadMetadata() {
    return false;
}
