// The framework's global allocation operators, linked into program executables only: every
// plain new and delete goes through the global heap, and delete finds the heap a block
// came from. They give null rather than throw; the framework builds with -fcheck-new so
// that a new-expression then constructs nothing.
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

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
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
