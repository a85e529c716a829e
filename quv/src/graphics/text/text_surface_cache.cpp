// Lookup, creation with eviction, and emptying of the text surface cache.
#include "graphics/text/text_surface_cache.h"

#include <cstdlib>
#include <new>

#include "graphics/text/text_result.h"
#include "graphics/text/text_surface.h"

namespace quv::graph {

namespace {

// The pool, and the block when the cache made it, go together with the last holder.
struct PoolDeleter {
    // Null when the caller supplied the memory; deleting null does nothing, so a caller's block is
    // left alone.
    void* ownBlock;
    void operator()(SurfacePool* pool) const {
        // The pool goes first, as it manages memory inside the block.
        delete pool;
        ::operator delete (ownBlock, std::align_val_t{16}, std::nothrow);
    }
};

}  // namespace

TextSurfaceCache::TextSurfaceCache(void* pPoolAddr, int poolSize, const char* pPoolName) {
    // A negative size counts as zero, and then no block is allocated.
    const size_t size = poolSize > 0 ? size_t(poolSize) : 0;
    void* ownBlock = nullptr;
    if (!pPoolAddr && size)
        pPoolAddr = ownBlock = ::operator new (size, std::align_val_t{16}, std::nothrow);
    memory::HeapAllocator::Option option(0, 0, true, true,
                                         memory::MemoryAllocator::AllocationBlockType_User);
    // If this fails, m_pSurfPool stays empty and CreateSurface answers TextResult_NoMemory.
    SurfacePool* pool = new (std::nothrow) SurfacePool(pPoolAddr, size, pPoolName, &option, false);
    if (pool)
        m_pSurfPool = std::shared_ptr<SurfacePool>(pool, PoolDeleter{ownBlock});
    else
        ::operator delete (ownBlock, std::align_val_t{16}, std::nothrow);
}

TextSurfaceCache::~TextSurfaceCache() {
    DeleteAllSurfaces();
}

bool TextSurfaceCache::Matches(const CacheItem& item, int width, int height, const string& rasName,
                               const common::SharedPtr<TextStyle>& pStyle, const char16_t* pChars,
                               uint32_t len, uint32_t key) {
    // The key is a quick filter, not proof: different runs may share one, so the whole identity is
    // compared below.
    if (item.key != key) return false;
    const Surface* surf = item.pSurf.get();
    if (surf->m_width != width || surf->m_height != height) return false;
    if (item.rasName != rasName) return false;
    // The same style object, or two styles with the same family, bold and oblique. Point size and
    // colours are not compared here.
    if (item.pStyle.get() != pStyle.get() &&
        !(item.pStyle && pStyle && item.pStyle->EqualFontType(*pStyle)))
        return false;
    if (item.str.size() != len) return false;
    return len == 0 || (pChars && item.str.compare(0, len, pChars, len) == 0);
}

int TextSurfaceCache::GetCachedSurface(int width, int height, const string& rasName,
                                       const common::SharedPtr<TextStyle>& pStyle,
                                       const char16_t* pChars, uint32_t len, uint32_t key,
                                       intrusive_ptr<Surface>& pSurfOut) {
    const auto entry = m_cacheItemsMap.find(key);
    if (entry == m_cacheItemsMap.end()) return TextResult_Error;
    // The map names the newest item of the key, so any others with that key lie further back and a
    // search from there misses none.
    for (auto it = entry->second; it != m_cacheItems.end(); ++it) {
        if (!Matches(**it, width, height, rasName, pStyle, pChars, len, key)) continue;
        m_cacheItems.splice(m_cacheItems.begin(), m_cacheItems, it);  // iterators stay valid
        // The hit is now the newest of its key. With A before B under one key, a hit on B gives B,
        // A; if the map still named A, later searches would start behind B and miss it.
        entry->second = m_cacheItems.begin();
        pSurfOut = (*it)->pSurf;
        return 0;
    }
    return TextResult_Error;
}

// A null result has two meanings: with outOfRoom set, the pool is full and evicting may help;
// otherwise an object could not be made and CreateSurface gives up.
intrusive_ptr<Surface> TextSurfaceCache::NewSurface(int width, int height, ImageMode imageMode,
                                                    int page, bool* outOfRoom) {
    *outOfRoom = false;
    intrusive_ptr<Surface> surf;
    if (page == 1)
        surf = new TextSurface(m_pSurfPool, width, height, imageMode, ImageOrder_Linear, 1, 1);
    else
        surf =
            new TextSurfaceFlip(m_pSurfPool, width, height, imageMode, ImageOrder_Linear, page, 1);
    if (!surf) return surf;
    if (!surf->IsAllocated()) {
        *outOfRoom = true;
        return nullptr;
    }
    // One colour for each index value: 4 bits give 16 and 8 bits give 256. Other modes need no
    // colour table.
    const int entries = imageMode == ImageMode_index4   ? 16
                        : imageMode == ImageMode_index8 ? 256
                                                        : 0;
    if (entries) {
        intrusive_ptr<SurfaceCLUT> clut(
            new SurfaceCLUT(m_pSurfPool.get(), ImageMode_RGBA8888, entries));
        if (!clut) return nullptr;
        if (!clut->GetCLUT()) {
            *outOfRoom = true;  // as if the pool were full
            return nullptr;
        }
        surf->AttachCLUT(clut);
    }
    return surf;
}

// Tries to make the picture, evicts one unused item when the pool is full, and tries again. It
// does not look for an existing match, so callers try GetCachedSurface first; a second item of the
// same identity would simply be found before the older one.
int TextSurfaceCache::CreateSurface(int width, int height, ImageMode imageMode, int page,
                                    const string& rasName,
                                    const common::SharedPtr<TextStyle>& pStyle,
                                    const char16_t* pChars, uint32_t len, uint32_t key,
                                    intrusive_ptr<Surface>& pSurfOut) {
    if (!m_pSurfPool) return TextResult_NoMemory;
    // The walk goes from the oldest item towards the front; items in use are passed over and
    // the newest passed-over item of each key remembered.
    auto walk = m_cacheItems.end();
    std::map<uint32_t, ItemList::iterator> refItemsMap;
    for (;;) {
        bool outOfRoom = false;
        intrusive_ptr<Surface> surf = NewSurface(width, height, imageMode, page, &outOfRoom);
        if (surf) {
            auto* item = new (std::nothrow) CacheItem;
            // Nothing has been added to the list or map yet, so returning just releases the
            // picture.
            if (!item) return TextResult_NoMemory;
            item->rasName = rasName;
            item->pStyle = pStyle;
            if (pChars && pChars[0] != 0) item->str.assign(pChars, len);
            item->key = key;
            item->pSurf = surf;
            m_cacheItems.push_front(item);
            m_cacheItemsMap[key] = m_cacheItems.begin();
            pSurfOut = surf;
            return 0;
        }
        if (!outOfRoom) return TextResult_NoMemory;
        for (;;) {
            // The walk has reached the newest item: whatever remains was in use when passed, and
            // is not looked at again.
            if (walk == m_cacheItems.begin()) return TextResult_NoMemory;
            --walk;
            // One reference is the cache's own; more means someone still holds the picture, and
            // evicting it would free no pool memory.
            if ((*walk)->pSurf->m_ref_count.load() > 1) {
                // Moving from old to new, each later item overwrites the earlier one, which leaves
                // the newest passed-over item of the key.
                refItemsMap[(*walk)->key] = walk;
                continue;
            }
            break;
        }
        CacheItem* victim = *walk;
        const auto entry = m_cacheItemsMap.find(victim->key);
        // If the map names the victim, other items of its key are older and were passed over as in
        // use. Take A (key 7, unused), B (key 7, in use), C (key 9, unused), newest first: C goes
        // and key 9 is erased, B is passed over, then A goes and key 7 is pointed at B.
        if (entry != m_cacheItemsMap.end() && entry->second == walk) {
            const auto passed = refItemsMap.find(victim->key);
            if (passed != refItemsMap.end())
                entry->second = passed->second;
            else
                m_cacheItemsMap.erase(entry);
        }
        // Erasing yields the next older neighbour, so the following step back lands on the item
        // just newer than the victim.
        walk = m_cacheItems.erase(walk);
        // Drops the last reference to the picture, so its memory is back in the pool before the
        // next try.
        delete victim;
    }
}

int TextSurfaceCache::DeleteAllSurfaces() {
    // The list holds plain pointers, so clearing it alone would leak the items. Pictures held
    // elsewhere survive this, since only the cache's reference is dropped.
    for (CacheItem* item : m_cacheItems) delete item;
    m_cacheItems.clear();
    // The map's iterators became invalid when the list was cleared, so the two must be emptied
    // together.
    m_cacheItemsMap.clear();
    return 0;
}

}  // namespace quv::graph
