// The framework's one file abstraction: local, memory and HTTP files derive from it and are
// held through shared pointers. Operations that can block come in a synchronous and an
// asynchronous form; at most one asynchronous operation is pending per file, and its outcome
// is collected with WaitAsync or PollAsync.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "common/shared_ptr.h"
#include "misc/file/file_error.h"

namespace quv {

class File {
public:
    // The outcome of a completed asynchronous operation: bytes moved, a new position, or the
    // open or close result.
    using Result = int32_t;

    // Base of every open request; `file_type` must equal the GetFileType() of the file.
    struct OpenArg {
        explicit OpenArg(int32_t type) : file_type(type) {}
        const int32_t file_type;
    };

    // Values of `whence`.
    enum { SEEK_FROM_START = 0, SEEK_FROM_CURRENT = 1, SEEK_FROM_END = 2 };

    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    virtual ~File() = default;

    virtual int32_t GetFileType() = 0;
    virtual uint32_t GetCapability() = 0;
    virtual int64_t GetFileSize() = 0;
    virtual int32_t Open(const OpenArg* arg) = 0;
    virtual int32_t OpenAsync(const OpenArg* arg) = 0;
    virtual int32_t Close() = 0;
    virtual int32_t CloseAsync() = 0;
    virtual bool IsOpened() = 0;
    virtual bool IsEof() = 0;
    virtual int32_t Abort() = 0;
    virtual int32_t Read(void* buf, size_t count) = 0;
    virtual int32_t ReadAsync(void* buf, size_t count) = 0;
    virtual int32_t Write(const void* buf, size_t count) = 0;
    virtual int32_t WriteAsync(const void* buf, size_t count) = 0;
    virtual int64_t Seek(int64_t offset, int32_t whence) = 0;
    virtual int32_t SeekAsync(int64_t offset, int32_t whence) = 0;
    virtual int32_t Flush() = 0;
    virtual int32_t FlushSync() = 0;
    virtual int32_t WaitAsync(Result* result) = 0;
    virtual int32_t PollAsync(Result* result) = 0;
    virtual int32_t SetFlag(uint32_t) { return file_error::kFlagNotSupported; }
    virtual int32_t ClearFlag(uint32_t) { return file_error::kFlagNotSupported; }
};

using FilePtr = common::SharedPtr<File>;

// The opening pattern every file class shares: opens `file` (which may be null when it could
// not be allocated) with `arg`, stores the result when `result` is given, and hands the file
// out only when it is open.
template <class F>
FilePtr OpenAndShare(F* file, const File::OpenArg& arg, int32_t* result) {
    if (!file) {
        if (result) *result = file_error::kNoMemory;
        return FilePtr();
    }
    int32_t opened = file->Open(&arg);
    if (result) *result = opened;
    if (!file->IsOpened()) {
        delete file;
        return FilePtr();
    }
    return FilePtr(file);
}

}  // namespace quv
