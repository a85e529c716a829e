// The framework's global allocation operators, linked into program executables only: every
// plain new and delete goes through the global heap, and delete finds the heap a block
// came from. The nothrow forms give null when the heap cannot serve a block (the framework
// builds with -fcheck-new, so that a new-expression then constructs nothing); the plain
// forms throw std::bad_alloc, as the C++ library that the host layer and the programs use
// expects of them: it writes into whatever a plain new returns.
#include <stdlib.h>

#include <new>

#include "std/stdc++/kiv_quv_malloc.h"

namespace {

// The host's C++ runtime allocates during its own start-up, before the global heap exists,
// and at exit after it is gone: those blocks come from the C library, and kiv_quv_free
// hands them back there.
void* Allocate(std::size_t size) {
    return GetGlobalHeapAllocator() != nullptr ? kiv_quv_malloc(size) : malloc(size);
}

// The heap has already said which block it could not serve.
void* AllocateOrThrow(std::size_t size) {
    void* block = Allocate(size);
    if (!block) throw std::bad_alloc();
    return block;
}

}  // namespace

void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    kiv_quv_free(p);
}
void operator delete[](void* p) noexcept {
    kiv_quv_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    kiv_quv_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    kiv_quv_free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    kiv_quv_free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    kiv_quv_free(p);
}
