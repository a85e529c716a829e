// LinkedList: an intrusive doubly linked list whose link lives inside each element.
#pragma once

// Chains elements through a ListLink member inside them, chosen by a pointer to member, so the
// list allocates nothing and an element can be on several lists at once through separate links. A
// link names its owning list, which lets Contains and Remove work without a walk. The elements are
// not owned and must stay alive while they are on the list.
template <class T>
struct ListLink {
    T* next = nullptr;
    T* previous = nullptr;
    const void* owner = nullptr;  // the list the element is on; null when on none
};

template <class T>
class LinkedList {
public:
    explicit LinkedList(ListLink<T> T::*link) : m_link(link) {}
    // The links hold this list's address as owner, so the elements would not count as being on a
    // copy.
    LinkedList(const LinkedList&) = delete;
    LinkedList& operator=(const LinkedList&) = delete;

    ListLink<T>& GetLink(T* element) const { return element->*m_link; }
    bool Contains(T* element) const { return element && GetLink(element).owner == this; }

    // The element must not be on a list through this link already, because the link is overwritten
    // without being unhooked first.
    void PushFront(T* element) {
        ListLink<T>& link = GetLink(element);
        link = {m_head, nullptr, this};
        if (m_head) GetLink(m_head).previous = element;
        m_head = element;
        if (!m_tail) m_tail = element;
        ++m_count;
    }

    void PushBack(T* element) {
        ListLink<T>& link = GetLink(element);
        link = {nullptr, m_tail, this};
        if (m_tail) GetLink(m_tail).next = element;
        m_tail = element;
        if (!m_head) m_head = element;
        ++m_count;
    }

    // An element that is not on this list is left alone.
    void Remove(T* element) {
        if (!Contains(element)) return;
        ListLink<T>& link = GetLink(element);
        if (link.previous)
            GetLink(link.previous).next = link.next;
        else
            m_head = link.next;
        if (link.next)
            GetLink(link.next).previous = link.previous;
        else
            m_tail = link.previous;
        // This clears next as well, so a loop that removes elements as it goes must fetch Next
        // beforehand.
        link = {};
        --m_count;
    }

    T* PopBack() {
        T* tail = m_tail;
        if (tail) Remove(tail);
        return tail;
    }

    void Clear() {
        while (m_head) Remove(m_head);
    }

    T* Head() const { return m_head; }
    T* Tail() const { return m_tail; }
    T* Next(T* element) const { return GetLink(element).next; }
    unsigned Count() const { return m_count; }

private:
    T* m_head = nullptr;
    T* m_tail = nullptr;
    unsigned m_count = 0;
    ListLink<T> T::*m_link;
};
