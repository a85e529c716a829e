// The asynchronous streamer: posting, the stream thread, polling and closing.
#include "Fs/AsyncStreamer.h"

#include <cstring>
#include <vector>

#include "Os/Fs.h"
#include "Os/Mutex.h"
#include "Os/Thread.h"

namespace {

// Runs opens, seeks, reads and closes on a wrapped streamer, which the caller posts and then polls
// for. A post goes to the file system's asynchronous calls, to a stream thread, or is performed at
// once on the poster's thread. In the last two forms the arguments wait in members guarded by the
// mutex, and m_state moves from kPosted to kDone once the result is stored. There is a single
// slot, so an operation should be polled to its end before the next one is posted.
constexpr unsigned kThreadPauseMicroseconds = 1000;
constexpr unsigned kClosePollMicroseconds = 100;
constexpr unsigned kStackSize = 10240;
constexpr int kThreadPriorityOffset = 24;

}  // namespace

AsyncStreamer::AsyncStreamer(IStreamer* streamer, bool useWrapper)
    : m_useWrapper(useWrapper), m_streamer(streamer), m_openType(-1) {
    // Made before the thread is spawned, because the thread locks it as soon as it sees a post.
    m_mutex = Mutex::Create("StreamMutex", 1);
    if (!m_useWrapper)
        m_thread = Thread::Spawn("StreamThread", ThreadEntry,
                                 Thread::GetUserHighestPriority() + kThreadPriorityOffset,
                                 kStackSize, this, 0);
}

// m_thread stays -1 in this form, so the destructor and WaitForPending have no thread to wait for.
AsyncStreamer::AsyncStreamer(IStreamer* streamer, OnPostersThread)
    : m_useWrapper(false), m_performAtPost(true), m_streamer(streamer), m_openType(-1) {
    m_mutex = Mutex::Create("StreamMutex", 1);
}

AsyncStreamer::~AsyncStreamer() {
    Close();
    if (m_thread > 0) {
        m_quit.store(true);
        // The thread must have ended before the mutex is deleted, since it may still be inside its
        // loop when m_quit is set.
        Thread::WaitEnd(m_thread, 0);
        Thread::Destroy(m_thread);
    }
    Mutex::Delete(m_mutex);
}

int AsyncStreamer::ThreadEntry(void* self) {
    AsyncStreamer* streamer = static_cast<AsyncStreamer*>(self);
    while (!streamer->m_quit.load()) {
        if (streamer->m_state.load() == kPosted) {
            Mutex::Lock(streamer->m_mutex);
            // A post may have been replaced or cleared before the lock was taken.
            if (streamer->m_state.load() == kPosted) streamer->Perform();
            Mutex::Unlock(streamer->m_mutex);
        }
        // A new post can sit for about this long, 1000 microseconds, before the thread notices it.
        Thread::Delay(kThreadPauseMicroseconds);
    }
    return 0;
}

// Expects the mutex to be held already, by ThreadEntry or by the request that called Post, and so
// takes no lock itself.
void AsyncStreamer::Perform() {
    int result = 0;
    switch (m_pending.load()) {
        case kOpen:
            // Success becomes 1 and failure 0. Both are non-negative, so a failed open polls as
            // done with 0 in *result.
            result = m_streamer->Open(m_openType, m_path, m_openFlags, nullptr) ? 1 : 0;
            m_path[0] = '\0';
            m_openType = -1;
            m_openFlags = 0;
            break;
        case kSeek:
            result = m_streamer->Seek(m_seekOffset, m_seekMode);
            m_seekOffset = 0;
            m_seekMode = IStreamer::kSeekBegin;
            break;
        case kRead:
            result = m_streamer->Read(m_readBuffer, m_readCount);
            m_readBuffer = nullptr;
            m_readCount = 0;
            break;
        case kClose:
            m_streamer->Close();
            break;
        default:
            break;
    }
    // The poller reads the result once it sees the state, so the result goes first.
    m_result.store(result);
    m_state.store(kDone);
}

bool AsyncStreamer::Post(Operation operation) {
    // The operation is stored before the state, so whoever sees kPosted also finds what to
    // perform.
    m_pending.store(operation);
    m_state.store(kPosted);
    if (m_performAtPost) Perform();
    return true;
}

bool AsyncStreamer::Open(FileServerStack::FileServerType type, char const* path, int flags,
                         int* size) {
    Mutex::Lock(m_mutex);
    bool opened = m_streamer->Open(type, path, flags, size);
    // Drops a request the stream thread has not picked up yet: Perform then finds kNone and leaves
    // the streamer alone.
    m_pending.store(kNone);
    Mutex::Unlock(m_mutex);
    return opened;
}

bool AsyncStreamer::RequestAsyncOpen(FileServerStack::FileServerType type, char const* path,
                                     int flags) {
    // m_path holds 1024 bytes with the terminator, so the longest accepted path has 1023
    // characters.
    if (!path || std::strlen(path) >= size_t(kMaxPath)) return false;
    Mutex::Lock(m_mutex);
    bool posted;
    if (m_useWrapper) {
        std::vector<char> full(FileServerStack::GetFullPathLength(type, path) + 1);
        FileServerStack::GetFullPath(full.data(), type, path);
        int handle = Fs::AsyncOpen(full.data(), unsigned(m_streamer->ConvertOpenFlags(flags)));
        // The streamer's own Open is not called in this form, so it is given the handle here for
        // later polls, reads and seeks.
        m_streamer->SetFileHandle(handle);
        posted = handle >= 0 && Post(kOpen);
    } else {
        m_openType = type;
        // The path is copied, so the caller's string may go away once the request returns.
        std::memcpy(m_path, path, std::strlen(path) + 1);
        m_openFlags = flags;
        posted = Post(kOpen);
    }
    Mutex::Unlock(m_mutex);
    return posted;
}

bool AsyncStreamer::RequestAsyncSeek(int offset, IStreamer::SeekMode mode) {
    Mutex::Lock(m_mutex);
    bool posted;
    if (m_useWrapper) {
        int origin = int(mode);
        m_streamer->PrepareSeek(offset, origin, mode);
        // Evaluation stops at the first failure, so Post runs only for an open file whose seek the
        // file system accepted.
        posted = m_streamer->IsOpen() &&
                 Fs::AsyncSeek(m_streamer->GetFileHandle(), offset,
                               unsigned(m_streamer->ConvertSeekFlags(mode))) >= 0 &&
                 Post(kSeek);
    } else {
        m_seekOffset = offset;
        m_seekMode = mode;
        posted = Post(kSeek);
    }
    Mutex::Unlock(m_mutex);
    return posted;
}

bool AsyncStreamer::RequestAsyncRead(void* buffer, int count) {
    Mutex::Lock(m_mutex);
    bool posted;
    if (m_useWrapper) {
        m_streamer->PreRead();
        // A negative count is refused before the conversion to unsigned, which would turn -1 into
        // 4294967295.
        posted = m_streamer->IsOpen() && count >= 0 &&
                 Fs::AsyncRead(m_streamer->GetFileHandle(), buffer, unsigned(count)) >= 0 &&
                 Post(kRead);
    } else {
        // Only the pointer is kept, so the caller's buffer must stay alive until the read has
        // finished.
        m_readBuffer = buffer;
        m_readCount = count;
        posted = Post(kRead);
    }
    Mutex::Unlock(m_mutex);
    return posted;
}

bool AsyncStreamer::RequestAsyncClose() {
    Mutex::Lock(m_mutex);
    bool posted = m_useWrapper
                      ? m_streamer->IsOpen() && Fs::AsyncClose(m_streamer->GetFileHandle()) >= 0 &&
                            Post(kClose)
                      : Post(kClose);
    Mutex::Unlock(m_mutex);
    return posted;
}

int AsyncStreamer::PollForAsyncResult(int* result) {
    *result = 0;
    if (m_useWrapper) {
        if (m_pending.load() == kNone) return 2;
        int64_t outcome = 0;
        int finished = Fs::AsyncPoll(m_streamer->GetFileHandle(), &outcome);
        if (finished == 0) return 0;
        // Takes the operation and empties the slot in one step; the next poll then answers 2
        // unless something new was posted.
        int operation = m_pending.exchange(kNone);
        if (finished > 0 && outcome >= 0) {
            // The open went straight to the file system, so the size can be fetched only now that
            // it has succeeded.
            if (operation == kOpen) m_streamer->RetrieveFileSize();
            if (operation == kRead) m_streamer->PostRead(int(outcome));
            *result = int(outcome);
            return 1;
        }
        if (operation == kOpen) m_streamer->SetFileHandle(-1);
        return 2;
    }
    int state = m_state.load();
    if (state == kPosted) return 0;
    if (state == kDone) {
        int value = m_result.load();
        // A negative result falls through to the answer 2, with *result left at 0.
        if (value >= 0) {
            *result = value;
            m_result.store(0);
            m_pending.store(kNone);
            return 1;
        }
    }
    m_pending.store(kNone);
    return 2;
}

// Blocks with no time limit, sleeping the given delay between polls, and returns the first answer
// other than 0.
int AsyncStreamer::WaitForAsyncResult(int* result, int delayMicroseconds) {
    int answer;
    while ((answer = PollForAsyncResult(result)) == 0) Thread::Delay(unsigned(delayMicroseconds));
    return answer;
}

// Waits only when there is a stream thread. With the wrapper nothing moves m_state on from
// kPosted, so this loop would never end there.
void AsyncStreamer::WaitForPending() {
    // Without the mutex: the stream thread needs it to finish the operation.
    if (m_useWrapper || m_thread <= 0) return;
    while (m_state.load() == kPosted) Thread::Delay(kClosePollMicroseconds);
}

// A posted operation is allowed to finish, not cancelled; the streamer is then closed on the
// caller's thread under the mutex.
void AsyncStreamer::Close() {
    WaitForPending();
    Mutex::Lock(m_mutex);
    m_streamer->Close();
    Mutex::Unlock(m_mutex);
}
