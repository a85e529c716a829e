// Plain stand-ins for the framework heap and the platform's files in the fuzz target, which
// is built apart from the framework and reads resources from memory only.
#include <cstdlib>

#include "resource/io/heap_seam.h"
#include "resource/io/source_file.h"

namespace quv::rsc_io {

void* HeapRealloc(quv::memory::HeapAllocator*, void* old_addr, size_t size) {
    return std::realloc(old_addr, size == 0 ? 1 : size);
}

void HeapFree(quv::memory::HeapAllocator*, void* addr) {
    std::free(addr);
}

SourceFile::~SourceFile() = default;

std::shared_ptr<SourceFile> SourceFile::Open(const char*, int32_t* error) {
    if (error) *error = -1;
    return nullptr;
}

int64_t SourceFile::Read(void*, size_t) {
    return -1;
}
int64_t SourceFile::Seek(int64_t) {
    return -1;
}
int64_t SourceFile::GetFileSize() const {
    return -1;
}
int32_t SourceFile::Close() {
    return 0;
}

}  // namespace quv::rsc_io
