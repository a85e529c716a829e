// Files of the program's UI archive, read under an engine memory manager of the reader's own.
#include "ui_archive_files.h"

#include "App/UiLodex.h"
#include "Archive/Lodex.h"
#include "Archive/SyncLodexLoader.h"
#include "Memory/MemManager.h"
#include "memory/memory_master.h"

UiArchiveFiles::UiArchiveFiles() : m_memory(std::make_unique<MemManager>()) {
    if (!kUiLodex) return;
    NUK::Lodex::Lodex::Request request("Ui.lodex", nullptr, 0);
    request.LoadFromMemory(reinterpret_cast<char*>(kUiLodex), kUiLodexSize);
    if (SyncLodexLoader::OpenArchive(request, m_archive) != SyncLodexLoader::kAllOk)
        m_archive.Release();
}

UiArchiveFiles::~UiArchiveFiles() {
    m_archive.Release();
    m_memory.reset();
    // The memory library's globals go back as they were, for the tests that follow.
    if (Memory::MemoryMaster* master = Memory::g_pMemoryMaster.Peek()) {
        Memory::g_pMemoryMaster.Set(nullptr);
        master->DecrementReference();
    }
    Memory::g_pDefaultErrorReportingObject = nullptr;
}

std::string UiArchiveFiles::Load(const char* name) {
    unsigned size = 0;
    void* data =
        IsOpen() ? SyncLodexLoader::LoadHandle(m_archive, name, &size, &m_allocator) : nullptr;
    if (!data) return {};
    std::string bytes(static_cast<char*>(data), size);
    m_allocator.Free(data);
    return bytes;
}
