// The tile loader over the engine's archive manager.
#include "Comic/TileLoader.h"

TexturePtr TileLoader::RequestTexture(int archiveId, char const* name, Priority priority,
                                      Allocator* allocator, Texture::Callback callback,
                                      unsigned user) {
    ArchiveManager* manager = ArchiveManager::ms_pSingleton;
    return manager ? manager->RequestTexture(archiveId, name, priority, allocator, callback, user)
                   : TexturePtr();
}

int TileLoader::CancelRequest(int requestId) {
    ArchiveManager* manager = ArchiveManager::ms_pSingleton;
    return manager && requestId > 0 ? manager->CancelRequest(requestId) : -2;
}

int TileLoader::ChangeRequestPriority(int requestId, Priority priority) {
    ArchiveManager* manager = ArchiveManager::ms_pSingleton;
    return manager ? manager->ChangeRequestPriority(requestId, priority) : -2;
}

bool TileLoader::IsRoomForLoad(Priority priority) {
    ArchiveManager* manager = ArchiveManager::ms_pSingleton;
    return manager && manager->IsRoomForLoad(priority);
}

TileLoader& TileLoader::Get() {
    static TileLoader archiveLoader;
    return ms_installed ? *ms_installed : archiveLoader;
}

int TextureRequestId(Texture const* texture) {
    if (!texture) return -1;
    ResourcePtr const& data = const_cast<Texture*>(texture)->Data();
    return data ? data->GetArchiveRequestId() : -1;
}
