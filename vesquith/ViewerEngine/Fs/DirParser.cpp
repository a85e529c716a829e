// DirParser: entries read through the file-system wrapper into a cleared record each time.
#include "Fs/DirParser.h"

#include <cstring>
#include <string>

#include "Fs/FileManager.h"

// index is the number of entries, "." and ".." aside, passed over before the handle is returned;
// zero or a negative index passes over none. When the directory has too few entries the handle is
// closed here, so a caller that gets -1 has nothing to close.
int DirParser::OpenDir(FileServerStack::FileServerType type, const char* path, int index) {
    std::string full(FileServerStack::GetFullPathLength(type, path) + 1, '\0');
    if (!FileServerStack::GetFullPath(full.data(), type, path)) return -1;
    int handle = Fs::OpenDir(full.c_str());
    if (Fs::IsValidHandle(handle) && index > 0 && !SetDirIdx(handle, index, kSkipDots)) {
        Fs::CloseDir(handle);
        return -1;
    }
    return handle;
}

int DirParser::OpenDir(const char* path, int index) {
    return OpenDir(FileManager::Current(), path, index);
}

// Without bit 1 every entry passes and the other bits have no effect. For ".." as a directory,
// flags 5 accept it and flags 3 reject it.
bool DirParser::IsValid(const Fs::DirEntry& entry, int flags) {
    if (!(flags & kSkipDots)) return true;
    if (std::strcmp(entry.name, ".") != 0 && std::strcmp(entry.name, "..") != 0) return true;
    const bool directory = entry.stat.mode & Fs::kModeDirectory;
    return directory ? (flags & kKeepDotDirectories) != 0 : (flags & kKeepDotFiles) != 0;
}

// Advances from where the handle stands, without rewinding. With ".", "..", a, b, c, index 2 and
// flags 1, four reads pass a and b, and the next read gives c.
bool DirParser::SetDirIdx(int handle, int index, int flags) {
    if (!Fs::IsValidHandle(handle) || index < 1) return false;
    int passed = 0;
    Fs::DirEntry entry;
    while (passed < index) {
        std::memset(&entry, 0, sizeof entry);
        if (!Fs::ReadDir(handle, entry)) return false;
        if (IsValid(entry, flags)) ++passed;
    }
    return true;
}

bool DirParser::GetNextEntryInDir(int handle, EntryStat* out, int flags) {
    if (!Fs::IsValidHandle(handle) || !out) return false;
    Fs::DirEntry entry;
    do {
        std::memset(&entry, 0, sizeof entry);
        if (!Fs::ReadDir(handle, entry)) return false;
    } while (!IsValid(entry, flags));
    std::memset(out, 0, sizeof *out);
    // The last byte stays zero from the memset, so a longer name is cut at 255 characters and
    // still terminated.
    std::memcpy(out->name, entry.name, sizeof out->name - 1);
    out->isDirectory = entry.stat.mode & Fs::kModeDirectory;
    out->size = entry.stat.size;
    out->creationTime = entry.stat.creationTime;
    out->modificationTime = entry.stat.modificationTime;
    return true;
}

// The entry is read with filter 1 whatever the flags say.
bool DirParser::GetDirEntryAtIdx(const char* path, int index, EntryStat* entry, int) {
    int handle = OpenDir(path, index);
    if (!Fs::IsValidHandle(handle)) return false;
    const bool found = GetNextEntryInDir(handle, entry, kSkipDots);
    Fs::CloseDir(handle);
    return found;
}

// Zero means either no matching entry or a directory that did not open. With flags 1 the count
// fits GetDirEntryAtIdx, whose valid indices are then 0 to count - 1.
int DirParser::CountDirEntries(const char* path, int flags) {
    int handle = OpenDir(path, 0);
    if (!Fs::IsValidHandle(handle)) return 0;
    int count = 0;
    Fs::DirEntry entry;
    for (;;) {
        std::memset(&entry, 0, sizeof entry);
        if (!Fs::ReadDir(handle, entry)) break;
        if (IsValid(entry, flags)) ++count;
    }
    Fs::CloseDir(handle);
    return count;
}
