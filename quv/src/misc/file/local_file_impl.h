// What a local file does underneath its lock: the platform's file calls.
#pragma once

#include <cstddef>
#include <cstdint>

#include "misc/file/file.h"

namespace quv {

class LocalFileImpl {
public:
    virtual ~LocalFileImpl() = default;
    virtual int32_t Open(const char* path, uint32_t flag, uint32_t mode) = 0;
    virtual int32_t Close() = 0;
    virtual int32_t Read(void* buf, size_t count) = 0;
    virtual int32_t Write(const void* buf, size_t count) = 0;
    virtual int64_t Seek(int64_t offset, int32_t whence) = 0;
    virtual int32_t Flush() = 0;
    virtual int32_t OpenAsync(const char* path, uint32_t flag, uint32_t mode) = 0;
    virtual int32_t CloseAsync() = 0;
    virtual int32_t ReadAsync(void* buf, size_t count) = 0;
    virtual int32_t WriteAsync(const void* buf, size_t count) = 0;
    virtual int32_t SeekAsync(int64_t offset, int32_t whence) = 0;
    virtual int32_t FlushAsync() = 0;
    virtual int32_t WaitAsync(File::Result* result) = 0;
    virtual int32_t PollAsync(File::Result* result) = 0;
    virtual bool IsOpened() = 0;
    virtual bool IsEof() = 0;
    virtual int32_t Abort() = 0;
    virtual int64_t GetFileSize() = 0;
};

}  // namespace quv
