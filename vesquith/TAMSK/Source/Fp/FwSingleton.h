// One instance per class: the class's constructor registers itself, its destructor clears it.
#pragma once

template <class T>
class FwSingleton {
public:
    FwSingleton() { ms_pSingleton = static_cast<T*>(this); }
    ~FwSingleton() { ms_pSingleton = nullptr; }
    FwSingleton(const FwSingleton&) = delete;
    FwSingleton& operator=(const FwSingleton&) = delete;

    static T* GetInstance() { return ms_pSingleton; }
    static T* ms_pSingleton;
};

template <class T>
T* FwSingleton<T>::ms_pSingleton = nullptr;
