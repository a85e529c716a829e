// Allocation operators that name an alignment or a heap. None throws: each gives null
// when no memory is found, and a new-expression over them then constructs nothing.
// Each delete form is the twin of the new form with the same extra arguments, so a
// constructor that throws gives its memory back to the right heap.
#pragma once

#include <stddef.h>

namespace quv::memory {
class HeapAllocator;
}

// From the global heap, aligned to `alignment`.
void* operator new(size_t size, unsigned int alignment) noexcept;
void* operator new[](size_t size, unsigned int alignment) noexcept;
void operator delete(void* p, unsigned int alignment) noexcept;
void operator delete[](void* p, unsigned int alignment) noexcept;
void operator delete(void* p, unsigned int, unsigned int) noexcept;
void operator delete[](void* p, unsigned int, unsigned int) noexcept;

// From the given heap; a null heap gives null.
void* operator new(size_t size, quv::memory::HeapAllocator* heap) noexcept;
void* operator new[](size_t size, quv::memory::HeapAllocator* heap) noexcept;
void* operator new(size_t size, unsigned int alignment, quv::memory::HeapAllocator* heap) noexcept;
void* operator new[](size_t size, unsigned int alignment,
                     quv::memory::HeapAllocator* heap) noexcept;
// Back to the given heap; nothing when the heap or the pointer is null.
void operator delete(void* p, quv::memory::HeapAllocator* heap) noexcept;
void operator delete[](void* p, quv::memory::HeapAllocator* heap) noexcept;
void operator delete(void* p, unsigned int alignment, quv::memory::HeapAllocator* heap) noexcept;
void operator delete[](void* p, unsigned int alignment, quv::memory::HeapAllocator* heap) noexcept;
void operator delete(void* p, unsigned int, unsigned int,
                     quv::memory::HeapAllocator* heap) noexcept;
void operator delete[](void* p, unsigned int, unsigned int,
                       quv::memory::HeapAllocator* heap) noexcept;
