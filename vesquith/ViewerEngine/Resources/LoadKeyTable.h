// LoadKeyTable: objects waiting for a load, found again by the 32-bit word a completion carries.
#pragma once

#include <mutex>
#include <unordered_map>

// A load completion carries a 32-bit user word, too small for an address on this host: the
// waiting object is entered under a key that is never 0, and a completion for an object that
// has left the table finds nothing.
template <class T>
class LoadKeyTable {
public:
    unsigned Enter(T* object) {
        std::lock_guard<std::mutex> hold(m_lock);
        while (m_next == 0 || m_objects.count(m_next)) ++m_next;
        unsigned key = m_next++;
        m_objects[key] = object;
        return key;
    }

    // Waits for a Visit of the key in progress.
    void Remove(unsigned key) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_objects.erase(key);
    }

    // The object, for callers whose objects outlive their own completion.
    T* Find(unsigned key) {
        std::lock_guard<std::mutex> hold(m_lock);
        auto found = m_objects.find(key);
        return found == m_objects.end() ? nullptr : found->second;
    }

    // Runs `visit` on the object under the table's lock, so that it cannot leave meanwhile;
    // false when the key is not in the table.
    template <class Visitor>
    bool Visit(unsigned key, Visitor&& visit) {
        std::lock_guard<std::mutex> hold(m_lock);
        auto found = m_objects.find(key);
        if (found == m_objects.end()) return false;
        visit(*found->second);
        return true;
    }

private:
    std::mutex m_lock;
    std::unordered_map<unsigned, T*> m_objects;
    unsigned m_next = 1;
};
