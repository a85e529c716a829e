// MediaItem: one comic archive as the library sees it: its path, its registration with the
// archive manager, the archive description, the metadata record and the cover texture.
#pragma once

#include <atomic>

#include "App/MetadataInfo.h"
#include "Archive/ArchiveHandle.h"
#include "Resources/Resource.h"
#include "Textures/Texture.h"

class Allocator;
namespace Memory {
class MemoryPool;
}

class MediaItem {
public:
    static constexpr unsigned kPathSize = 1024;

    MediaItem();
    ~MediaItem();
    MediaItem(const MediaItem&) = delete;
    MediaItem& operator=(const MediaItem&) = delete;

    void Initialise(const char* path, Memory::MemoryPool* pool);
    // 0 registered (now or before), -1 without a path, else the archive manager's error.
    int Open();
    // Adopts an archive someone else registered.
    void Open(int archiveId);
    int Close();
    bool IsOpened() const;
    // Back to empty; keeps the pool, the allocator and the show-language flag.
    void Reset();
    void ReleaseCover();
    bool RetrieveMediaInfo();

    bool HasArchiveName() const { return m_archivePath[0] != '\0'; }
    const char* GetArchivePath() const { return m_archivePath; }
    // The path's last component.
    const char* GetArchiveName() const;
    const ArchiveInfo& GetArchiveInfo() const { return m_archiveInfo; }
    void SetArchiveInfo(const ArchiveInfo& info);
    int GetArchiveId() const { return m_archiveId; }

    void SetSeries(const char* name, unsigned int number);
    void SetAgeRating(unsigned int rating) { m_metadata.m_ageRating = rating; }
    void SetLanguage(const char* code);
    void SetDefaultLanguage();
    void SetShowLanguage(bool show);

    bool LoadMetadata();
    bool LoadCover();
    bool Load();
    bool LoadMediaInfo();

    // A load task fills the item on the worker thread while the main thread asks whether it
    // is ready: the metadata and the cover are each published (a release store) once written,
    // and read only after these found them published (an acquire load).
    bool IsPopulated() const { return m_metadataLoaded.load(std::memory_order_acquire); }
    bool HasCover() const { return HasCoverTexture() && m_cover->IsReady(); }
    bool IsReady() const { return IsPopulated() && HasCover(); }
    const MetadataInfo& GetMetadata() const { return m_metadata; }
    MetadataInfo& Metadata() { return m_metadata; }
    // Empty until a cover is published.
    const TexturePtr& GetCover() const;

    ResourcePtr RetrieveMetadata();
    bool ParseMetadataInfo(char* data, unsigned int size);
    bool ParseQOMAMetadataInfo(char* data, unsigned int size);
    bool ParseMnbMetadataInfo(char* data, unsigned int size);
    static bool IsSupportedQOMAVersion() { return true; }

private:
    // Registers when not registered; `registered` tells whether this call did.
    int Register(bool& registered);
    void UnregisterIfRegistered(bool registered);
    void ReplaceAllocator(const char* name);
    bool HasCoverTexture() const { return m_coverPublished.load(std::memory_order_acquire); }

    char m_archivePath[kPathSize];
    int m_archiveId = -1;
    ArchiveInfo m_archiveInfo;
    MetadataInfo m_metadata;
    TexturePtr m_cover;
    Memory::MemoryPool* m_pool = nullptr;
    Allocator* m_loadAllocator = nullptr;
    bool m_useHdCover = false;
    std::atomic<bool> m_metadataLoaded{false};
    std::atomic<bool> m_coverPublished{false};  // m_cover holds the load's texture
    bool m_hasArchiveInfo = false;
    bool m_showLanguage = false;
};
