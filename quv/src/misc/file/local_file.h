// A file on one of the device's own file systems ("app0:…", "host0:…"): a locked front over
// the platform implementation, plus path operations that need no open file.
#pragma once

#include <cstdint>

#include "misc/datetime/datetime.h"
#include "misc/file/file.h"
#include "thread/mutex.h"

namespace quv {

namespace memory {
class HeapAllocator;
}
class LocalFileImpl;

// The platform's status record, field for field, without its private words. (The time
// fields are not named st_?time: the host C library makes those names macros.)
struct LocalFileStat {
    enum : uint16_t { MODE_DIRECTORY = 0x1000, MODE_REGULAR = 0x2000 };

    uint16_t st_mode = 0;
    uint32_t st_attr = 0;
    int64_t st_size = 0;
    datetime::DateTime st_create_time{0, 0, 0, 0, 0, 0, 0};
    datetime::DateTime st_access_time{0, 0, 0, 0, 0, 0, 0};
    datetime::DateTime st_modify_time{0, 0, 0, 0, 0, 0, 0};
};

class LocalFile : public File {
public:
    enum { FILE_TYPE = 1 };
    static constexpr uint32_t CAPABILITY = 0x7FFF;

    struct OpenArg : File::OpenArg {
        OpenArg(const char* path, uint32_t flag, uint32_t mode)
            : File::OpenArg(FILE_TYPE), path(path), flag(flag), mode(mode) {}
        const char* path;
        uint32_t flag;  // the platform's open flags, passed through
        uint32_t mode;  // the platform's permission mode, passed through
    };

    // The implementation comes from the global heap, or from `allocator`; with none (or
    // when it cannot be allocated) every operation answers 0x80AF5003.
    LocalFile();
    explicit LocalFile(memory::HeapAllocator* allocator);
    // Collects a pending operation, then closes.
    ~LocalFile() override;

    static FilePtr Open(const char* path, uint32_t flag, uint32_t mode, int32_t* result);
    // Opens only when `ignored` points to false; otherwise an empty pointer.
    static FilePtr OpenUrl(const char* url, uint32_t flag, uint32_t mode, int32_t* result,
                           bool* ignored);

    static int64_t GetFileSize(const char* path);
    static int32_t RemoveFile(const char* path);
    static int32_t RenameFile(const char* oldname, const char* newname);
    // The platform's codes, untranslated.
    static int32_t Getstat(const char* path, LocalFileStat* stat);
    static int32_t Chstat(const char* path, const LocalFileStat* stat, uint32_t cbit);
    static bool Exists(const char* path);
    static bool IsFile(const char* path);
    static bool IsDirectory(const char* path);

    int32_t GetFileType() override { return FILE_TYPE; }
    uint32_t GetCapability() override { return CAPABILITY; }
    int64_t GetFileSize() override;
    int32_t Open(const File::OpenArg* arg) override;
    int32_t OpenAsync(const File::OpenArg* arg) override;
    int32_t Close() override;
    int32_t CloseAsync() override;
    bool IsOpened() override;
    bool IsEof() override;
    int32_t Abort() override;
    int32_t Read(void* buf, size_t count) override;
    int32_t ReadAsync(void* buf, size_t count) override;
    int32_t Write(const void* buf, size_t count) override;
    int32_t WriteAsync(const void* buf, size_t count) override;
    int64_t Seek(int64_t offset, int32_t whence) override;
    int32_t SeekAsync(int64_t offset, int32_t whence) override;
    int32_t Flush() override;
    int32_t FlushSync() override;
    int32_t WaitAsync(Result* result) override;
    int32_t PollAsync(Result* result) override;

private:
    void CreateImpl();
    // Runs `call` on the implementation under the lock, or answers `missing` without one.
    template <class R, class Call>
    R Locked(R missing, Call call);

    thread::RMutex m_lock_mutex;
    LocalFileImpl* m_pimpl = nullptr;
    memory::HeapAllocator* m_allocator;
};

}  // namespace quv
