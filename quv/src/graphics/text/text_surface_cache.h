// The text surface cache: pictures of rasterised runs, found again by their identity and
// evicted least recently used first, never while someone else holds them.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>

#include "common/intrusive_ptr.h"
#include "common/shared_ptr.h"
#include "common/string_types.h"
#include "graphics/surface/surface.h"
#include "graphics/text/text_style.h"

namespace quv::graph {

class TextSurfaceCache {
public:
    struct CacheItem {
        virtual ~CacheItem() = default;
        string rasName;
        common::SharedPtr<TextStyle> pStyle;
        wstring str;
        uint32_t key = 0;
        intrusive_ptr<Surface> pSurf;
    };

    // A null pPoolAddr gives the cache a block of its own. Either way the pool lives until the
    // cache and the last picture made in it are gone; a caller's block must outlive both.
    TextSurfaceCache(void* pPoolAddr, int poolSize, const char* pPoolName);
    virtual ~TextSurfaceCache();
    TextSurfaceCache(const TextSurfaceCache&) = delete;
    TextSurfaceCache& operator=(const TextSurfaceCache&) = delete;

    // 0 with the picture in pSurfOut, or TextResult_Error when it is not cached.
    int GetCachedSurface(int width, int height, const string& rasName,
                         const common::SharedPtr<TextStyle>& pStyle, const char16_t* pChars,
                         uint32_t len, uint32_t key, intrusive_ptr<Surface>& pSurfOut);
    // An empty picture of `page` pages (a page-turning one for more than one) under the given
    // identity; 0, or TextResult_NoMemory when nothing more can be evicted to make room.
    int CreateSurface(int width, int height, ImageMode imageMode, int page, const string& rasName,
                      const common::SharedPtr<TextStyle>& pStyle, const char16_t* pChars,
                      uint32_t len, uint32_t key, intrusive_ptr<Surface>& pSurfOut);
    int DeleteAllSurfaces();

    SurfacePool* GetPool() const { return m_pSurfPool.get(); }
    size_t GetItemCount() const { return m_cacheItems.size(); }

    using ItemList = std::list<CacheItem*>;
    std::shared_ptr<SurfacePool> m_pSurfPool;
    ItemList m_cacheItems;                                   // most recently used first
    std::map<uint32_t, ItemList::iterator> m_cacheItemsMap;  // newest item of each key

private:
    static bool Matches(const CacheItem& item, int width, int height, const string& rasName,
                        const common::SharedPtr<TextStyle>& pStyle, const char16_t* pChars,
                        uint32_t len, uint32_t key);
    intrusive_ptr<Surface> NewSurface(int width, int height, ImageMode imageMode, int page,
                                      bool* outOfRoom);
};

}  // namespace quv::graph
