#include "misc/file/mem_file.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace quv {
namespace {
using Lock = thread::ScopedLock<thread::RMutex>;
constexpr int32_t kRefused = -1;
}  // namespace

MemFile::MemFile() : lock_mutex("MemFile::CSLOCK") {}

FilePtr MemFile::Open(ConstBufferPtr buffer, int32_t* result) {
    OpenArg arg(std::move(buffer));
    return OpenAndShare(new (std::nothrow) MemFile(), arg, result);
}

FilePtr MemFile::Open(const void* addr, size_t size, int32_t* result) {
    if (!addr || size > 0xFFFFFFFFu) {
        if (result) *result = file_error::kInvalidArgument;
        return FilePtr();
    }
    ConstBufferPtr buffer = UnmanagedConstBuffer::Create(addr, static_cast<unsigned>(size));
    if (!buffer) {
        if (result) *result = file_error::kNoMemory;
        return FilePtr();
    }
    return Open(std::move(buffer), result);
}

void MemFile::Record(Result outcome) {
    io_result = outcome;
    waiting_for_sync = true;
}

template <class Start>
int32_t MemFile::StartAndWait(Start start) {
    Lock lock(lock_mutex);
    int32_t started = start();
    if (started != 0) return started;
    Result outcome = 0;
    WaitAsync(&outcome);
    return outcome;
}

int32_t MemFile::OpenAsync(const File::OpenArg* arg) {
    Lock lock(lock_mutex);
    if (is_opened) return file_error::kAlreadyOpened;
    if (waiting_for_sync) return file_error::kBusy;
    if (!arg || arg->file_type != FILE_TYPE) return kRefused;
    const ConstBufferPtr& given = static_cast<const OpenArg*>(arg)->buffer;
    if (!given || !given->GetAddr()) return file_error::kInvalidArgument;
    buffer = given;
    mem_addr = buffer->GetAddr();
    mem_size = buffer->GetSize();
    mem_pos = 0;
    is_opened = true;
    Record(0);
    return 0;
}

int32_t MemFile::Open(const File::OpenArg* arg) {
    return StartAndWait([&] { return OpenAsync(arg); });
}

int32_t MemFile::CloseAsync() {
    Lock lock(lock_mutex);
    if (!is_opened) return file_error::kNotOpened;
    if (waiting_for_sync) return file_error::kBusy;
    Record(0);
    return 0;
}

int32_t MemFile::Close() {
    return StartAndWait([&] { return CloseAsync(); });
}

int32_t MemFile::ReadAsync(void* buf, size_t count) {
    Lock lock(lock_mutex);
    if (!is_opened) return file_error::kNotOpened;
    if (waiting_for_sync) return file_error::kBusy;
    if (!buf) return file_error::kInvalidArgument;
    if (IsEof()) {
        Record(0);
        return 0;
    }
    // The outcome is a signed 32-bit count.
    size_t left = mem_size - static_cast<size_t>(mem_pos);
    size_t n = std::min({count, left, size_t{0x7FFFFFFF}});
    std::memcpy(buf, static_cast<const char*>(mem_addr) + mem_pos, n);
    mem_pos += static_cast<int64_t>(n);
    Record(static_cast<Result>(n));
    return 0;
}

int32_t MemFile::Read(void* buf, size_t count) {
    return StartAndWait([&] { return ReadAsync(buf, count); });
}

int32_t MemFile::SeekAsync(int64_t offset, int32_t whence) {
    Lock lock(lock_mutex);
    if (!is_opened) return file_error::kNotOpened;
    if (waiting_for_sync) return file_error::kBusy;
    int64_t base;
    switch (whence) {
        case SEEK_FROM_START:
            base = 0;
            break;
        case SEEK_FROM_CURRENT:
            base = mem_pos;
            break;
        case SEEK_FROM_END:
            base = static_cast<int64_t>(mem_size);
            break;
        default:
            return kRefused;
    }
    // Checked so that an extreme offset cannot wrap into range.
    int64_t target;
    if (__builtin_add_overflow(base, offset, &target)) return kRefused;
    if (target < 0 || target >= static_cast<int64_t>(mem_size)) return kRefused;
    mem_pos = target;
    Record(static_cast<Result>(target));
    return 0;
}

int64_t MemFile::Seek(int64_t offset, int32_t whence) {
    Lock lock(lock_mutex);
    int32_t started = SeekAsync(offset, whence);
    if (started != 0) return file_error::SignExtended(started);
    WaitAsync(nullptr);
    return mem_pos;
}

int32_t MemFile::WaitAsync(Result* result) {
    Lock lock(lock_mutex);
    if (!waiting_for_sync) return file_error::kNotPending;
    if (result) *result = io_result;
    waiting_for_sync = false;
    return 0;
}

int32_t MemFile::PollAsync(Result* result) {
    Lock lock(lock_mutex);
    if (!is_opened) return file_error::kNotOpened;
    return WaitAsync(result);
}

int32_t MemFile::Abort() {
    Lock lock(lock_mutex);
    if (waiting_for_sync) {
        io_result = 0;
        waiting_for_sync = false;
    }
    return 0;
}

bool MemFile::IsOpened() {
    Lock lock(lock_mutex);
    return is_opened;
}

bool MemFile::IsEof() {
    Lock lock(lock_mutex);
    return mem_pos == static_cast<int64_t>(mem_size);
}

int64_t MemFile::GetFileSize() {
    Lock lock(lock_mutex);
    if (!is_opened) return file_error::ZeroExtended(file_error::kNotOpened);
    return static_cast<int64_t>(mem_size);
}

int32_t MemFile::Write(const void*, size_t) {
    Lock lock(lock_mutex);
    return file_error::kNotSupported;
}
int32_t MemFile::WriteAsync(const void*, size_t) {
    Lock lock(lock_mutex);
    return file_error::kNotSupported;
}
int32_t MemFile::Flush() {
    return file_error::kNotSupported;
}
int32_t MemFile::FlushSync() {
    return file_error::kNotSupported;
}

}  // namespace quv
