// Plain stand-ins beneath the resource code in the fuzz target, which is built apart from the
// framework, runs on one thread and reads resources from memory only: the framework heap and
// the buffers made on it, the platform's lightweight locks (for the memory files). The local file
// system is each target's own.
#include <kiv/kernel.h>

#include <cstdlib>

#include "misc/buffer/buffer.h"
#include "resource/io/heap_seam.h"

namespace quv::rsc_io {

void* HeapRealloc(quv::memory::HeapAllocator*, void* old_addr, size_t size) {
    return std::realloc(old_addr, size == 0 ? 1 : size);
}

void HeapFree(quv::memory::HeapAllocator*, void* addr) {
    std::free(addr);
}

}  // namespace quv::rsc_io

extern "C" {

int kivKernelCreateLwMutex(KivKernelLwMutexWork*, const char*, KivUInt32, int,
                           const KivKernelLwMutexOptParam*) {
    return 0;
}
int kivKernelDeleteLwMutex(KivKernelLwMutexWork*) {
    return 0;
}
int kivKernelLockLwMutex(KivKernelLwMutexWork*, int, KivUsec*) {
    return 0;
}
int kivKernelUnlockLwMutex(KivKernelLwMutexWork*, int) {
    return 0;
}

}  // extern "C"

namespace quv {

BufferPtr UnmanagedBuffer::Create(void* addr, unsigned int size) {
    return addr ? BufferPtr(new UnmanagedBuffer(addr, size)) : BufferPtr();
}

ConstBufferPtr UnmanagedConstBuffer::Create(const void* addr, unsigned int size) {
    return addr ? ConstBufferPtr(new UnmanagedConstBuffer(addr, size)) : ConstBufferPtr();
}

MallocBuffer::~MallocBuffer() {
    std::free(addr);
}

BufferPtr MallocBuffer::Allocate(unsigned int size) {
    return BufferPtr(new MallocBuffer(std::malloc(size == 0 ? 1 : size), size));
}

HeapAllocBuffer::~HeapAllocBuffer() {
    std::free(addr);
}

BufferPtr HeapAllocBuffer::Allocate(unsigned int size, memory::HeapAllocator* heap) {
    return BufferPtr(new HeapAllocBuffer(std::malloc(size == 0 ? 1 : size), size, heap));
}

}  // namespace quv
