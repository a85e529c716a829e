// A handler's listener lists by callback id, in id order. The first entries and the first list
// made live in the map itself, so a widget that listens under one id allocates nothing for it.
#pragma once

#include <cstdint>

#include "widget/core/event_listener.h"

namespace quv::ui {

class ListenerMap {
public:
    struct Entry {
        int32_t first;
        EventListenerList* second;
    };
    using iterator = Entry*;

    ListenerMap() = default;
    ~ListenerMap();
    ListenerMap(const ListenerMap&) = delete;
    ListenerMap& operator=(const ListenerMap&) = delete;

    iterator begin() const { return m_entries; }
    iterator end() const { return m_entries + m_size; }
    iterator find(int32_t id) const;

    // An empty list under `id`, which has none yet. Lists keep their address until erased.
    EventListenerList* Make(int32_t id);
    // Frees the entry's list and drops the entry.
    void Erase(iterator it);
    // Frees every list, in id order.
    void Clear();

private:
    static constexpr uint32_t kKeptInside = 2;

    iterator LowerBound(int32_t id) const;
    void Free(EventListenerList* list);

    Entry* m_entries = m_inside;
    uint32_t m_size = 0;
    uint32_t m_capacity = kKeptInside;
    bool m_own_list_taken = false;
    Entry m_inside[kKeptInside] = {};
    EventListenerList m_own_list;
};

}  // namespace quv::ui
