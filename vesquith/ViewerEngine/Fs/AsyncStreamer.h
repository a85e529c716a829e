// AsyncStreamer: open, seek, read and close of a wrapped streamer, posted and polled later.
#pragma once

#include <kiv/kernel.h>

#include <atomic>

#include "Fs/Streamer.h"

class AsyncStreamer {
public:
    enum Operation { kNone = 0, kOpen = 1, kSeek = 2, kRead = 3, kClose = 4 };
    enum ThreadState { kPosted = 0, kDone = 1, kIdle = 2 };
    static constexpr int kMaxPath = 1024;

    // `useWrapper` runs the operations on the file-system wrapper's asynchronous calls
    // (which do nothing on this host, so every post fails); false gives the streamer a thread.
    AsyncStreamer(IStreamer* streamer, bool useWrapper);
    // Runs each operation as it is posted, on the poster's thread: the same posts and polls
    // for a reader driven without a stream thread (a check that feeds it bytes).
    struct OnPostersThread {};
    AsyncStreamer(IStreamer* streamer, OnPostersThread);
    ~AsyncStreamer();
    AsyncStreamer(const AsyncStreamer&) = delete;
    AsyncStreamer& operator=(const AsyncStreamer&) = delete;

    bool Open(FileServerStack::FileServerType type, char const* path, int flags, int* size);
    bool RequestAsyncOpen(FileServerStack::FileServerType type, char const* path, int flags);
    bool RequestAsyncSeek(int offset, IStreamer::SeekMode mode);
    bool RequestAsyncRead(void* buffer, int count);
    bool RequestAsyncClose();
    // 0 still running; 1 done with *result; 2 failed or nothing posted (*result 0).
    int PollForAsyncResult(int* result);
    int WaitForAsyncResult(int* result, int delayMicroseconds);
    void Close();

    IStreamer* GetStreamer() const { return m_streamer; }
    bool HasPendingOperation() const { return m_pending.load() != kNone; }

private:
    static int ThreadEntry(void* self);
    bool Post(Operation operation);  // under the mutex: state 0, the operation pending
    void Perform();
    void WaitForPending();

    bool m_useWrapper;
    bool m_performAtPost = false;
    KivUID m_thread = -1;
    std::atomic<bool> m_quit{false};
    KivUID m_mutex = -1;
    IStreamer* m_streamer;
    std::atomic<int> m_pending{kNone};
    std::atomic<int> m_state{kIdle};
    std::atomic<int> m_result{0};
    FileServerStack::FileServerType m_openType;
    char m_path[kMaxPath] = {};
    int m_openFlags = 0;
    int m_seekOffset = 0;
    IStreamer::SeekMode m_seekMode = IStreamer::kSeekBegin;
    void* m_readBuffer = nullptr;
    int m_readCount = 0;
};
