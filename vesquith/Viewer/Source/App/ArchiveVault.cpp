// ArchiveVault: sizing in the pool, donations and adoptions of cover copies, LRU eviction.
#include "App/ArchiveVault.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "App/DatabaseRecord.h"
#include "Memory/Allocator.h"
#include "Memory/MemManager.h"
#include "Memory/PoolAllocator.h"
#include "Resources/ResourceManager.h"
#include "Textures/BlockTextures.h"
#include "Textures/TextureManager.h"

namespace {

constexpr unsigned kEntryAlignment = 8;
constexpr unsigned kImageAlignment = 64;
constexpr unsigned kResourceAlignment = 16;  // what the resource manager asks for its records

unsigned RoundUp(unsigned value, unsigned unit) {
    // Works for any nonzero unit, not just powers of two: 100 with unit 16 gives 115 / 16 = 7,
    // then 112. The sum must not exceed the unsigned range.
    return (value + unit - 1) / unit * unit;
}

void CopyText(char* target, unsigned size, const char* text) {
    // With size 0 there is no room even for the terminator. Otherwise snprintf cuts long text to
    // size - 1 characters and terminates it, and null text becomes an empty string.
    if (!size) return;
    std::snprintf(target, size, "%s", text ? text : "");
}

// Pushes one allocator on a stack for the lifetime of the object.
class PushedAllocator {
public:
    // A null allocator also clears m_stack, so the destructor pops only what was pushed. The
    // stack's current top then stays in force.
    PushedAllocator(AllocatorStack* stack, Allocator* allocator)
        : m_stack(allocator ? stack : nullptr) {
        if (m_stack) m_stack->Push(allocator);
    }
    ~PushedAllocator() {
        if (m_stack) m_stack->Pop();
    }
    // A copy would pop a second time for a single push and remove someone else's allocator.
    PushedAllocator(const PushedAllocator&) = delete;
    PushedAllocator& operator=(const PushedAllocator&) = delete;

private:
    AllocatorStack* m_stack;
};

PoolAllocator* MakePoolAllocator(Memory::MemoryPool* pool, const char* name, unsigned count,
                                 unsigned itemSize, unsigned alignment) {
    void* memory = EngineAllocate(pool, sizeof(PoolAllocator), alignof(PoolAllocator));
    if (!memory) return nullptr;
    auto* allocator =
        new (memory) PoolAllocator(name, int(count), int(itemSize), int(alignment), false, 0, pool);
    // Any count other than the requested one is treated as failure: the object is taken down
    // again, so callers need to test only for null.
    if (allocator->GetCount() != int(count)) {
        allocator->~PoolAllocator();
        EngineFree(pool, memory);
        return nullptr;
    }
    return allocator;
}

// Takes the pointer by reference to null it, which makes a second call harmless and lets a partly
// built set be torn down. The pool must be the one that supplied the memory.
void DestroyPoolAllocator(Memory::MemoryPool* pool, PoolAllocator*& allocator) {
    if (!allocator) return;
    allocator->~PoolAllocator();
    EngineFree(pool, allocator);
    allocator = nullptr;
}

unsigned LargestFreeBlock(Memory::MemoryPool* pool) {
    MemManager* memory = MemManager::ms_pSingleton;
    return memory ? memory->GetLargestAvailableBlockSize(pool) : 0;
}

// Empty path and name, no texture, in no list or tree.
void ClearEntry(ArchiveVault::VaultEntry* entry) {
    entry->path[0] = '\0';
    entry->displayName[0] = '\0';
    entry->thumbnail.Reset();
    entry->width = 0;
    // Height 0 is how the rest of the code recognises an entry outside the tree. The entry must be
    // unlinked before this, because wiping the links of a listed entry would strand its
    // neighbours.
    entry->node = {};
    entry->link = {};
}

}  // namespace

unsigned ArchiveVault::GetImageItemSize() {
    // Sizes an item for the largest decoded cover. Each 16-byte block becomes 16 pixels of 4
    // bytes, so 1024 bytes of blocks need 4096 bytes, plus the header.
    constexpr unsigned kBlockBytes = 16, kBlockPixels = 16;
    return BlockTexture::kHeaderSize +
           (kTextureAllocSize - BlockTexture::kHeaderSize) / kBlockBytes * kBlockPixels * 4;
}

unsigned ArchiveVault::GetResourceItemSize() {
    return RoundUp(unsigned(sizeof(Resource)), kResourceAlignment);
}

unsigned ArchiveVault::GetTextureItemSize() {
    return RoundUp(unsigned(sizeof(Dxt3Texture)), unsigned(alignof(Dxt3Texture)));
}

unsigned ArchiveVault::GetMemoryPerThumbnail() {
    return GetImageItemSize() + GetResourceItemSize() + GetTextureItemSize() +
           3 * unsigned(sizeof(void*));
}

unsigned ArchiveVault::GetMemoryAvailable(unsigned largestFreeBlock) {
    // Below the reserve nothing is available; the subtraction must not wrap to a huge size.
    return largestFreeBlock > kReservedBytes ? largestFreeBlock - kReservedBytes : 0;
}

unsigned ArchiveVault::CalculateMaxNumberOfEntries(unsigned largestFreeBlock) {
    // Each entry is charged for its own record and for one cover, which leaves space for the pools
    // after the array is allocated. With 1000 bytes available, 90 per cover and 10 per record, the
    // result is 10.
    return GetMemoryAvailable(largestFreeBlock) /
           (GetMemoryPerThumbnail() + unsigned(sizeof(VaultEntry)));
}

ArchiveVault::ArchiveVault()
    : m_lock(Mutex::Create("VaultMutex", 6)),
      m_tree(&VaultEntry::node, &ArchiveVault::CompareByVaultEntryArcName, this) {}

ArchiveVault::~ArchiveVault() {
    // Reset takes the lock, so the mutex can be deleted only afterwards.
    Reset();
    Mutex::Delete(m_lock);
}

int ArchiveVault::CompareByVaultEntryArcName(const VaultEntry* a, const VaultEntry* b, void*) {
    // Case-blind over the path field; a path that begins another still differs from it.
    return DatabaseRecord::CompareText(a->path, b->path, kPathSize);
}

bool ArchiveVault::Initialise(Memory::MemoryPool* pool) {
    // Reset locks again while this lock is held, as GetEntry does inside AdoptEntry, so the mutex
    // has to allow nested locking by one thread.
    Lock();
    Reset();
    m_pool = pool;
    m_maxEntries = CalculateMaxNumberOfEntries(LargestFreeBlock(pool));
    if (m_maxEntries) {
        void* block =
            EngineAllocate(pool, m_maxEntries * unsigned(sizeof(VaultEntry)), kEntryAlignment);
        if (block) {
            m_entries = static_cast<VaultEntry*>(block);
            for (unsigned i = 0; i < m_maxEntries; ++i) {
                VaultEntry* entry = new (&m_entries[i]) VaultEntry();
                // Every entry starts on the list as a free one; none is in the tree yet.
                m_lru.PushBack(entry);
            }
            m_initialised = SetupAllocators();
        }
    }
    // Undoes a partial setup, such as an entry array whose pools could not all be created.
    if (!m_initialised) Reset();
    Unlock();
    return m_initialised;
}

bool ArchiveVault::SetupAllocators() {
    // Measured again because the entry array has taken its share of the pool since the first
    // calculation. The cover count is thus worked out separately from m_maxEntries.
    m_numThumbnails = GetMemoryAvailable(LargestFreeBlock(m_pool)) / GetMemoryPerThumbnail();
    if (!m_numThumbnails) return false;
    m_imageAllocator = MakePoolAllocator(m_pool, "VaultImageAllocator", m_numThumbnails,
                                         GetImageItemSize(), kImageAlignment);
    m_resourceAllocator =
        MakePoolAllocator(m_pool, "VaultResourceContainerAllocator", m_numThumbnails,
                          GetResourceItemSize(), kResourceAlignment);
    m_textureAllocator =
        MakePoolAllocator(m_pool, "VaultTextureContainerAllocator", m_numThumbnails,
                          GetTextureItemSize(), unsigned(alignof(Dxt3Texture)));
    return m_imageAllocator && m_resourceAllocator && m_textureAllocator;
}

void ArchiveVault::DestroyAllocators() {
    DestroyPoolAllocator(m_pool, m_imageAllocator);
    DestroyPoolAllocator(m_pool, m_resourceAllocator);
    DestroyPoolAllocator(m_pool, m_textureAllocator);
}

void ArchiveVault::Reset() {
    Lock();
    EmptyCache();
    // The list links live inside the entries, so the list is emptied before their memory is freed.
    m_lru.Clear();
    if (m_entries) {
        for (unsigned i = 0; i < m_maxEntries; ++i) m_entries[i].~VaultEntry();
        EngineFree(m_pool, m_entries);
        m_entries = nullptr;
    }
    // The copies went with the entries, so the pools they came from can go.
    DestroyAllocators();
    // Cleared only now, because freeing the entries and the allocators still needed the pool.
    m_pool = nullptr;
    m_maxEntries = 0;
    m_numThumbnails = 0;
    m_initialised = false;
    Unlock();
}

unsigned ArchiveVault::GetNumCached() const {
    unsigned cached = 0;
    for (unsigned i = 0; i < m_maxEntries; ++i) cached += m_entries[i].node.height != 0;
    return cached;
}

// A cover is measured as it is stored (its DXT3 file), not by the pixels this host decoded.
bool ArchiveVault::ValidateThumbnail(const TexturePtr& texture) {
    if (!texture || !texture->IsReady() || texture->GetContainerType() != Texture::kDxt3)
        return false;
    const TextureMetaData& meta = texture->GetMetaData();
    // Both limits matter: the first bounds the stored file size, the second ensures that the
    // decoded data fits one item of the image pool.
    return BlockTexture::FileSize(meta.width, meta.height, 16) <= kTextureAllocSize &&
           texture->GetSize() <= GetImageItemSize();
}

TexturePtr ArchiveVault::DuplicateThumbnail(const TexturePtr& source, Allocator* image,
                                            Allocator* resource, Allocator* texture) {
    ResourceManager* resources = ResourceManager::ms_pSingleton;
    TextureManager* textures = TextureManager::ms_pSingleton;
    if (!source || !resources || !textures) return TexturePtr();
    // The guards steer pixel data, resource records and texture objects to the given allocators
    // while the copy is made, then pop in reverse order on return. DonateEntry passes the vault's
    // pools, AdoptEntry the caller's allocators.
    PushedAllocator data(&resources->DataAllocators(), image);
    PushedAllocator records(&resources->RecordAllocators(), resource);
    PushedAllocator objects(textures, texture);
    return textures->DuplicateTexture(source);
}

void ArchiveVault::AddToFreeList(VaultEntry* entry) {
    ClearEntry(entry);
    m_lru.PushBack(entry);
}

void ArchiveVault::AddToCache(VaultEntry* entry) {
    // The path must be set before insertion and stay unchanged while the entry is in the tree,
    // since it is the sort key.
    m_tree.Insert(entry);
    m_lru.PushFront(entry);
}

void ArchiveVault::RemoveFromCache(VaultEntry* entry) {
    // Tree and list removal both need intact links, so they come before AddToFreeList, which wipes
    // them.
    if (entry->node.height) m_tree.Remove(entry);
    m_lru.Remove(entry);
    AddToFreeList(entry);
}

// Free entries go to the back and cached ones to the front, so eviction starts only when no free
// entry is left. The caller must put the returned entry back with AddToCache or AddToFreeList, or
// it is lost to the vault.
ArchiveVault::VaultEntry* ArchiveVault::GetFromFreeList() {
    VaultEntry* entry = m_lru.PopBack();
    if (!entry) return nullptr;
    // The tail is a free entry when there is one, else the least recently used cached one.
    if (entry->node.height) m_tree.Remove(entry);
    ClearEntry(entry);
    return entry;
}

void ArchiveVault::EmptyCache() {
    for (unsigned i = 0; i < m_maxEntries && m_entries; ++i) {
        VaultEntry* entry = &m_entries[i];
        if (!entry->node.height) continue;
        m_lru.Remove(entry);
        AddToFreeList(entry);
    }
    // The loop wiped the nodes without rebalancing the tree, so the tree must be cleared before
    // anything searches it again.
    m_tree.Clear();
}

// The caller holds the lock, and the LRU order is left alone. The search key is cut to kPathSize
// just as DonateEntry cuts the stored path, so an overlong path still finds its entry.
ArchiveVault::VaultEntry* ArchiveVault::FindLocked(const char* path) {
    if (!m_initialised || !path) return nullptr;
    VaultEntry key;
    CopyText(key.path, kPathSize, path);
    return m_tree.Find(&key);
}

// A hit becomes the most recently used entry. The pointer stays meaningful only until the entry is
// reused, so hold the lock around the call and the reads, as AdoptEntry does.
ArchiveVault::VaultEntry* ArchiveVault::GetEntry(const char* path) {
    Lock();
    VaultEntry* entry = FindLocked(path);
    if (entry) {
        m_lru.Remove(entry);
        m_lru.PushFront(entry);
    }
    Unlock();
    return entry;
}

bool ArchiveVault::DonateEntry(const char* path, const TexturePtr& cover, const char* displayName,
                               unsigned int width) {
    Lock();
    bool stored = false;
    // Checked before anything is removed, so a rejected cover evicts nothing.
    if (m_initialised && path && ValidateThumbnail(cover)) {
        // Dropping the old entry first keeps one entry per path and releases its cover before the
        // new copy asks the pools for space.
        if (VaultEntry* old = FindLocked(path)) RemoveFromCache(old);
        if (VaultEntry* entry = GetFromFreeList()) {
            TexturePtr copy = DuplicateThumbnail(cover, m_imageAllocator, m_resourceAllocator,
                                                 m_textureAllocator);
            if (copy && copy->IsReady()) {
                CopyText(entry->path, kPathSize, path);
                CopyText(entry->displayName, kDisplayNameSize, displayName);
                entry->thumbnail = copy;
                entry->width = width;
                AddToCache(entry);
                stored = true;
            } else {
                // The entry goes back as free, but a previous cover for this path is already gone.
                AddToFreeList(entry);
            }
        }
    }
    Unlock();
    return stored;
}

bool ArchiveVault::AdoptEntry(const char* path, TexturePtr& cover, char* displayName,
                              unsigned int size, unsigned int& width, Allocator* image,
                              Allocator* resource, Allocator* texture) {
    Lock();
    bool adopted = false;
    if (VaultEntry* entry = GetEntry(path)) {
        // The name is written before the copy is attempted, so it can change even when the call
        // returns false; width changes only on success.
        if (displayName) CopyText(displayName, size, entry->displayName);
        cover = DuplicateThumbnail(entry->thumbnail, image, resource, texture);
        if (cover && cover->IsReady()) {
            width = entry->width;
            adopted = true;
        }
    }
    Unlock();
    return adopted;
}

namespace {
void PrintVaultEntry(ArchiveVault::VaultEntry*, void*) {}
}  // namespace

void ArchiveVault::DumpEntries() {
    Lock();
    // Visits entries in path order as the comparator defines it, not in order of use.
    m_tree.TraverseInOrder(&PrintVaultEntry, nullptr);
    Unlock();
}
