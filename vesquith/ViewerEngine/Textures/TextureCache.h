// TextureCache: the ids under which the graphics layer keeps each texture's GPU copy, with the
// purge list that defers releasing copies to the start of the next frame.
#pragma once

#include <kiv/kernel.h>

#include "Fp/FwSingleton.h"

class Texture;

class TextureCache : public FwSingleton<TextureCache> {
public:
    static constexpr unsigned kEntries = 1024;
    using Release = void (*)(void* value, void* user);

    struct CacheEntry {
        unsigned slot;
        void* value;
        unsigned owner;  // the slot of the texture that took it (itself for the first)
    };

    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    static bool IsValidId(unsigned id) { return id >= 1 && id <= kEntries; }
    static unsigned GetSlotFromId(unsigned id) { return id - 1; }

    // Gives the texture an id (0 when none is free), and an SDX1 texture of several
    // sub-images one further entry per further sub-image.
    void Register(Texture* texture);
    // Moves the texture's entries (its further SDX1 ones too) to the purge list.
    void Unregister(Texture* texture);
    void Cache(unsigned int id, void* value);
    void* Lookup(unsigned int id, bool& found);
    // Releases the purged values, last first, and frees their entries.
    void Update(Release release, void* user);
    void ClearPurgeList(Release release, void* user);  // without the lock
    // Purges every id, then releases as Update does.
    void Clear(Release release, void* user);

    unsigned GetCount() const { return m_count; }

private:
    void RemoveFromCache(unsigned slot);
    void AddToFreeList(CacheEntry* entry);
    CacheEntry* GetFromFreeList();
    void AddToCache(CacheEntry* entry);
    void Lock();
    void Unlock();

    KivUID m_lock = -1;
    CacheEntry m_entries[kEntries];
    CacheEntry* m_slots[kEntries];
    // Each entry is in at most one of the slot table, the purge list and the free list, so
    // neither list can outgrow the entries.
    CacheEntry* m_purge[kEntries];
    unsigned m_purgeCount = 0;
    CacheEntry* m_free[kEntries];
    unsigned m_freeCount = 0;
    unsigned m_count = 0;
};
