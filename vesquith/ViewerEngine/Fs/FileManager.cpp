// FileManager: each call builds the full path afresh; nothing is cached.
#include "Fs/FileManager.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "Os/DateTime.h"
#include "Os/Fs.h"

namespace {
// The full path of a name on a server, or empty when the server has no prefix.
std::string FullPath(FileServerStack::FileServerType type, const char* path) {
    // The extra byte takes the terminator that GetFullPath writes.
    std::string out(FileServerStack::GetFullPathLength(type, path) + 1, '\0');
    if (!FileServerStack::GetFullPath(out.data(), type, path)) return {};
    // Drops that terminator from the string's length, so size and searches see just the text.
    out.resize(std::strlen(out.c_str()));
    return out;
}
}  // namespace

// The result -1 has no prefix, so FullPath comes back empty and the calls built on it return
// false.
FileManager::Type FileManager::Current() {
    return FileServerStack::ms_pSingleton ? FileServerStack::ms_pSingleton->GetFileServerType()
                                          : -1;
}

bool FileManager::FileExistsFs(Type type, const char* path) {
    Fs::FileStat stat;
    const std::string full = FullPath(type, path);
    return !full.empty() && Fs::GetFileStat(full.c_str(), stat);
}

// A failed lookup stores 0 in size, so the result is what tells a missing file from an empty one.
// A null size turns the call into an existence test.
bool FileManager::GetFileSizeFs(Type type, const char* path, unsigned int* size) {
    Fs::FileStat stat;
    const std::string full = FullPath(type, path);
    const bool found = !full.empty() && Fs::GetFileStat(full.c_str(), stat);
    if (size) *size = found ? stat.size : 0;
    return found;
}

// The result says whether the file was found, not whether a date was stored: a null date still
// gives true. On failure the date keeps its old value.
bool FileManager::GetFileDateFs(Type type, const char* path, unsigned char which, DateTime* date) {
    Fs::FileStat stat;
    const std::string full = FullPath(type, path);
    if (full.empty() || !Fs::GetFileStat(full.c_str(), stat)) return false;
    if (date && which == 1) date->Set(int64_t(stat.creationTime));
    if (date && which == 2) date->Set(int64_t(stat.modificationTime));
    return true;
}

// Both names are resolved on the same server, and nothing is renamed unless both resolve.
bool FileManager::RenameFs(Type type, const char* from, const char* to) {
    const std::string a = FullPath(type, from), b = FullPath(type, to);
    return !a.empty() && !b.empty() && Fs::Rename(a.c_str(), b.c_str());
}

bool FileManager::DeleteFs(Type type, const char* path) {
    const std::string full = FullPath(type, path);
    return !full.empty() && Fs::Remove(full.c_str());
}

bool FileManager::MakeDirFs(Type type, const char* path) {
    const std::string full = FullPath(type, path);
    return !full.empty() && Fs::MakeDir(full.c_str(), 0x666);
}

// Compares text alone and does not ask the file system, so the file need not exist.
// "host0:a/B.LODEX" matches ".lodex", while "host0:a.b/c" yields ".b/c" and does not.
bool FileManager::IsFileTypeFs(Type type, const char* path, const char* ext) {
    const std::string full = FullPath(type, path);
    const size_t dot = full.rfind('.');
    return dot != std::string::npos && ext && strcasecmp(full.c_str() + dot, ext) == 0;
}
