// Pointers in the order they joined, each once. Joining at the end, a membership test and
// leaving from anywhere take constant time (on average), so that all of n members leaving one
// after another, as a closing page's widgets leave their styles, takes time linear in n.
#pragma once

#include <cstddef>
#include <iterator>
#include <list>
#include <unordered_map>
#include <vector>

namespace quv::common {

template <class T>
class JoinOrderList {
    using Order = std::list<T*>;

public:
    using const_iterator = typename Order::const_iterator;

    // False when `p` is a member already (it keeps its place).
    bool push_back(T* p) {
        if (contains(p)) return false;
        m_order.push_back(p);
        m_places.emplace(p, std::prev(m_order.end()));
        return true;
    }
    // False when `p` is not a member.
    bool erase(T* p) {
        auto place = m_places.find(p);
        if (place == m_places.end()) return false;
        m_order.erase(place->second);
        m_places.erase(place);
        return true;
    }
    bool contains(const T* p) const { return m_places.count(const_cast<T*>(p)) != 0; }

    const_iterator begin() const { return m_order.begin(); }
    const_iterator end() const { return m_order.end(); }
    T* front() const { return m_order.front(); }
    bool empty() const { return m_order.empty(); }
    size_t size() const { return m_order.size(); }
    // The members in order, as a vector.
    std::vector<T*> items() const { return std::vector<T*>(m_order.begin(), m_order.end()); }

private:
    Order m_order;
    std::unordered_map<T*, typename Order::iterator> m_places;
};

}  // namespace quv::common
