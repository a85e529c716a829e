// The file lists' item cache: hidden list items kept per parent widget and item type, each
// list a stack, with delete callbacks that keep it free of destroyed parents and items.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace quv::ui {

class ListItem;
class Widget;

namespace filelist {

class ItemCache {
public:
    using CacheList = std::vector<ListItem*>;
    using CacheTypeMap = std::map<uint32_t, std::shared_ptr<CacheList>>;
    using CacheMap = std::map<Widget*, std::shared_ptr<CacheTypeMap>>;

    ItemCache() = default;
    ItemCache(const ItemCache&) = delete;
    ItemCache& operator=(const ItemCache&) = delete;
    ~ItemCache() { Clear(); }

    void Push(uint32_t type, ListItem* item);
    ListItem* Pop(uint32_t type, Widget* parent);
    // Forgets every list and takes the cache's callbacks out of the parents and items that
    // outlive it; the items themselves stay as they are.
    void Clear();

    // The list of (parent, type), made when missing; the parent then carries the cache's
    // delete callback.
    CacheList& GetCacheList(uint32_t type, Widget* parent);
    const CacheMap& GetCacheMap() const { return m_cache_map; }

private:
    static void OnDelete(Widget* parent, void* self);
    static void OnItemDelete(Widget* item, void* self);

    CacheMap m_cache_map;
};

}  // namespace filelist
}  // namespace quv::ui
