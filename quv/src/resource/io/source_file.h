// The read-only file through which resource and CXML code reads its files, over the
// platform's file calls. It offers the calls of the framework's file interface that this code
// uses (open by path, read, seek from the start, size, close), so that it can later be
// replaced by that interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace quv::rsc_io {

class SourceFile {
public:
    ~SourceFile();
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    // Opens path ("dev:folder/file") for reading; null and *error < 0 on failure.
    static std::shared_ptr<SourceFile> Open(const char* path, int32_t* error);

    // Bytes read (possibly fewer than size), or a negative code.
    int64_t Read(void* buf, size_t size);
    // Moves to offset from the start; the new position or a negative code.
    int64_t Seek(int64_t offset);
    // The file's size in bytes, or a negative code.
    int64_t GetFileSize() const;
    int32_t Close();
    bool IsOpened() const { return fd_ >= 0; }

private:
    explicit SourceFile(int fd) : fd_(fd) {}
    int fd_;
};

using FilePtr = std::shared_ptr<SourceFile>;

}  // namespace quv::rsc_io
