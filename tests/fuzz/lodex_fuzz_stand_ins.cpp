// Plain stand-ins for the engine memory manager, FwMem and the platform's files in the archive
// fuzz target, which is built apart from the engine and mounts archives from memory only.
#include <cstdlib>

#include "Fp/FwMem.h"
#include "Fs/FileServerStack.h"
#include "Memory/MemManager.h"
#include "Os/Fs.h"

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

int Fs::Open(const char*, unsigned) {
    return -1;
}
bool Fs::Close(int& handle) {
    handle = -1;
    return true;
}
bool Fs::Read(int, void*, unsigned, unsigned& bytesRead) {
    bytesRead = 0;
    return false;
}
bool Fs::Write(int, const void*, unsigned, unsigned& bytesWritten) {
    bytesWritten = 0;
    return false;
}
bool Fs::Seek(int, int, unsigned, unsigned&) {
    return false;
}

unsigned FileServerStack::GetFullPathLength(FileServerType, const char* path) {
    return 0;
}
bool FileServerStack::GetFullPath(char* out, FileServerType, const char*) {
    *out = 0;
    return false;
}
