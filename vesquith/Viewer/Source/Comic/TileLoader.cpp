// The tile loader over the engine's archive manager.
#include "Comic/TileLoader.h"

// Each call looks up the archive manager singleton afresh, so the loader keeps no state of its
// own. While no manager exists the operations still return, with a failure value such as the empty
// pointer here, so callers need only their usual failure test.
TexturePtr TileLoader::RequestTexture(int archiveId, char const* name, Priority priority,
                                      Allocator* allocator, Texture::Callback callback,
                                      unsigned user) {
    ArchiveManager* manager = ArchiveManager::ms_pSingleton;
    return manager ? manager->RequestTexture(archiveId, name, priority, allocator, callback, user)
                   : TexturePtr();
}

// Ids of 0 or below never reach the manager, so the -1 that TextureRequestId gives for a texture
// without data can be passed straight in and comes back as -2.
int TileLoader::CancelRequest(int requestId) {
    ArchiveManager* manager = ArchiveManager::ms_pSingleton;
    return manager && requestId > 0 ? manager->CancelRequest(requestId) : -2;
}

int TileLoader::ChangeRequestPriority(int requestId, Priority priority) {
    ArchiveManager* manager = ArchiveManager::ms_pSingleton;
    return manager ? manager->ChangeRequestPriority(requestId, priority) : -2;
}

// Without a manager there is no room, which holds callers back from queuing loads.
bool TileLoader::IsRoomForLoad(Priority priority) {
    ArchiveManager* manager = ArchiveManager::ms_pSingleton;
    return manager && manager->IsRoomForLoad(priority);
}

int TileLoader::Register(int fileServerType, char const* path, Memory::MemoryPool* pool) {
    ArchiveManager* manager = ArchiveManager::ms_pSingleton;
    return manager ? manager->Register(fileServerType, path, pool, false)
                   : int(ArchiveResult::kNotAccessible);
}

int TileLoader::OpenContent(int archiveId, Memory::MemoryPool* pool) {
    ArchiveManager* manager = ArchiveManager::ms_pSingleton;
    return manager ? manager->OpenContent(archiveId, pool) : int(ArchiveResult::kNotAccessible);
}

void TileLoader::CloseContent(int& contentId) {
    if (ArchiveManager* manager = ArchiveManager::ms_pSingleton) manager->CloseContent(contentId);
    // Cleared only after the manager has had the id, and cleared without a manager too, so the
    // caller's variable never keeps a stale id.
    contentId = -1;
}

void TileLoader::Unregister(int& archiveId) {
    if (ArchiveManager* manager = ArchiveManager::ms_pSingleton) manager->Unregister(archiveId);
    archiveId = -1;
}

ResourcePtr TileLoader::RequestResource(int archiveId, char const* name, Priority priority,
                                        Allocator* allocator) {
    ArchiveManager* manager = ArchiveManager::ms_pSingleton;
    return manager
               ? manager->RequestResource(archiveId, name, priority, allocator, nullptr, nullptr)
               : ResourcePtr();
}

// Install affects later calls only: a caller that kept the returned reference stays with its
// loader, and an installed loader must outlive such references.
TileLoader& TileLoader::Get() {
    static TileLoader archiveLoader;
    return ms_installed ? *ms_installed : archiveLoader;
}

int TextureRequestId(Texture const* texture) {
    if (!texture) return -1;
    ResourcePtr const& data = const_cast<Texture*>(texture)->Data();
    return data ? data->GetArchiveRequestId() : -1;
}
