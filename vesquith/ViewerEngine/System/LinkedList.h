// Intrusive doubly linked list of the engine's queues and the cover vault: each element carries
// its own link.
#pragma once

// Links elements through a member inside each of them, so adding and removing allocate nothing.
// ListLink records the neighbours and the list that holds the element, and LinkedList uses that
// record to refuse an element that is not its own. The list never owns or destroys its elements,
// so an element must be removed before its memory goes away.
template <class T>
struct ListLink {
    T* next = nullptr;
    T* previous = nullptr;
    const void* list = nullptr;  // the owning list, null when in none
};

// Links store this list's address, so the list must stay where it is while it has elements.
template <class T, ListLink<T> T::*Link>
class LinkedList {
public:
    static ListLink<T>* GetLink(T* element) { return element ? &(element->*Link) : nullptr; }

    // The element must be in no list through this link; its old neighbours would otherwise keep
    // pointing at it.
    void PushFront(T* element) {
        ListLink<T>& link = element->*Link;
        link.next = m_head;
        link.previous = nullptr;
        link.list = this;
        if (m_head)
            (m_head->*Link).previous = element;
        else
            m_tail = element;
        m_head = element;
        ++m_count;
    }
    void PushBack(T* element) {
        ListLink<T>& link = element->*Link;
        link.next = nullptr;
        link.previous = m_tail;
        link.list = this;
        if (m_tail)
            (m_tail->*Link).next = element;
        else
            m_head = element;
        m_tail = element;
        ++m_count;
    }
    void Remove(T* element) {
        ListLink<T>& link = element->*Link;
        // Makes a second Remove, or one on the wrong list, do nothing, so the count stays right.
        if (link.list != this) return;
        if (link.previous)
            (link.previous->*Link).next = link.next;
        else
            m_head = link.next;
        if (link.next)
            (link.next->*Link).previous = link.previous;
        else
            m_tail = link.previous;
        link = ListLink<T>{};
        --m_count;
    }
    T* PopFront() {
        T* element = m_head;
        if (element) Remove(element);
        return element;
    }
    T* PopBack() {
        T* element = m_tail;
        if (element) Remove(element);
        return element;
    }
    void Clear() {
        while (m_head) Remove(m_head);
    }
    T* GetHead() const { return m_head; }
    T* GetTail() const { return m_tail; }
    // Read this before removing the element, since Remove sets its link back to null.
    static T* GetNext(T* element) { return (element->*Link).next; }
    unsigned GetCount() const { return m_count; }

private:
    T* m_head = nullptr;
    T* m_tail = nullptr;
    unsigned m_count = 0;
};
