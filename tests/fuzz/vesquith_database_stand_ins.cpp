// Stand-ins for the engine pieces the database fuzz target links without the host layer: a
// memory manager over the C heap and file access in which every file is missing.
#include <kiv/io.h>

#include <cstdlib>
#include <cstring>

#include "App/MediaItem.h"
#include "Archive/ArchiveHandle.h"
#include "Fs/FileManager.h"
#include "Fs/FileServerStack.h"
#include "Fs/Streamer.h"
#include "database_fuzz_memory.h"

namespace {
DatabaseFuzzMemory* g_memory = nullptr;
}  // namespace

// The manager holds no heap of its own here: its construction only registers the singleton.
MemManager::MemManager() {}
MemManager::~MemManager() {}

DatabaseFuzzMemory::DatabaseFuzzMemory() : manager(new MemManager) {
    g_memory = this;
}
DatabaseFuzzMemory::~DatabaseFuzzMemory() {
    delete manager;
    g_memory = nullptr;
}

void* MemManager::Alloc(Memory::MemoryPool*, unsigned size, unsigned alignment, const char*,
                        short) {
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}
void MemManager::Free(Memory::MemoryPool*, void* pointer) {
    std::free(pointer);
}
unsigned MemManager::GetLargestAvailableBlockSize(Memory::MemoryPool*) const {
    return g_memory ? g_memory->largestBlock : 0;
}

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

// The registry's item form reads archives, which this target has none of.
bool MediaItem::LoadMetadata() {
    return false;
}
