// The file lists' item cache.
#include "widget/w_file_list_item_cache.h"

#include <algorithm>

#include "widget/w_list_item.h"

namespace quv::ui::filelist {
namespace {

// Hidden items wait here as plain pointers, and the cache owns none of them. Delete callbacks on
// the parents and on the waiting items remove entries whose widgets are destroyed, so every change
// to a list has to keep those callbacks in step.
constexpr size_t kGrowStep = 10;
// A stack this far below its capacity gives back one step.
constexpr size_t kShrinkSlack = 20;

bool Erase(ItemCache::CacheList& list, ListItem* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

ItemCache::CacheList& ItemCache::GetCacheList(uint32_t type, Widget* parent) {
    auto entry = m_cache_map.find(parent);
    if (entry == m_cache_map.end()) {
        // Registered once, when the parent's entry is made. Pop comes through here too, so even a
        // miss leaves an entry and a callback. A null parent is a valid key but has nothing to
        // carry one.
        if (parent) parent->AddDeleteCallback(&ItemCache::OnDelete, this);
        entry = m_cache_map.emplace(parent, std::make_shared<CacheTypeMap>()).first;
    }
    std::shared_ptr<CacheList>& list = (*entry->second)[type];
    if (!list) list = std::make_shared<CacheList>();
    return *list;
}

void ItemCache::Push(uint32_t type, ListItem* item) {
    if (!item) return;
    item->Hide(nullptr, false, Widget::ANIM_SHOW_ALPHA, Widget::TIMER_QUEUE_CLEARALL);
    CacheList& list = GetCacheList(type, item->GetParent());
    if (list.size() == list.capacity()) list.reserve(list.capacity() + kGrowStep);
    list.push_back(item);
    // An item destroyed while it waits here must not be handed out again.
    item->AddDeleteCallback(&ItemCache::OnItemDelete, this);
}

ListItem* ItemCache::Pop(uint32_t type, Widget* parent) {
    CacheList& list = GetCacheList(type, parent);
    if (list.empty()) return nullptr;
    ListItem* item = list.back();
    list.pop_back();
    // The first test keeps the unsigned subtraction from wrapping. With capacity 40, a pop that
    // leaves 19 items moves them to a vector reserved for 30, while 20 items stay put.
    if (list.capacity() >= kShrinkSlack && list.size() < list.capacity() - kShrinkSlack) {
        CacheList smaller;
        smaller.reserve(list.capacity() - kGrowStep);
        smaller.assign(list.begin(), list.end());
        list.swap(smaller);
    }
    // The item is in use again, so its destruction no longer concerns the cache.
    item->RemoveDeleteCallback(&ItemCache::OnItemDelete, this);
    item->SetPos(math::v4(0, 0, 0, 0), nullptr, Widget::ANIM_MOVE);
    item->Show(nullptr, false, Widget::ANIM_SHOW_ALPHA, Widget::TIMER_QUEUE_CLEARALL);
    return item;
}

// The destructor relies on this: a callback left on a surviving widget would later reach a dead
// cache through `self`.
void ItemCache::Clear() {
    for (auto& [parent, types] : m_cache_map) {
        for (auto& [type, list] : *types)
            for (ListItem* item : *list) item->RemoveDeleteCallback(&ItemCache::OnItemDelete, this);
        if (parent) parent->RemoveDeleteCallback(&ItemCache::OnDelete, this);
    }
    m_cache_map.clear();
}

// An item destroyed after this finds no entry in OnItemDelete, and nothing happens.
void ItemCache::OnDelete(Widget* parent, void* self) {
    // The cached items are the parent's children and go with it.
    static_cast<ItemCache*>(self)->m_cache_map.erase(parent);
}

void ItemCache::OnItemDelete(Widget* widget, void* self) {
    auto* cache = static_cast<ItemCache*>(self);
    auto* item = static_cast<ListItem*>(widget);
    // Stops at the first list that held the item and tells the caller whether to go on searching.
    auto forget = [item](CacheTypeMap& types) {
        for (auto& [type, list] : types)
            if (Erase(*list, item)) return true;
        return false;
    };
    // Normally under its parent; a scan of every parent covers an item moved since.
    auto entry = cache->m_cache_map.find(item->GetParent());
    if (entry != cache->m_cache_map.end() && forget(*entry->second)) return;
    for (auto& [parent, types] : cache->m_cache_map)
        if (forget(*types)) return;
}

}  // namespace quv::ui::filelist
