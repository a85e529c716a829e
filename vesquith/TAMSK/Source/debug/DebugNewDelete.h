// The debug library's allocation, through two replaceable function pointers.
#pragma once

#include <cstddef>
#include <new>

namespace Debug {

class DebugNewDelete {
public:
    static void* Allocate(size_t size) { return m_pMallocFunction(size); }
    static void Free(void* block) { m_pFreeFunction(block); }
    template <class T, class... Args>
    static T* New(Args&&... args) {
        void* block = Allocate(sizeof(T));
        return block ? new (block) T(static_cast<Args&&>(args)...) : nullptr;
    }
    template <class T>
    static void Delete(T* object) {
        if (!object) return;
        object->~T();
        Free(object);
    }

    static void* (*m_pMallocFunction)(size_t);
    static void (*m_pFreeFunction)(void*);
};

}  // namespace Debug
