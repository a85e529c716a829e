// Message pipes: a byte stream through a ring buffer of fixed capacity. In FULL mode a
// transfer that fits the capacity moves in one piece, so that messages of concurrent
// senders do not interleave; ASAP moves what it can once at least one byte can move.
#include <kiv/kernel.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

#include "kernel/deadline.h"
#include "kernel/object_table.h"

namespace kivhost::kernel {
namespace {

class MsgPipe : public KernelObject {
public:
    MsgPipe(const char* name, size_t capacity) : KernelObject(name), ring_(capacity) {}

    int Send(const unsigned char* data, KivUInt32 size, KivUInt32 mode, KivUInt32* result,
             KivUsec* timeout, bool try_only) {
        return Transfer(size, mode, result, timeout, try_only, /*sending=*/true,
                        [&](size_t done, size_t n) { Put(data + done, n); });
    }

    int Receive(unsigned char* buf, KivUInt32 size, KivUInt32 mode, KivUInt32* result,
                KivUsec* timeout, bool try_only) {
        return Transfer(size, mode, result, timeout, try_only, /*sending=*/false,
                        [&](size_t done, size_t n) { Take(buf + done, n); });
    }

    void Retire() override {
        {
            std::lock_guard<std::mutex> guard(state_);
            retired_ = true;
        }
        changed_.notify_all();
    }

private:
    template <typename Move>
    int Transfer(KivUInt32 size, KivUInt32 mode, KivUInt32* result, KivUsec* timeout, bool try_only,
                 bool sending, Move move) {
        if (mode & ~KivUInt32(KIV_KERNEL_MSG_PIPE_MODE_FULL)) return KIV_KERNEL_ERROR_ILLEGAL_MODE;
        if (result) *result = 0;
        if (size == 0) return 0;
        const bool full = mode & KIV_KERNEL_MSG_PIPE_MODE_FULL;
        Deadline deadline(timeout);
        std::unique_lock<std::mutex> lock(state_);
        size_t done = 0;
        while (done < size) {
            size_t left = size - done;
            // What must be movable before moving: the whole rest in FULL mode when it fits.
            size_t want = full ? std::min(left, ring_.size()) : 1;
            auto movable = [&] { return sending ? ring_.size() - used_ : used_; };
            auto ready = [&] { return retired_ || movable() >= want; };
            if (!ready()) {
                if (try_only || (!full && done > 0)) break;
                if (!deadline.Wait(changed_, lock, ready)) break;
            }
            if (retired_) return KIV_KERNEL_ERROR_WAIT_DELETE;
            size_t n = std::min(left, movable());
            move(done, n);
            done += n;
            if (result) *result = KivUInt32(done);
            changed_.notify_all();
            if (!full) break;
        }
        if (done == size || (!full && done > 0)) return 0;
        if (try_only) return sending ? KIV_KERNEL_ERROR_MPP_FULL : KIV_KERNEL_ERROR_MPP_EMPTY;
        return KIV_KERNEL_ERROR_WAIT_TIMEOUT;
    }

    // The ring holds at least n free (Put) or used (Take) bytes; they wrap at most once.
    void Put(const unsigned char* data, size_t n) {
        const size_t at = (head_ + used_) % ring_.size();
        const size_t first = std::min(n, ring_.size() - at);
        std::memcpy(ring_.data() + at, data, first);
        std::memcpy(ring_.data(), data + first, n - first);
        used_ += n;
    }

    void Take(unsigned char* buf, size_t n) {
        const size_t first = std::min(n, ring_.size() - head_);
        std::memcpy(buf, ring_.data() + head_, first);
        std::memcpy(buf + first, ring_.data(), n - first);
        head_ = (head_ + n) % ring_.size();
        used_ -= n;
    }

    std::mutex state_;
    std::condition_variable changed_;
    std::vector<unsigned char> ring_;
    size_t head_ = 0;
    size_t used_ = 0;
    bool retired_ = false;
};

// One send or receive through the pipe with the id; the buffer is only read when sending.
int Move(KivUID id, void* buf, KivUInt32 size, KivUInt32 mode, KivUInt32* result, KivUsec* timeout,
         bool try_only, bool sending) {
    if (!buf && size) return KIV_KERNEL_ERROR_ILLEGAL_ADDR;
    return WithObject<MsgPipe>(id, Kind::kMsgPipe, [&](MsgPipe& pipe) {
        auto* bytes = static_cast<unsigned char*>(buf);
        return sending ? pipe.Send(bytes, size, mode, result, timeout, try_only)
                       : pipe.Receive(bytes, size, mode, result, timeout, try_only);
    });
}

}  // namespace
}  // namespace kivhost::kernel

using namespace kivhost::kernel;

extern "C" {

KivUID kivKernelCreateMsgPipe(const char* name, int memType, int attr, KivSize bufSize,
                              const KivKernelMsgPipeOptParam* opt) {
    if (bufSize == 0 || bufSize > (KivSize(1) << 30)) return KIV_KERNEL_ERROR_ILLEGAL_SIZE;
    return Register(Kind::kMsgPipe, std::make_shared<MsgPipe>(name, bufSize));
}

KivUID kivKernelOpenMsgPipe(const char* name) {
    return Open(Kind::kMsgPipe, name);
}

int kivKernelCloseMsgPipe(KivUID msgPipeId) {
    return Close(msgPipeId, Kind::kMsgPipe);
}

int kivKernelDeleteMsgPipe(KivUID msgPipeId) {
    return Remove(msgPipeId, Kind::kMsgPipe);
}

int kivKernelSendMsgPipe(KivUID msgPipeId, const void* sendBuf, KivUInt32 sendSize,
                         KivUInt32 waitMode, KivUInt32* result, KivUsec* timeout) {
    return Move(msgPipeId, const_cast<void*>(sendBuf), sendSize, waitMode, result, timeout, false,
                true);
}

int kivKernelTrySendMsgPipe(KivUID msgPipeId, const void* sendBuf, KivUInt32 sendSize,
                            KivUInt32 waitMode, KivUInt32* result) {
    return Move(msgPipeId, const_cast<void*>(sendBuf), sendSize, waitMode, result, nullptr, true,
                true);
}

int kivKernelReceiveMsgPipe(KivUID msgPipeId, void* recvBuf, KivUInt32 recvSize, KivUInt32 waitMode,
                            KivUInt32* result, KivUsec* timeout) {
    return Move(msgPipeId, recvBuf, recvSize, waitMode, result, timeout, false, false);
}

int kivKernelTryReceiveMsgPipe(KivUID msgPipeId, void* recvBuf, KivUInt32 recvSize,
                               KivUInt32 waitMode, KivUInt32* result) {
    return Move(msgPipeId, recvBuf, recvSize, waitMode, result, nullptr, true, false);
}

}  // extern "C"
