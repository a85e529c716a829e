// Shared ownership of one object through a counter record, with a weak observer. Counts change
// atomically, so copies of one pointer may be made and dropped on several threads at once; the
// object is destroyed on the thread that drops its last strong owner.
#pragma once

#include <new>
#include <type_traits>

#include "common/ref_counter.h"

namespace quv::common {

template <class T>
class WeakPtr;

template <class T>
class SharedPtr {
public:
    SharedPtr() = default;

    // Takes ownership of `ptr`; it is later deleted as the type it was given as, so a pointer to
    // a base made from a derived object destroys the derived object. When no counter record can
    // be had, the object is deleted at once and the pointer stays empty.
    template <class U>
    explicit SharedPtr(U* ptr) {
        init(ptr, &deleter<U>);
    }

    SharedPtr(const SharedPtr& other) : m_ptr(other.m_ptr), m_ref_counter(other.m_ref_counter) {
        add_ref();
    }

    // Shares the object of a pointer to a derived or less qualified type (a buffer handed on
    // as a read-only buffer).
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    SharedPtr(const SharedPtr<U>& other) : m_ptr(other.m_ptr), m_ref_counter(other.m_ref_counter) {
        add_ref();
    }

    SharedPtr& operator=(const SharedPtr& other) {
        if (m_ptr == other.m_ptr) return *this;
        // Take the new reference before dropping the old one: `other` may live inside the object
        // that the old reference keeps alive.
        T* ptr = other.m_ptr;
        detail::RefCounter* ref_counter = other.m_ref_counter;
        if (ptr) ref_counter->inc_counter();
        release();
        m_ptr = ptr;
        m_ref_counter = ref_counter;
        return *this;
    }

    ~SharedPtr() { release(); }

    void reset() {
        release();
        m_ptr = nullptr;
        m_ref_counter = nullptr;
    }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

    // Deletes an object handed over as a U; a null object is ignored.
    template <class U>
    static void deleter(void* ptr) {
        delete static_cast<U*>(static_cast<Object*>(ptr));
    }

private:
    using Object = std::remove_cv_t<T>;
    friend class WeakPtr<T>;
    template <class U>
    friend class SharedPtr;

    SharedPtr(T* ptr, detail::RefCounter* ref_counter) : m_ptr(ptr), m_ref_counter(ref_counter) {}

    template <class U>
    void init(U* ptr, detail::RefCounter::Deleter del) {
        if (!ptr) return;
        T* typed = ptr;
        m_ref_counter = new (std::nothrow)
            detail::RefCounter(const_cast<Object*>(static_cast<const Object*>(typed)), del);
        if (!m_ref_counter) {
            del(const_cast<Object*>(static_cast<const Object*>(typed)));
            return;
        }
        m_ptr = typed;
    }

    void add_ref() {
        if (m_ptr) m_ref_counter->inc_counter();
    }

    void release() {
        if (!m_ptr) return;
        if (m_ref_counter->dec_counter() != 0) return;
        m_ref_counter->destroy_object();
        if (m_ref_counter->dec_weak_counter() == 0) delete m_ref_counter;
    }

    T* m_ptr = nullptr;
    detail::RefCounter* m_ref_counter = nullptr;
};

template <class T>
class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(const SharedPtr<T>& shared) : m_ref_counter(shared.m_ref_counter) { add_ref(); }
    WeakPtr(const WeakPtr& other) : m_ref_counter(other.m_ref_counter) { add_ref(); }

    WeakPtr& operator=(const SharedPtr<T>& shared) {
        assign(shared.m_ref_counter);
        return *this;
    }
    WeakPtr& operator=(const WeakPtr& other) {
        assign(other.m_ref_counter);
        return *this;
    }

    ~WeakPtr() { release(); }

    bool expired() const { return !m_ref_counter || m_ref_counter->counter() == 0; }

    // A strong owner of the object while it is alive, otherwise an empty pointer.
    SharedPtr<T> lock() const {
        if (!m_ref_counter || !m_ref_counter->inc_counter_if_alive()) return SharedPtr<T>();
        return SharedPtr<T>(static_cast<T*>(m_ref_counter->get()), m_ref_counter);
    }

private:
    void add_ref() {
        if (m_ref_counter) m_ref_counter->inc_weak_counter();
    }

    void release() {
        if (m_ref_counter && m_ref_counter->dec_weak_counter() == 0) delete m_ref_counter;
    }

    void assign(detail::RefCounter* ref_counter) {
        if (ref_counter == m_ref_counter) return;
        if (ref_counter) ref_counter->inc_weak_counter();
        release();
        m_ref_counter = ref_counter;
    }

    detail::RefCounter* m_ref_counter = nullptr;
};

}  // namespace quv::common
