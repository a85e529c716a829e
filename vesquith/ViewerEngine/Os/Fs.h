// The engine's file-system wrapper over the platform's file calls: full device paths, the
// engine's open flags and seek origins, reads and writes looped to completion, status records.
#pragma once

#include <cstdint>

class Fs {
public:
    enum OpenFlag {
        kRead = 1,
        kWrite = 2,
        kReadWrite = 4,
        kAppend = 8,
        kCreate = 16,
        kTruncate = 32,
        kExclusive = 64
    };
    enum SeekOrigin { kFromStart = 0, kFromCurrent = 2, kFromEnd = 4 };
    enum Mode : uint32_t {
        kModeFile = 0x1000,
        kModeDirectory = 0x2000,
        kModeLink = 0x4000,
        kModeOther = 0x10000,
        kModeRead = 4,
        kModeWrite = 2,
        kModeExecute = 0x100,
    };

    struct FileStat {
        uint32_t mode;
        uint32_t size;                                       // the low 32 bits
        int64_t accessTime, creationTime, modificationTime;  // POSIX seconds
    };
    struct DirEntry {
        FileStat stat;
        char name[256];
    };

    static bool InitialiseEnvironment() { return true; }
    static bool IsValidHandle(int handle) { return handle >= 0; }
    static int Open(const char* path, unsigned flags);
    static bool Close(int& handle);
    // Loops until size bytes, the end of the file, or an error (count 0, false).
    static bool Read(int handle, void* buffer, unsigned size, unsigned& bytesRead);
    // Loops until size bytes were accepted; a write that accepts nothing fails.
    static bool Write(int handle, const void* buffer, unsigned size, unsigned& bytesWritten);
    static bool Seek(int handle, int offset, unsigned origin, unsigned& newPosition);
    static bool GetFileStat(const char* path, FileStat& stat);
    static bool Remove(const char* path);
    static bool Rename(const char* oldPath, const char* newPath);
    static bool MakeDir(const char* path, unsigned mode);
    static int OpenDir(const char* path);
    static bool CloseDir(int& handle);
    static bool ReadDir(int handle, DirEntry& entry);

    // The asynchronous family does nothing.
    static int AsyncOpen(const char*, unsigned) { return -1; }
    static int AsyncClose(int) { return 0; }
    static int AsyncRead(int, void*, unsigned) { return 0; }
    static int AsyncWrite(int, const void*, unsigned) { return 0; }
    static int AsyncSeek(int, int, unsigned) { return 0; }
    static int AsyncWait(int, int64_t*) { return 0; }
    static int AsyncPoll(int, int64_t*) { return 0; }
    static void Stats() {}
    static void CheckNumberFileHandle(int, int) {}
    static void CheckThreadStatus(const char*) {}

    // The platform flags and mode an open with these engine flags asks for.
    static int PlatformOpenFlags(unsigned flags);
    static int PlatformOpenMode(unsigned flags) { return flags & kCreate ? 0x1C0 : 0; }
};
