// FwStd::IntrusivePtr: a pointer that holds one reference of an object counting its own
// (the object's AddRef and Release).
#pragma once

#include <utility>

namespace FwStd {

template <class T>
class IntrusivePtr {
public:
    IntrusivePtr() = default;
    // Takes a new reference unless told the caller's reference is handed over.
    IntrusivePtr(T* object, bool addReference = true) : m_object(object) {
        if (m_object && addReference) m_object->AddRef();
    }
    IntrusivePtr(const IntrusivePtr& other) : IntrusivePtr(other.m_object) {}
    IntrusivePtr(IntrusivePtr&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr)) {}
    IntrusivePtr& operator=(IntrusivePtr other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~IntrusivePtr() { Reset(); }

    void Reset() {
        if (T* object = std::exchange(m_object, nullptr)) object->Release();
    }
    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

}  // namespace FwStd
