// Plain stand-ins for the engine memory manager, FwMem and the device paths in the archive fuzz
// targets, which are built apart from the engine and mount archives from memory only (files are
// missing_files_stand_ins.cpp).
#include <cstdlib>

#include "Fp/FwMem.h"
#include "Fs/FileServerStack.h"
#include "Memory/MemManager.h"

namespace {

// Larger blocks than the reader's pools hold are refused, as the pools would.
constexpr unsigned kLargestBlock = 64u << 20;

void* Aligned(unsigned size, unsigned alignment) {
    if (size > kLargestBlock) return nullptr;
    size_t align = alignment < 16 ? 16 : alignment;
    return std::aligned_alloc(align, (size_t(size) + align - 1) / align * align + align);
}

}  // namespace

void* FwMem::CallAllocCallback(unsigned size, unsigned alignment, const char*, short) {
    return Aligned(size, alignment);
}

void FwMem::CallFreeCallback(void* block) {
    std::free(block);
}

MemManager::MemManager() {}
MemManager::~MemManager() {}

void* MemManager::Alloc(Memory::MemoryPool*, unsigned size, unsigned alignment, const char*,
                        short) {
    return Aligned(size, alignment);
}

void MemManager::Free(Memory::MemoryPool*, void* pointer) {
    std::free(pointer);
}

void MemManager::PrintStats(const char*) {}

unsigned FileServerStack::GetFullPathLength(FileServerType, const char* path) {
    return 0;
}
bool FileServerStack::GetFullPath(char* out, FileServerType, const char*) {
    *out = 0;
    return false;
}
