#include "resource/io/memory_file.h"

#include <algorithm>
#include <cstring>

#include "resource/io/heap_seam.h"

namespace quv::rsc_io {

MemoryFile::~MemoryFile() {
    if (owned_) HeapFree(heap_, owned_);
}

int64_t MemoryFile::Read(void* buf, size_t size) {
    const size_t n = std::min(size, size_ - pos_);
    if (n) std::memcpy(buf, static_cast<const char*>(data_) + pos_, n);
    pos_ += n;
    return static_cast<int64_t>(n);
}

int64_t MemoryFile::Seek(int64_t offset) {
    if (offset < 0 || static_cast<uint64_t>(offset) > size_) return -1;
    pos_ = static_cast<size_t>(offset);
    return offset;
}

}  // namespace quv::rsc_io
