// Files of the program's UI archive (`kUiLodex`), read through the engine's archive loader under
// an engine memory manager of the reader's own, which is taken down with the reader.
#pragma once

#include <memory>
#include <string>

#include "Archive/LodexHandle.h"
#include "Memory/Allocator.h"

class MemManager;

class UiArchiveFiles {
public:
    UiArchiveFiles();
    ~UiArchiveFiles();
    UiArchiveFiles(const UiArchiveFiles&) = delete;
    UiArchiveFiles& operator=(const UiArchiveFiles&) = delete;

    bool IsOpen() const { return !m_archive.IsEmpty(); }
    // The file's bytes; empty when the archive has no such file.
    std::string Load(const char* name);

private:
    std::unique_ptr<MemManager> m_memory;
    LodexHandle m_archive;
    Allocator m_allocator{"UiArchiveFiles"};
};
