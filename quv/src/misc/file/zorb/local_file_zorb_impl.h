// A local file on the platform's synchronous and asynchronous file calls.
#pragma once

#include <kiv/types.h>

#include "misc/file/local_file_impl.h"

namespace quv {

// Carries out one file's operations, synchronous or asynchronous, on a single descriptor. The
// object has room for one asynchronous operation at a time: async and async_type describe it, and
// WaitAsync and PollAsync take no handle that could tell two apart.
class LocalFileZorbImpl : public LocalFileImpl {
public:
    // TYPE_NONE doubles as the idle state that Busy tests. FlushAsync has no value of its own
    // here.
    enum AsyncType { TYPE_NONE, TYPE_OPEN, TYPE_CLOSE, TYPE_READ, TYPE_WRITE, TYPE_SEEK };

    ~LocalFileZorbImpl() override = default;
    int32_t Open(const char* path, uint32_t flag, uint32_t mode) override;
    int32_t Close() override;
    int32_t Read(void* buf, size_t count) override;
    int32_t Write(const void* buf, size_t count) override;
    int64_t Seek(int64_t offset, int32_t whence) override;
    int32_t Flush() override;
    int32_t OpenAsync(const char* path, uint32_t flag, uint32_t mode) override;
    int32_t CloseAsync() override;
    int32_t ReadAsync(void* buf, size_t count) override;
    int32_t WriteAsync(const void* buf, size_t count) override;
    int32_t SeekAsync(int64_t offset, int32_t whence) override;
    int32_t FlushAsync() override;
    int32_t WaitAsync(File::Result* result) override;
    int32_t PollAsync(File::Result* result) override;
    bool IsOpened() override;
    bool IsEof() override;
    int32_t Abort() override;
    int64_t GetFileSize() override;

private:
    struct AsyncOp {
        KivInt64 result = 0;
        KivUID id = 0;
    };

    // Enters the pending state for an operation the platform accepted, or translates its code.
    int32_t Pending(KivUID id, AsyncType type);
    int32_t Collect(File::Result* result, bool block);
    // Tells whether an operation is still recorded, not whether the platform has finished it.
    bool Busy() const { return async_type != TYPE_NONE; }

    bool is_opened = false;
    // -1 stands for no descriptor. It is a plain int, so the defaulted destructor does not close
    // it.
    int fd = -1;
    AsyncOp async;
    AsyncType async_type = TYPE_NONE;
};

}  // namespace quv
