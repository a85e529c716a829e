// Directory listings on a file server, with a filter for the "." and ".." entries.
#pragma once

#include <cstdint>

#include "Fp/FwSingleton.h"
#include "Fs/FileServerStack.h"
#include "Os/Fs.h"

struct EntryStat {
    char name[256];
    char shortName[14];  // left empty on this host
    bool isDirectory;
    uint64_t size;
    int64_t creationTime;
    int64_t modificationTime;
};

class DirParser : public FwSingleton<DirParser> {
public:
    // 1: skip "." and ".."; with 1, 2 lets such an entry pass when it is no directory and 4
    // when it is one.
    enum Flags { kSkipDots = 1, kKeepDotFiles = 2, kKeepDotDirectories = 4 };

    int OpenDir(FileServerStack::FileServerType type, const char* path, int index);
    int OpenDir(const char* path, int index);
    bool CloseDir(int& handle) { return Fs::CloseDir(handle); }
    static bool IsValid(const Fs::DirEntry& entry, int flags);
    bool SetDirIdx(int handle, int index, int flags);
    bool GetNextEntryInDir(int handle, EntryStat* entry, int flags);
    bool GetDirEntryAtIdx(const char* path, int index, EntryStat* entry, int flags);
    int CountDirEntries(const char* path, int flags);
};
