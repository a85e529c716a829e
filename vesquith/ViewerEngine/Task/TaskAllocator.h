// Memory of task objects: issuers allocate here, the task manager frees here.
#pragma once

#include <new>
#include <utility>

class TaskAllocator {
public:
    static void* Allocate(unsigned size);
    static void Deallocate(void* pointer, unsigned size = 0);
    // A task object of type T made in task memory, or null.
    template <class T, class... Args>
    static T* New(Args&&... args) {
        void* block = Allocate(sizeof(T));
        return block ? new (block) T(std::forward<Args>(args)...) : nullptr;
    }
    // Destroys a task object made by New and gives its memory back; null does nothing.
    template <class T>
    static void Delete(T* object) {
        if (!object) return;
        object->~T();
        Deallocate(object, sizeof(T));
    }
};
