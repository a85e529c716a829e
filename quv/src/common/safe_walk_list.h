// A list that can be walked while the visited code removes entries, its own included: removing
// the entry being visited moves the walk on to its successor. Entries appended during a walk
// are visited in the same walk. No lock: the owner serialises access.
#pragma once

#include <cstddef>
#include <list>

namespace quv::common {

template <class Item>
class SafeWalkList {
public:
    SafeWalkList() : m_iterator(m_list.end()) {}
    SafeWalkList(const SafeWalkList&) = delete;
    SafeWalkList& operator=(const SafeWalkList&) = delete;

    void Append(const Item& item) { m_list.push_back(item); }

    // Removes the first entry that `match` accepts; false when none does.
    template <class Match>
    bool RemoveFirst(Match match) {
        for (auto it = m_list.begin(); it != m_list.end(); ++it) {
            if (!match(*it)) continue;
            if (it == m_iterator) {
                ++m_iterator;
                m_iterator_updated = true;
            }
            m_list.erase(it);
            return true;
        }
        return false;
    }

    std::size_t Size() const { return m_list.size(); }
    bool Empty() const { return m_list.empty(); }

    // Calls `visit` with a copy of every entry in order, then `after` with it unless the entry
    // was removed meanwhile.
    template <class Visit, class After>
    void Walk(Visit visit, After after) {
        for (m_iterator = m_list.begin(); m_iterator != m_list.end();) {
            Item item = *m_iterator;
            visit(item);
            if (!m_iterator_updated) after(item);
            if (m_iterator_updated)
                m_iterator_updated = false;
            else
                ++m_iterator;
        }
    }

private:
    std::list<Item> m_list;
    typename std::list<Item>::iterator m_iterator;
    bool m_iterator_updated = false;
};

}  // namespace quv::common
