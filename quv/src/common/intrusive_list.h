// An intrusive doubly linked list of Node-derived objects closed by a dummy end node.
#pragma once

namespace quv::common {

struct Node {
    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    // A linked node joins its neighbours when it goes.
    virtual ~Node() {
        if (_prev && _next) {
            _prev->_next = _next;
            _next->_prev = _prev;
        }
        _prev = _next = nullptr;
    }

    Node* _prev = nullptr;
    Node* _next = nullptr;
};

template <typename T>
class IntrusiveList {
public:
    class iterator {
    public:
        explicit iterator(Node* n) : m_node(n) {}
        T& operator*() const { return *static_cast<T*>(m_node); }
        T* operator->() const { return static_cast<T*>(m_node); }
        iterator& operator++() {
            m_node = m_node->_next;
            return *this;
        }
        bool operator==(const iterator& o) const { return m_node == o.m_node; }
        bool operator!=(const iterator& o) const { return m_node != o.m_node; }

    private:
        Node* m_node;
    };

    IntrusiveList() { m_end._prev = m_end._next = &m_end; }
    ~IntrusiveList() {
        // Elements left behind are unlinked, not deleted: the list never counted them.
        m_end._prev = m_end._next = nullptr;
    }
    IntrusiveList(const IntrusiveList&) = delete;
    IntrusiveList& operator=(const IntrusiveList&) = delete;

    iterator begin() { return iterator(m_end._next); }
    iterator end() { return iterator(&m_end); }
    bool empty() const { return m_end._next == &m_end; }

    void push_back(T* element) {
        Node* n = element;
        n->_prev = m_end._prev;
        n->_next = &m_end;
        m_end._prev->_next = n;
        m_end._prev = n;
    }

    // Unlinks and deletes every element from the front.
    void destroy() {
        while (!empty()) delete static_cast<T*>(m_end._next);
    }

private:
    Node m_end;
};

}  // namespace quv::common
