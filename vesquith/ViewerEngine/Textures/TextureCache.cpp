// Texture ids: a stack of free entries, the slot table, and the deferred purge.
#include "Textures/TextureCache.h"

#include "Os/Mutex.h"
#include "Textures/BlockTextures.h"

TextureCache::TextureCache() {
    m_lock = Mutex::Create("TexCacheLock", 1);
    for (unsigned slot = 0; slot < kEntries; ++slot) {
        m_entries[slot] = {slot, nullptr, slot};
        m_slots[slot] = nullptr;
    }
    // Slot 0 is never handed out: the first id is 2.
    for (unsigned slot = kEntries - 1; slot >= 1; --slot) AddToFreeList(&m_entries[slot]);
}

TextureCache::~TextureCache() {
    if (Mutex::IsValidHandle(m_lock)) Mutex::Delete(m_lock);
}

void TextureCache::Lock() {
    if (Mutex::IsValidHandle(m_lock)) Mutex::Lock(m_lock);
}

void TextureCache::Unlock() {
    if (Mutex::IsValidHandle(m_lock)) Mutex::Unlock(m_lock);
}

void TextureCache::Register(Texture* texture) {
    Lock();
    CacheEntry* entry = GetFromFreeList();
    if (entry) {
        entry->owner = entry->slot;
        AddToCache(entry);
        texture->MetaData().cacheId = entry->slot + 1;
        if (texture->GetContainerType() == Texture::kSdx1) {
            auto* tile = static_cast<Sdx1Texture*>(texture);
            TextureMetaData const& meta = tile->GetMetaData();
            long long cells = 1;
            if (tile->GetSubImageWidth() > 0 && tile->GetSubImageHeight() > 0)
                cells = (long long)(meta.paddedWidth / tile->GetSubImageWidth()) *
                        (meta.paddedHeight / tile->GetSubImageHeight());
            for (long long cell = 1; cell < cells; ++cell) {
                CacheEntry* further = GetFromFreeList();
                if (!further) break;
                further->owner = entry->slot;
                AddToCache(further);
            }
        }
    }
    Unlock();
}

void TextureCache::Unregister(Texture* texture) {
    unsigned id = texture->GetMetaData().cacheId;
    if (!IsValidId(id)) return;
    Lock();
    unsigned slot = GetSlotFromId(id);
    // The further entries of an SDX1 texture go with it, or they would never be freed.
    for (unsigned other = 0; other < kEntries; ++other)
        if (other != slot && m_slots[other] && m_slots[other]->owner == slot)
            RemoveFromCache(other);
    RemoveFromCache(slot);
    Unlock();
    texture->MetaData().cacheId = 0;
}

void TextureCache::Cache(unsigned int id, void* value) {
    if (!IsValidId(id)) return;
    Lock();
    if (CacheEntry* entry = m_slots[GetSlotFromId(id)]) entry->value = value;
    Unlock();
}

void* TextureCache::Lookup(unsigned int id, bool& found) {
    found = false;
    if (!IsValidId(id)) return nullptr;
    Lock();
    void* value = nullptr;
    if (CacheEntry* entry = m_slots[GetSlotFromId(id)]) {
        found = true;
        value = entry->value;
    }
    Unlock();
    return value;
}

void TextureCache::Update(Release release, void* user) {
    Lock();
    ClearPurgeList(release, user);
    Unlock();
}

void TextureCache::ClearPurgeList(Release release, void* user) {
    while (m_purgeCount > 0) {
        CacheEntry* entry = m_purge[--m_purgeCount];
        if (release) release(entry->value, user);
        AddToFreeList(entry);
    }
}

void TextureCache::Clear(Release release, void* user) {
    Lock();
    for (unsigned slot = 0; slot < kEntries; ++slot) RemoveFromCache(slot);
    ClearPurgeList(release, user);
    Unlock();
}

void TextureCache::RemoveFromCache(unsigned slot) {
    CacheEntry* entry = m_slots[slot];
    if (!entry) return;
    m_slots[slot] = nullptr;
    --m_count;
    m_purge[m_purgeCount++] = entry;
}

void TextureCache::AddToFreeList(CacheEntry* entry) {
    entry->value = nullptr;
    m_free[m_freeCount++] = entry;
}

TextureCache::CacheEntry* TextureCache::GetFromFreeList() {
    return m_freeCount ? m_free[--m_freeCount] : nullptr;
}

void TextureCache::AddToCache(CacheEntry* entry) {
    m_slots[entry->slot] = entry;
    ++m_count;
}
