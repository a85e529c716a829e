// TileLoader: the archive manager's operations that the tile cache and the previewer use
// (registration, queued loads, cancels and priority changes), behind one seam so that tests
// can script them.
#pragma once

#include "Archive/ArchiveManager.h"
#include "Textures/Texture.h"

class TileLoader {
public:
    using Priority = ArchiveManager::Priority;

    virtual ~TileLoader() {}
    // A texture waiting for the named file of the archive; empty for an unknown archive.
    virtual TexturePtr RequestTexture(int archiveId, char const* name, Priority priority,
                                      Allocator* allocator, Texture::Callback callback,
                                      unsigned user);
    // 0 when the request was still queued and is now gone, -2 otherwise.
    virtual int CancelRequest(int requestId);
    // 0 when the queued request moved, -2 when it is no longer queued, -7 for a bad priority.
    virtual int ChangeRequestPriority(int requestId, Priority priority);
    virtual bool IsRoomForLoad(Priority priority);

    // The archive id (above 0) or a negative result.
    virtual int Register(int fileServerType, char const* path, Memory::MemoryPool* pool);
    virtual int OpenContent(int archiveId, Memory::MemoryPool* pool);
    virtual void CloseContent(int& contentId);
    virtual void Unregister(int& archiveId);
    // A resource waiting for the named file; empty for an unknown archive.
    virtual ResourcePtr RequestResource(int archiveId, char const* name, Priority priority,
                                        Allocator* allocator);

    // The loader in use: the one installed, else the archive manager's.
    static TileLoader& Get();
    static void Install(TileLoader* loader) { ms_installed = loader; }

private:
    static inline TileLoader* ms_installed = nullptr;
};

// The archive request id kept in a texture's resource, -1 when it has none.
int TextureRequestId(Texture const* texture);
