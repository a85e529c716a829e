// The stack of file-server types: the top names the device prefix of every path-only access.
#pragma once

#include <atomic>

#include "Fp/FwSingleton.h"

class FileServerStack : public FwSingleton<FileServerStack> {
public:
    using FileServerType = int;
    static constexpr int kTypeCount = 6;
    static constexpr int kDepth = 5;
    static const char* const kFsString[kTypeCount];

    FileServerStack();

    // A sixth push, or a pop of the last entry, is refused (and asserted).
    bool PushFileServerType(FileServerType type);
    bool PopFileServerType();
    FileServerType GetFileServerType() const;
    const char* GetFileServerString() const { return GetString(GetFileServerType()); }
    // Null (and an assertion) for -1 or a type outside the table.
    static const char* GetString(FileServerType type);
    static unsigned GetFullPathLength(FileServerType type, const char* path);
    // Prefix then path into out (GetFullPathLength + 1 bytes); false, with an empty text,
    // for a type without prefix.
    static bool GetFullPath(char* out, FileServerType type, const char* path);

private:
    // Workers read the current type while the main thread pushes and pops.
    std::atomic<FileServerType> m_entries[kDepth];
    std::atomic<int> m_top;
};
