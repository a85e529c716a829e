// The synchronous whole-file load over the file-system wrapper.
#include "Resources/SyncLoader.h"

#include <vector>

#include "Fp/FwBaseAssert.h"
#include "Fs/FileManager.h"
#include "Os/Fs.h"

void* ISyncLoader::Load(char const* path, unsigned int* size) {
    return LoadFs(FileManager::Current(), path, size, nullptr);
}

void* ISyncLoader::LoadFs(FileServerStack::FileServerType type, char const* path,
                          unsigned int* size, Allocator* allocator) {
    *size = 0;
    unsigned int fileSize = 0;
    if (!FileManager::ms_pSingleton) {
        // Without the file manager no file can be sized, so every load fails: said once.
        if (!m_noFileManagerReported.exchange(true))
            FwBasePrintf("SyncLoader: no file manager; \"%s\" and every later load fail\n",
                         path ? path : "");
        return nullptr;
    }
    if (!path || !FileManager::ms_pSingleton->GetFileSizeFs(type, path, &fileSize)) fileSize = 0;
    std::vector<char> fullPath(FileServerStack::GetFullPathLength(type, path ? path : "") + 1);
    if (!path || !FileServerStack::GetFullPath(fullPath.data(), type, path)) return nullptr;
    int handle = Fs::Open(fullPath.data(), Fs::kRead);
    if (handle < 0) return nullptr;
    Allocator* from = allocator ? allocator : &m_defaultAllocator;
    void* buffer = fileSize ? from->Alloc(int(fileSize), 16) : nullptr;
    unsigned int got = 0;
    bool read = buffer && Fs::Read(handle, buffer, fileSize, got) && got == fileSize;
    Fs::Close(handle);
    if (!read) {
        // No buffer, or fewer bytes than the file's status promised: nothing is handed out.
        if (buffer) from->Free(buffer);
        return nullptr;
    }
    *size = fileSize;
    return buffer;
}
