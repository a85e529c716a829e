// Plain stand-ins for what the image layer uses of the framework in its fuzz target, which is
// built apart from the framework and reads images from memory only: the C library entries,
// the heaps, the lock, the console and the platform's files.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "misc/allocator/heap_allocator.h"
#include "misc/file/local_file.h"
#include "std/stdc++/kiv_quv_malloc.h"
#include "std/stdc/kiv_quv_stdio.h"
#include "std/stdc/kiv_quv_string.h"
#include "thread/mutex.h"

extern "C" {
void* kiv_quv_memcpy(void* d, const void* s, size_t n) {
    return std::memcpy(d, s, n);
}
void* kiv_quv_memset(void* d, int c, size_t n) {
    return std::memset(d, c, n);
}
int kiv_quv_memcmp(const void* a, const void* b, size_t n) {
    return std::memcmp(a, b, n);
}
int kiv_quv_printf(const char*, ...) {
    return 0;
}
}

void* kiv_quv_malloc(size_t size) {
    return std::malloc(size ? size : 1);
}
void kiv_quv_free(void* p) {
    std::free(p);
}

namespace quv {
namespace memory {
void* HeapAllocator::kiv_quv_malloc(size_t size) {
    return std::malloc(size ? size : 1);
}
void HeapAllocator::kiv_quv_free(void* p) {
    std::free(p);
}
}  // namespace memory

namespace thread::detail {
LwMutex::LwMutex(const char*, KivUInt32) {}
LwMutex::~LwMutex() {}
}  // namespace thread::detail
namespace thread {
Mutex::Mutex(const char* name, int) : detail::LwMutex(name, 0) {}
}  // namespace thread

FilePtr LocalFile::Open(const char*, uint32_t, uint32_t, int32_t* result) {
    if (result) *result = -1;
    return FilePtr();
}
}  // namespace quv

extern "C" int kivKernelLockLwMutex(KivKernelLwMutexWork*, int, KivUsec*) {
    return 0;
}
extern "C" int kivKernelUnlockLwMutex(KivKernelLwMutexWork*, int) {
    return 0;
}
