// A read-only file over a block of memory held through a shared buffer. Every operation
// completes at once; the asynchronous forms only record the outcome for WaitAsync.
#pragma once

#include <cstdint>

#include "misc/buffer/buffer.h"
#include "misc/file/file.h"
#include "thread/mutex.h"

namespace quv {

class MemFile : public File {
public:
    enum { FILE_TYPE = 2 };
    static constexpr uint32_t CAPABILITY = 0x7BF7;

    struct OpenArg : File::OpenArg {
        explicit OpenArg(ConstBufferPtr buffer)
            : File::OpenArg(FILE_TYPE), buffer(std::move(buffer)) {}
        ConstBufferPtr buffer;
    };

    MemFile();
    ~MemFile() override = default;

    static FilePtr Open(ConstBufferPtr buffer, int32_t* result);
    // Wraps memory the caller keeps valid for the life of the file.
    static FilePtr Open(const void* addr, size_t size, int32_t* result);

    int32_t GetFileType() override { return FILE_TYPE; }
    uint32_t GetCapability() override { return CAPABILITY; }
    int64_t GetFileSize() override;
    int32_t Open(const File::OpenArg* arg) override;
    int32_t OpenAsync(const File::OpenArg* arg) override;
    int32_t Close() override;
    // Stays open and readable: the memory is let go only with the file.
    int32_t CloseAsync() override;
    bool IsOpened() override;
    bool IsEof() override;
    int32_t Abort() override;
    int32_t Read(void* buf, size_t count) override;
    int32_t ReadAsync(void* buf, size_t count) override;
    int32_t Write(const void* buf, size_t count) override;
    int32_t WriteAsync(const void* buf, size_t count) override;
    int64_t Seek(int64_t offset, int32_t whence) override;
    // Targets from 0 to the size minus 1; the end position itself is refused with -1.
    int32_t SeekAsync(int64_t offset, int32_t whence) override;
    int32_t Flush() override;
    int32_t FlushSync() override;
    int32_t WaitAsync(Result* result) override;
    int32_t PollAsync(Result* result) override;

private:
    // Runs `start`, which records an outcome, then collects it.
    template <class Start>
    int32_t StartAndWait(Start start);
    void Record(Result outcome);

    bool is_opened = false;
    ConstBufferPtr buffer;
    const void* mem_addr = nullptr;
    size_t mem_size = 0;
    int64_t mem_pos = 0;
    bool waiting_for_sync = false;
    Result io_result = 0;
    thread::RMutex lock_mutex;
};

}  // namespace quv
