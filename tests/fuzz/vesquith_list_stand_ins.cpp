// Stand-ins for the older-list fuzz target: a file layer over the block files it serves from the
// fuzz input (reads only), no folders, no archives and no clock.
#include <kiv/kernel.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "App/MediaItem.h"
#include "Archive/ArchiveHandle.h"
#include "Fs/FileManager.h"
#include "Fs/FileServerStack.h"
#include "Os/Fs.h"
#include "list_fuzz_files.h"

namespace {

// Holds the served files in a map from full path to bytes and answers the file calls from it.
// ServeBlocks fills the map, Open turns a path into an index into g_open, and Read advances the
// position kept there. Calls that would write, seek or list a folder fail. Both tables are globals
// and last from one input to the next.
std::map<std::string, std::vector<uint8_t>> g_files;
struct OpenFile {
    // Borrowed from g_files. Map nodes stay put when others are added, but ServeBlocks clears the
    // map, so a handle must not be read after the next call to it.
    const std::vector<uint8_t>* bytes = nullptr;
    size_t at = 0;
};
std::vector<OpenFile> g_open;

}  // namespace

namespace listfuzz {

bool StartFileServers() {
    // Built on the first call and kept until the process ends, while the push below is repeated by
    // every call.
    static FileServerStack servers;
    static FileManager files;
    return servers.PushFileServerType(0);
}

void ServeBlocks(const char* folder, const char* kind, const uint8_t* data, size_t size) {
    g_files.clear();
    // An input of 40000 bytes gives blocks 00000000 and 00000001 of 16384 bytes and 00000002 of
    // 7232. Empty input serves no file. The folder must end in its separator, as the name is
    // appended directly.
    for (size_t at = 0, index = 0; at < size; at += 16384, ++index) {
        char name[64];
        std::snprintf(name, sizeof name, "%08zu.%s", index, kind);
        const size_t length = size - at < 16384 ? size - at : 16384;
        g_files[std::string(folder) + name].assign(data + at, data + at + length);
    }
}

}  // namespace listfuzz

int Fs::Open(const char* path, unsigned flags) {
    auto file = g_files.find(path);
    if (file == g_files.end() || !(flags & kRead)) return -1;
    g_open.push_back({&file->second, 0});
    // Entries are not removed, so Close only resets the caller's handle and no index is given out
    // twice.
    return int(g_open.size() - 1);
}
bool Fs::Close(int& handle) {
    handle = -1;
    return true;
}
bool Fs::Read(int handle, void* buffer, unsigned size, unsigned& bytesRead) {
    bytesRead = 0;
    if (handle < 0 || size_t(handle) >= g_open.size()) return false;
    OpenFile& file = g_open[size_t(handle)];
    const size_t left = file.bytes->size() - file.at;
    // Short reads succeed: asking a 7232-byte file for 5000 bytes gives 5000, then 2232, then 0,
    // each time with true.
    bytesRead = unsigned(size < left ? size : left);
    std::memcpy(buffer, file.bytes->data() + file.at, bytesRead);
    file.at += bytesRead;
    return true;
}
bool Fs::Write(int, const void*, unsigned, unsigned& bytesWritten) {
    bytesWritten = 0;
    return false;
}
bool Fs::Seek(int, int, unsigned, unsigned& newPosition) {
    newPosition = 0;
    return false;
}
bool Fs::GetFileStat(const char* path, FileStat& stat) {
    auto file = g_files.find(path);
    if (file == g_files.end()) return false;
    std::memset(&stat, 0, sizeof stat);
    stat.mode = kModeFile;
    stat.size = uint32_t(file->second.size());
    return true;
}
bool Fs::Remove(const char*) {
    return false;
}
bool Fs::Rename(const char*, const char*) {
    return false;
}
bool Fs::MakeDir(const char*, unsigned) {
    return false;
}
int Fs::OpenDir(const char*) {
    return -1;
}
bool Fs::CloseDir(int& handle) {
    handle = -1;
    return true;
}
bool Fs::ReadDir(int, DirEntry&) {
    return false;
}

void ArchiveInfo::Reset() {
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    // Must follow the memset, which would wipe both values.
    m_type = kTypeUnknown;
    m_format = kFormatNone;
}

// The conversion never scans the media folder here: no item is ever read.
MediaItem::MediaItem() {
    m_archivePath[0] = '\0';
}
MediaItem::~MediaItem() = default;
void Texture::Release() {}  // an item here never holds a cover
void MediaItem::Initialise(const char*, Memory::MemoryPool*) {}
bool MediaItem::LoadMetadata() {
    return false;
}

KivUInt64 kivKernelGetSystemTimeWide(void) {
    // Time stands still, so any interval measured with it is 0.
    return 0;
}
