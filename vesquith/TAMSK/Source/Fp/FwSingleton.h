// One instance per class: the class's constructor registers itself, its destructor clears it.
#pragma once

#include <cstddef>

template <class T>
class FwSingleton {
public:
    // Holds the registered base and turns it into the class only when read, so that a class
    // with virtual functions is not converted while it is still being constructed.
    class Pointer {
    public:
        operator T*() const { return m_base ? static_cast<T*>(m_base) : nullptr; }
        T* operator->() const { return *this; }
        // Whether an instance is registered, without converting it (also while it is built).
        explicit operator bool() const { return m_base != nullptr; }
        Pointer& operator=(std::nullptr_t) {
            m_base = nullptr;
            return *this;
        }

    private:
        friend class FwSingleton;
        FwSingleton* m_base = nullptr;
    };

    FwSingleton() { ms_pSingleton.m_base = this; }
    ~FwSingleton() { ms_pSingleton.m_base = nullptr; }
    FwSingleton(const FwSingleton&) = delete;
    FwSingleton& operator=(const FwSingleton&) = delete;

    static T* GetInstance() { return ms_pSingleton; }
    static Pointer ms_pSingleton;
};

template <class T>
typename FwSingleton<T>::Pointer FwSingleton<T>::ms_pSingleton;
