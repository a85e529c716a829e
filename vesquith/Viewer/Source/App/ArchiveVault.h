// ArchiveVault: the library's bounded cover cache: copies of the covers of items that left the
// browse window, keyed by archive path, least recently used evicted first, all of its memory
// taken once from one pool.
#pragma once

#include <kiv/kernel.h>

#include "App/AvlTree.h"
#include "Os/Mutex.h"
#include "System/LinkedList.h"
#include "Textures/Texture.h"

class Allocator;
class PoolAllocator;
namespace Memory {
class MemoryPool;
}

class ArchiveVault {
public:
    static constexpr unsigned kPathSize = 80;
    static constexpr unsigned kDisplayNameSize = 252;
    // Left free in the pool for others.
    static constexpr unsigned kReservedBytes = 0x20000;
    // One thumbnail's texture data place, as the cover is stored: a DXT3 file's header and
    // blocks.
    static constexpr unsigned kTextureAllocSize = 65600;

    struct VaultEntry {
        char path[kPathSize];
        char displayName[kDisplayNameSize];
        TexturePtr thumbnail;
        unsigned int width;
        AvlNode<VaultEntry> node;
        ListLink<VaultEntry> link;
    };

    // The data place of a copy: this host keeps a DXT3 cover decoded, so a cover stored in
    // kTextureAllocSize bytes takes four bytes a pixel behind its header.
    static unsigned GetImageItemSize();
    // Item sizes of the resource and texture object places (this host's object sizes).
    static unsigned GetResourceItemSize();
    static unsigned GetTextureItemSize();
    // A thumbnail's data, resource and texture places with the pools' free-item bookkeeping.
    static unsigned GetMemoryPerThumbnail();
    // Bytes above the reserve in a largest free block of that size; 0 below the reserve.
    static unsigned GetMemoryAvailable(unsigned largestFreeBlock);
    // Entries a largest free block of that size holds, each with its thumbnail.
    static unsigned CalculateMaxNumberOfEntries(unsigned largestFreeBlock);

    ArchiveVault();
    ~ArchiveVault();
    ArchiveVault(const ArchiveVault&) = delete;
    ArchiveVault& operator=(const ArchiveVault&) = delete;

    bool Initialise(Memory::MemoryPool* pool);
    void Reset();
    bool DonateEntry(const char* path, const TexturePtr& cover, const char* displayName,
                     unsigned int width);
    bool AdoptEntry(const char* path, TexturePtr& cover, char* displayName, unsigned int size,
                    unsigned int& width, Allocator* image, Allocator* resource, Allocator* texture);
    // Marks the entry as the most recently used.
    VaultEntry* GetEntry(const char* path);
    bool HasEntry(const char* path) { return GetEntry(path) != nullptr; }
    static bool ValidateThumbnail(const TexturePtr& texture);
    void DumpEntries();

    bool IsInitialised() const { return m_initialised; }
    unsigned GetMaxEntries() const { return m_maxEntries; }
    unsigned GetNumThumbnails() const { return m_numThumbnails; }
    unsigned GetNumCached() const;

    static int CompareByVaultEntryArcName(const VaultEntry* a, const VaultEntry* b, void* context);
    static TexturePtr DuplicateThumbnail(const TexturePtr& source, Allocator* image,
                                         Allocator* resource, Allocator* texture);

private:
    void Lock() { Mutex::Lock(m_lock); }
    void Unlock() { Mutex::Unlock(m_lock); }
    void AddToCache(VaultEntry* entry);
    void RemoveFromCache(VaultEntry* entry);
    void AddToFreeList(VaultEntry* entry);
    VaultEntry* GetFromFreeList();
    void EmptyCache();
    bool SetupAllocators();
    void DestroyAllocators();
    VaultEntry* FindLocked(const char* path);

    KivUID m_lock;
    bool m_initialised = false;
    Memory::MemoryPool* m_pool = nullptr;
    unsigned m_maxEntries = 0;
    VaultEntry* m_entries = nullptr;
    unsigned m_numThumbnails = 0;
    PoolAllocator* m_imageAllocator = nullptr;
    PoolAllocator* m_resourceAllocator = nullptr;
    PoolAllocator* m_textureAllocator = nullptr;
    LinkedList<VaultEntry, &VaultEntry::link> m_lru;
    AvlTree<VaultEntry> m_tree;
};
