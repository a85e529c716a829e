// The direct-mapped glyph cache and its eleven callbacks.
#include "graphics/text/fontcache/mycache.h"

#include <cstring>

namespace {

// Keeps glyph data for the font library behind a table of callbacks that get the cache record as
// an untyped pointer. A lookup picks one slot by hash: on a hit its blocks can be read back, on a
// miss it comes back empty for a key and four blocks to be written. The lock is a plain flag that
// the find, read and write callbacks do not test, so the caller takes it before them and returns
// it after. Blocks, slots and the record come from the functions in initRec.
myCache_t_Rec* Rec(void* instance) {
    return static_cast<myCache_t_Rec*>(instance);
}

// The size and pointer fields of one data kind.
struct Block {
    int32_t* size;
    void** data;
};

// Returns pointers into the slot, so freeing, writing and reading share one path and change the
// fields in place. Callers pass only 0 to 3; the default case is kind 3.
Block KindOf(myCache_t_Slot* s, int kind) {
    switch (kind) {
        case 0:
            return {&s->data0Size, &s->data0};
        case 1:
            return {&s->data1Size, &s->data1};
        case 2:
            return {&s->data2Size, &s->data2};
        default:
            return {&s->data3Size, &s->data3};
    }
}

// Puts the slot back as it was in the zeroed array. The zero touchedTime is what cb_findFunc takes
// for empty, and the nulled pointers make a second call free nothing.
void freeACacheSlot(myCache_t_Rec* cache, myCache_t_Slot* slot) {
    if (!cache || !slot) return;
    for (int kind = 0; kind < 4; ++kind) {
        Block b = KindOf(slot, kind);
        if (*b.data) cache->initRec.freeFunc(*b.data);
        *b.data = nullptr;
        *b.size = 0;
    }
    slot->key = {};
    slot->touchedTime = 0;
}

void Touch(myCache_t_Rec* cache, myCache_t_Slot* slot) {
    // Counts up before the copy, so the first touch stores 1 and not the 0 that marks an empty
    // slot.
    cache->currentTime += 1;
    slot->touchedTime = cache->currentTime;
}

int32_t cb_lockFunc(void* instance) {
    myCache_t_Rec* cache = Rec(instance);
    // Does not wait: a second lock while the first is held gets -1.
    if (cache->locked) return -1;
    cache->locked = 1;
    return 0;
}

int32_t cb_unlockFunc(void* instance) {
    myCache_t_Rec* cache = Rec(instance);
    if (!cache->locked) return -1;
    cache->locked = 0;
    return 0;
}

// The slot and hit are separate results: a slot with hit 0 is the place to write the new glyph,
// and null means an argument was missing.
void* cb_findFunc(void* instance, uint32_t hashValue, const KivFontCacheKey* key, int32_t* hit) {
    if (!hit) return nullptr;
    *hit = 0;
    myCache_t_Rec* cache = Rec(instance);
    if (!cache || !key) return nullptr;
    // No other slot is searched: with 100 slots, hashes 150 and 250 both land in slot 50 and
    // displace each other.
    myCache_t_Slot* slot = &cache->pSlots[hashValue % static_cast<uint32_t>(cache->numCacheSlots)];
    // Noted on a miss too, so that myCache_expireAll spares the slot about to be filled.
    cache->pLastTouchedSlot = slot;
    if (slot->touchedTime == 0) return slot;
    const KivFontCacheKey& k = slot->key;
    bool same = k.keyValue0 == key->keyValue0 && k.keyValue1 == key->keyValue1 &&
                k.keyValue2 == key->keyValue2 && k.keyValue3 == key->keyValue3;
    // A slot whose filling stopped halfway has the right key but lacks a block, so it counts as a
    // miss and is emptied.
    if (same && slot->data0 && slot->data1 && slot->data2 && slot->data3) {
        Touch(cache, slot);
        *hit = 1;
        return slot;
    }
    freeACacheSlot(cache, slot);
    return slot;
}

int32_t cb_writeKeyValueToCacheFunc(void* instance, void* s, const KivFontCacheKey* key) {
    myCache_t_Rec* cache = Rec(instance);
    auto* slot = static_cast<myCache_t_Slot*>(s);
    if (!cache || !slot || !key) return -1;
    cache->pLastTouchedSlot = slot;
    slot->key = *key;
    // From here the slot no longer counts as empty, although its blocks may still be to come.
    Touch(cache, slot);
    return 0;
}

int32_t Write(void* instance, void* s, const void* data, int32_t dataSize, int kind) {
    myCache_t_Rec* cache = Rec(instance);
    auto* slot = static_cast<myCache_t_Slot*>(s);
    if (!cache || !slot) return -1;
    cache->pLastTouchedSlot = slot;
    Block b = KindOf(slot, kind);
    // The old block goes first, so rewriting a kind leaks nothing.
    if (*b.data) cache->initRec.freeFunc(*b.data);
    *b.data = nullptr;
    *b.size = 0;
    // A negative size takes the same path as a failed allocation.
    void* block = dataSize >= 0 ? cache->initRec.allocFunc(dataSize) : nullptr;
    if (!block) {
        // The whole slot is dropped, not just this kind, since a key lacking one block could never
        // be a hit.
        freeACacheSlot(cache, slot);
        return -1;
    }
    cache->initRec.memcpyFunc(block, data, dataSize);
    *b.data = block;
    *b.size = dataSize;
    Touch(cache, slot);
    return 0;
}

int32_t Read(void* instance, void* s, void* dst, int kind) {
    myCache_t_Rec* cache = Rec(instance);
    auto* slot = static_cast<myCache_t_Slot*>(s);
    if (!cache || !slot) return -1;
    cache->pLastTouchedSlot = slot;
    Block b = KindOf(slot, kind);
    if (!*b.data || slot->touchedTime == 0) return -1;
    // Copies the size stored at the write; dst must have room for that much, as no length is
    // passed in.
    cache->initRec.memcpyFunc(dst, *b.data, *b.size);
    Touch(cache, slot);
    return 0;
}

// The callbacks receive no kind, so each kind gets its own function with the number fixed at
// compile time.
template <int kind>
int32_t cb_writeToCacheFunc(void* instance, void* slot, const void* data, int32_t dataSize) {
    return Write(instance, slot, data, dataSize, kind);
}

template <int kind>
int32_t cb_readFromCacheFunc(void* instance, void* slot, void* dst) {
    return Read(instance, slot, dst, kind);
}

}  // namespace

myCache_t_Rec* myCache_new(const myCache_t_initRec* pInitRec, int32_t numCacheSlots) {
    if (!pInitRec || !pInitRec->allocFunc || !pInitRec->freeFunc || !pInitRec->memcpyFunc)
        return nullptr;
    if (numCacheSlots < 1) return nullptr;
    auto* cache = static_cast<myCache_t_Rec*>(pInitRec->allocFunc(sizeof(myCache_t_Rec)));
    if (!cache) return nullptr;
    std::memset(cache, 0, sizeof *cache);
    cache->locked = 1;
    cache->initRec = *pInitRec;
    // Computed in 64 bits and checked against INT32_MAX, because allocFunc takes an int32_t; too
    // large a count ends like a failed allocation.
    uint64_t bytes = sizeof(myCache_t_Slot) * static_cast<uint64_t>(numCacheSlots);
    cache->pSlots =
        bytes > INT32_MAX
            ? nullptr
            : static_cast<myCache_t_Slot*>(pInitRec->allocFunc(static_cast<int32_t>(bytes)));
    if (!cache->pSlots) {
        pInitRec->freeFunc(cache);
        return nullptr;
    }
    // Zeroed slots are empty ones with null blocks, so they can be freed or looked up at once.
    std::memset(cache->pSlots, 0, bytes);
    cache->numCacheSlots = numCacheSlots;
    cache->interface = {cache,
                        cb_lockFunc,
                        cb_unlockFunc,
                        cb_findFunc,
                        cb_writeKeyValueToCacheFunc,
                        cb_writeToCacheFunc<0>,
                        cb_writeToCacheFunc<1>,
                        cb_writeToCacheFunc<2>,
                        cb_writeToCacheFunc<3>,
                        cb_readFromCacheFunc<0>,
                        cb_readFromCacheFunc<1>,
                        cb_readFromCacheFunc<2>,
                        cb_readFromCacheFunc<3>};
    cache->locked = 0;
    return cache;
}

KivFont_t_cacheSystemInterface* myCache_getCacheInterfaceHandle(myCache_t_Rec* cache) {
    return cache ? &cache->interface : nullptr;
}

int32_t myCache_expireAll(myCache_t_Rec* cache, int32_t bCompulsion) {
    if (!cache) return -1;
    // With bCompulsion the lock is neither tested nor changed, so a lock already held stays held.
    if (!bCompulsion) {
        if (cache->locked) return -1;
        cache->locked = 1;
    }
    for (int32_t i = 0; i < cache->numCacheSlots; ++i)
        if (&cache->pSlots[i] != cache->pLastTouchedSlot) freeACacheSlot(cache, &cache->pSlots[i]);
    if (!bCompulsion) cache->locked = 0;
    return 0;
}

// Ignores the lock and frees the slots' blocks, then the slot array, then the record, which has to
// go last because it holds freeFunc. The interface handle lies inside the record and ends with it.
void myCache_delete(myCache_t_Rec* cache) {
    if (!cache) return;
    for (int32_t i = 0; i < cache->numCacheSlots; ++i) freeACacheSlot(cache, &cache->pSlots[i]);
    cache->initRec.freeFunc(cache->pSlots);
    cache->initRec.freeFunc(cache);
}
