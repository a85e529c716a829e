// A read-only file over bytes in memory, either borrowed or owned. It offers the calls of the
// framework's memory file that resource users need, so that it can later be replaced by it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace quv::memory {
class HeapAllocator;
}

namespace quv::rsc_io {

class MemoryFile {
public:
    // Borrows data, which must outlive the file.
    MemoryFile(const void* data, size_t size) : data_(data), size_(size) {}
    // Owns block, taken from heap (null: the global heap); it is freed with the file.
    MemoryFile(void* block, size_t size, quv::memory::HeapAllocator* heap)
        : data_(block), size_(size), owned_(block), heap_(heap) {}
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    int64_t Read(void* buf, size_t size);
    int64_t Seek(int64_t offset);
    int64_t GetFileSize() const { return static_cast<int64_t>(size_); }
    const void* GetAddr() const { return data_; }

private:
    const void* data_;
    size_t size_;
    size_t pos_ = 0;
    void* owned_ = nullptr;
    quv::memory::HeapAllocator* heap_ = nullptr;
};

using MemoryFilePtr = std::shared_ptr<MemoryFile>;

}  // namespace quv::rsc_io
