// A one-word pointer to an object that counts its own references through AddRef and Release.
#pragma once

namespace quv {

template <class T>
class intrusive_ptr {
public:
    intrusive_ptr() = default;

    // With `add_ref` false the pointer adopts a reference the caller already holds.
    intrusive_ptr(T* ptr, bool add_ref = true) : m_ptr(ptr) {
        if (m_ptr && add_ref) m_ptr->AddRef();
    }

    intrusive_ptr(const intrusive_ptr& other) : m_ptr(other.m_ptr) {
        if (m_ptr) m_ptr->AddRef();
    }

    intrusive_ptr& operator=(const intrusive_ptr& other) {
        assign(other.m_ptr);
        return *this;
    }

    ~intrusive_ptr() {
        if (m_ptr) m_ptr->Release();
    }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

private:
    void assign(T* ptr) {
        if (ptr == m_ptr) return;
        // The new object gains its reference before the old one may go: the old object can be
        // the last owner of the new one.
        if (ptr) ptr->AddRef();
        T* old = m_ptr;
        m_ptr = ptr;
        if (old) old->Release();
    }

    T* m_ptr = nullptr;
};

}  // namespace quv
