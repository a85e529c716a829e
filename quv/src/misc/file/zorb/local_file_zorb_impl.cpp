#include "misc/file/zorb/local_file_zorb_impl.h"

#include <kiv/io.h>
#include <kiv/kernel.h>

#include <algorithm>

#include "misc/file/file_error.h"
#include "misc/file/zorb/to_quv_error.h"

namespace quv {
namespace {

// Counts are reported as a signed 32-bit value, so one call moves at most this much.
constexpr size_t kMaxTransfer = 0x7FFFFFFF;

// Calls `step` on the rest of the buffer until all is moved or a call moves nothing.
template <class Step>
int32_t TransferAll(size_t count, Step step) {
    size_t total = 0;
    count = std::min(count, kMaxTransfer);
    while (total < count) {
        int moved = step(total, count - total);
        if (moved < 0) return ToQuvError(moved);
        if (moved == 0) break;
        total += static_cast<size_t>(moved);
    }
    return static_cast<int32_t>(total);
}

}  // namespace

int32_t LocalFileZorbImpl::Open(const char* path, uint32_t flag, uint32_t mode) {
    if (Busy()) return file_error::kBusy;
    int result = kivIoOpen(path, static_cast<int>(flag), static_cast<KivIoMode>(mode));
    if (result < 0) return ToQuvError(result);
    fd = result;
    is_opened = true;
    return 0;
}

int32_t LocalFileZorbImpl::Close() {
    if (Busy()) return file_error::kBusy;
    int result = kivIoClose(fd);
    if (result < 0) return ToQuvError(result);
    if (result != 0) return result;
    is_opened = false;
    fd = -1;
    return 0;
}

int32_t LocalFileZorbImpl::Read(void* buf, size_t count) {
    if (Busy()) return file_error::kBusy;
    if (count == 0) return 0;
    char* out = static_cast<char*>(buf);
    return TransferAll(count,
                       [&](size_t done, size_t left) { return kivIoRead(fd, out + done, left); });
}

int32_t LocalFileZorbImpl::Write(const void* buf, size_t count) {
    if (Busy()) return file_error::kBusy;
    if (count == 0) return 0;
    const char* in = static_cast<const char*>(buf);
    return TransferAll(count,
                       [&](size_t done, size_t left) { return kivIoWrite(fd, in + done, left); });
}

int64_t LocalFileZorbImpl::Seek(int64_t offset, int32_t whence) {
    if (Busy()) return file_error::SignExtended(file_error::kBusy);
    KivOff position = kivIoLseek(fd, offset, whence);
    if (position < 0) return file_error::SignExtended(ToQuvError(static_cast<int32_t>(position)));
    return position;
}

int32_t LocalFileZorbImpl::Flush() {
    return file_error::kNotSupported;
}
int32_t LocalFileZorbImpl::FlushAsync() {
    return file_error::kNotSupported;
}

int32_t LocalFileZorbImpl::Pending(KivUID id, AsyncType type) {
    if (id < 0) return ToQuvError(id);
    async.id = id;
    async.result = 0;
    async_type = type;
    return 0;
}

int32_t LocalFileZorbImpl::OpenAsync(const char* path, uint32_t flag, uint32_t mode) {
    if (Busy()) return file_error::kBusy;
    return Pending(kivIoOpenAsync(path, static_cast<int>(flag), static_cast<KivIoMode>(mode)),
                   TYPE_OPEN);
}

int32_t LocalFileZorbImpl::CloseAsync() {
    if (Busy()) return file_error::kBusy;
    return Pending(kivIoCloseAsync(fd), TYPE_CLOSE);
}

int32_t LocalFileZorbImpl::ReadAsync(void* buf, size_t count) {
    if (Busy()) return file_error::kBusy;
    return Pending(kivIoReadAsync(fd, buf, std::min(count, kMaxTransfer)), TYPE_READ);
}

int32_t LocalFileZorbImpl::WriteAsync(const void* buf, size_t count) {
    if (Busy()) return file_error::kBusy;
    return Pending(kivIoWriteAsync(fd, buf, std::min(count, kMaxTransfer)), TYPE_WRITE);
}

int32_t LocalFileZorbImpl::SeekAsync(int64_t offset, int32_t whence) {
    if (Busy()) return file_error::kBusy;
    return Pending(kivIoLseekAsync(fd, offset, whence), TYPE_SEEK);
}

int32_t LocalFileZorbImpl::Collect(File::Result* result, bool block) {
    if (!Busy()) return file_error::kNotPending;
    int waited = block ? kivKernelWaitEvent(async.id, 1, nullptr, &async.result, nullptr)
                       : kivKernelPollEvent(async.id, 1, nullptr, &async.result);
    if (waited < 0) return ToQuvError(waited);
    int32_t outcome = static_cast<int32_t>(async.result);
    kivIoComplete(async.id);
    if (async_type == TYPE_OPEN && outcome >= 0) {
        fd = outcome;
        is_opened = true;
    } else if (async_type == TYPE_CLOSE && outcome == 0) {
        fd = -1;
        is_opened = false;
    }
    if (result) *result = outcome;
    async_type = TYPE_NONE;
    return 0;
}

int32_t LocalFileZorbImpl::WaitAsync(File::Result* result) {
    return Collect(result, true);
}
int32_t LocalFileZorbImpl::PollAsync(File::Result* result) {
    return Collect(result, false);
}

int32_t LocalFileZorbImpl::Abort() {
    if (!Busy()) return file_error::kNotPending;
    int32_t result = ToQuvError(kivIoCancel(async.id));
    if (result == 0) {
        async_type = TYPE_NONE;
        return 0;
    }
    // Already running: it cannot be cancelled, so it is waited for.
    if (result == file_error::kBusy) return WaitAsync(nullptr);
    return result;
}

bool LocalFileZorbImpl::IsOpened() {
    return is_opened;
}

bool LocalFileZorbImpl::IsEof() {
    int64_t position = Seek(0, 1);
    int64_t end = Seek(0, 2);
    Seek(position, 0);
    return position >= 0 && position == end;
}

int64_t LocalFileZorbImpl::GetFileSize() {
    int64_t position = Seek(0, 1);
    if (position < 0) return position;
    int64_t end = Seek(0, 2);
    Seek(position, 0);
    return end;
}

}  // namespace quv
