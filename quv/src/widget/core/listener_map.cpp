// Listener lists by callback id in a sorted array, the first entries and list kept inside.
#include "widget/core/listener_map.h"

#include <algorithm>

namespace quv::ui {

// Keeps entries sorted by id for binary search, and moves them to a heap array of twice the size
// when the current one is full. Make and Erase shift the tail to keep the order. A new list is the
// member one when that is free and a heap one otherwise, so Free either resets or deletes.
ListenerMap::~ListenerMap() {
    Clear();
    if (m_entries != m_inside) delete[] m_entries;
}

ListenerMap::iterator ListenerMap::LowerBound(int32_t id) const {
    return std::lower_bound(begin(), end(), id,
                            [](const Entry& entry, int32_t key) { return entry.first < key; });
}

ListenerMap::iterator ListenerMap::find(int32_t id) const {
    iterator it = LowerBound(id);
    return it != end() && it->first == id ? it : end();
}

EventListenerList* ListenerMap::Make(int32_t id) {
    // An index, since growing replaces the array and would leave an iterator dangling.
    const uint32_t at = static_cast<uint32_t>(LowerBound(id) - begin());
    if (m_size == m_capacity) {
        const uint32_t capacity = m_capacity * 2;
        auto* entries = new Entry[capacity];
        std::copy(begin(), end(), entries);
        if (m_entries != m_inside) delete[] m_entries;
        m_entries = entries;
        m_capacity = capacity;
    }
    EventListenerList* list = &m_own_list;
    if (m_own_list_taken)
        list = new EventListenerList;
    else
        m_own_list_taken = true;
    // With ids 3 and 9, making 5 gives at = 1: 9 moves to slot 2 and 5 takes slot 1.
    std::copy_backward(m_entries + at, end(), end() + 1);
    m_entries[at] = {id, list};
    ++m_size;
    return list;
}

void ListenerMap::Free(EventListenerList* list) {
    if (list != &m_own_list) {
        delete list;
        return;
    }
    list->Reset();
    m_own_list_taken = false;
}

void ListenerMap::Erase(iterator it) {
    // Read before the copy, which overwrites this entry.
    EventListenerList* list = it->second;
    std::copy(it + 1, end(), it);
    --m_size;
    Free(list);
}

void ListenerMap::Clear() {
    for (Entry& entry : *this) Free(entry.second);
    m_size = 0;
}

}  // namespace quv::ui
