/*
 * Puts file semantics on top of one http::Reader, with synchronous calls made directly and
 * asynchronous ones handed to a thread object. m_lock_mutex serializes the file operations, and
 * m_pointer_lock is taken inside it, briefly, to protect the two pointers that Abort uses. Both
 * opens go through PrepareOpen, and the asynchronous calls through StartIo; WaitAsync or PollAsync
 * then collects the outcome through OnAsyncIoFin. Until that collection m_io_thread stays set, and
 * reads, seeks, closes and further asynchronous calls answer kBusy, even if the thread has already
 * finished.
 */
#include "misc/file/http_file.h"

#include <new>

#include "misc/file/http/http_header_list.h"
#include "misc/file/http/range_reader.h"
#include "misc/file/http_io_thread.h"
#include "misc/file/zorb/http_reader_zorb.h"
#include "misc/url/url.h"

namespace quv {
namespace {

using Lock = thread::ScopedLock<thread::RMutex>;
using PointerLock = thread::ScopedLock<thread::Mutex>;
constexpr int32_t kNoHeaderName = static_cast<int32_t>(0x80AF008F);

bool HasControl(const char* text) {
    // Read as unsigned, so that UTF-8 bytes such as 0xC3 pass; as a signed char they would be
    // negative and fall below 0x20. A tab is refused too.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p < 0x20 || *p == 0x7F) return true;
    }
    return false;
}

}  // namespace

// ---- OpenArg ----

int32_t HttpFile::OpenArg::ParseUrl(Url* url) {
    if (!url) return file_error::kInvalidArgument;
    scheme = url->GetSchemeString();
    host = url->GetHostString();
    port = static_cast<uint16_t>(url->GetPort());
    user = url->GetUserString();
    passwd = url->GetPasswordString();
    // The three texts are joined without adding separators.
    uri = url->GetPathString() + url->GetQueryString() + url->GetAnchorString();
    return 0;
}

int32_t HttpFile::OpenArg::ParseUrl(const char* url) {
    Url parsed{quv::string(url ? url : "")};
    return ParseUrl(&parsed);
}

int32_t HttpFile::OpenArg::ParseUrl(const char16_t* url) {
    Url parsed{quv::wstring(url ? url : u"")};
    return ParseUrl(&parsed);
}

// A null value becomes an empty one. Both checks come before the append, so a refused header
// leaves the list as it was.
int32_t HttpFile::OpenArg::AddRequestHeader(const char* name, const char* value) {
    if (!name) return kNoHeaderName;
    if (!value) value = "";
    if (HasControl(name) || HasControl(value)) return file_error::kInvalidArgument;
    header.push_back(quv::string(name) + ": " + value);
    return 0;
}

// ---- Opening ----

HttpFile::HttpFile() : m_lock_mutex("HttpFile::CSLOCK"), m_pointer_lock("HttpFile::PTRLOCK") {}

HttpFile::~HttpFile() {
    HttpIoThreadBase* running;
    {
        // Taking the pointer out under the lock makes a later Abort answer kNotPending instead of
        // touching a thread that is about to be deleted.
        PointerLock lock(m_pointer_lock);
        running = m_io_thread;
        m_io_thread = nullptr;
        // The reader is aborted before the join, so a thread waiting on the network ends now.
        if (running) {
            running->Cancel();
            if (m_http_reader) m_http_reader->Abort();
        }
    }
    // The join must come before the reader is closed and deleted, because the thread is still
    // working with that reader.
    if (running) {
        running->Join();
        delete running;
    }
    // Does not depend on m_is_opened, since an OpenAsync that was never collected may have opened
    // the reader without setting it. RangeReader also relies on being closed before its deletion.
    if (m_http_reader) m_http_reader->Close();
    DeleteReader();
}

FilePtr HttpFile::Open(Url* url, int32_t* result, uint32_t flag, uint32_t https_flag) {
    if (!url) {
        if (result) *result = file_error::kInvalidArgument;
        return FilePtr();
    }
    OpenArg arg;
    arg.ParseUrl(url);
    arg.open_flag = flag;
    HttpFile* file = new (std::nothrow) HttpFile();
    // Replaces the constructor's value of 61, which is 63 without HTTPS_FLAG_CLIENT_VERIFY. It is
    // set before opening because PrepareOpen passes these bits to the reader.
    if (file) file->m_internal_flag = https_flag & HTTPS_FLAG_MASK;
    return OpenAndShare(file, arg, result);
}

FilePtr HttpFile::Open(const char* url, int32_t* result, uint32_t flag, uint32_t https_flag) {
    Url parsed{quv::string(url ? url : "")};
    return Open(&parsed, result, flag, https_flag);
}

FilePtr HttpFile::Open(const char16_t* url, int32_t* result, uint32_t flag, uint32_t https_flag) {
    Url parsed{quv::wstring(url ? url : u"")};
    return Open(&parsed, result, flag, https_flag);
}

// Passes all 63 HTTPS bits, so client verification is requested here although a directly
// constructed HttpFile leaves it off.
FilePtr HttpFile::Open(const char* path, uint32_t flag, uint32_t, int32_t* result) {
    return Open(path, result, flag, HTTPS_FLAG_DEFAULT);
}

FilePtr HttpFile::OpenUrl(const char* url, uint32_t flag, uint32_t mode, int32_t* result,
                          bool* ignored) {
    // A null flag or one that is already true yields an empty pointer, and result is not written.
    if (!ignored || *ignored) return FilePtr();
    return Open(url, flag, mode, result);
}

int32_t HttpFile::CreateHttpReader(const OpenArg* arg, http::Reader** reader) {
    HttpHeaderList header;
    for (const quv::string& line : arg->header) header.ParseRawLine(line.data(), line.size());
    // Holds raw pointers into arg, its strings and its message body, so arg must stay unchanged at
    // least until the reader is constructed.
    http::Reader::ReaderParam param{arg->scheme.c_str(),
                                    arg->host.c_str(),
                                    arg->port,
                                    arg->method.c_str(),
                                    arg->uri.c_str(),
                                    arg->user.c_str(),
                                    arg->passwd.c_str(),
                                    header,
                                    arg->msg_body,
                                    arg->msg_body_len,
                                    (arg->open_flag & IGNORE_PROXY_SETTING) != 0};
    // The open flags alone choose the reader type; a later SetFlag only passes range bits to the
    // reader that exists.
    uint32_t range = arg->open_flag & RANGE_FLAGS;
    if (range) {
        auto* range_reader = new (std::nothrow) http::RangeReader(param);
        if (range_reader) range_reader->SetRangeGetFlag(range);
        *reader = range_reader;
    } else {
        *reader = new (std::nothrow) http::ReaderZorb(param);
    }
    return *reader ? 0 : file_error::kNoMemory;
}

// Abort makes its reader call under the same lock, so once the pointer is cleared no Abort can
// still be using the old reader, and the delete can run unlocked.
void HttpFile::DeleteReader() {
    http::Reader* reader;
    {
        PointerLock lock(m_pointer_lock);
        reader = m_http_reader;
        m_http_reader = nullptr;
    }
    delete reader;
}

bool HttpFile::HasIoThread() {
    PointerLock lock(m_pointer_lock);
    // True from StartIo until the outcome is collected, not merely while the thread runs.
    return m_io_thread != nullptr;
}

// The caller holds m_lock_mutex. The file type is checked before the downcast, and the busy check
// comes before DeleteReader because a running thread would still use the reader.
int32_t HttpFile::PrepareOpen(const File::OpenArg* arg) {
    if (!arg || arg->file_type != FILE_TYPE) return file_error::kInvalidArgument;
    if (HasIoThread()) return file_error::kBusy;
    if (m_is_opened) return file_error::kAlreadyOpened;
    DeleteReader();
    auto* http_arg = static_cast<const OpenArg*>(arg);
    http::Reader* reader = nullptr;
    int32_t created = CreateHttpReader(http_arg, &reader);
    if (created != 0) return created;
    // m_internal_flag also stores the range bits set by SetFlag, such as 0x1000000, so the mask
    // keeps them out of the HTTPS flags.
    reader->SetHttpsFlag(
        (http_arg->open_flag & DISABLE_HTTPS_CHECK) ? 0 : (m_internal_flag & HTTPS_FLAG_MASK));
    // The reader becomes visible to Abort only once it is fully set up.
    PointerLock lock(m_pointer_lock);
    m_http_reader = reader;
    return 0;
}

int32_t HttpFile::Open(const File::OpenArg* arg) {
    Lock lock(m_lock_mutex);
    int32_t prepared = PrepareOpen(arg);
    if (prepared != 0) return prepared;
    // Runs without the pointer lock, since it may wait on the network. Reading the pointer here is
    // covered by m_lock_mutex, which is held wherever an operation replaces it.
    int32_t result = m_http_reader->Open();
    if (result != 0)
        DeleteReader();
    else
        m_is_opened = true;
    return result;
}

int32_t HttpFile::OpenAsync(const File::OpenArg* arg) {
    Lock lock(m_lock_mutex);
    int32_t prepared = PrepareOpen(arg);
    if (prepared != 0) return prepared;
    // m_is_opened stays false until OnAsyncIoFin sees a successful outcome.
    int32_t started = StartIo(new (std::nothrow) HttpOpenThread(m_http_reader));
    if (started != 0) DeleteReader();
    return started;
}

int32_t HttpFile::Close() {
    Lock lock(m_lock_mutex);
    if (HasIoThread()) return file_error::kBusy;
    if (!m_is_opened) return file_error::kNotOpened;
    // The file counts as closed and loses its reader even when this call fails; the error is only
    // reported.
    int32_t result = m_http_reader ? m_http_reader->Close() : 0;
    DeleteReader();
    m_is_opened = false;
    return result;
}

bool HttpFile::IsOpened() {
    Lock lock(m_lock_mutex);
    return m_is_opened;
}

// ---- Asynchronous operations ----

int32_t HttpFile::StartIo(HttpIoThreadBase* thread) {
    if (!thread) return file_error::kNoMemory;
    // Copied before the thread can change the reader's response, so that GetResponseCode has a
    // stable answer meanwhile.
    m_status_before_io = m_http_reader->GetStatusLine();
    {
        PointerLock lock(m_pointer_lock);
        // Published before the start, so an Abort finds the operation from its first moment. A
        // failed start takes the pointer back before the thread object is deleted.
        m_io_thread = thread;
    }
    int32_t started = thread->Start();
    if (started != 0) {
        {
            PointerLock lock(m_pointer_lock);
            m_io_thread = nullptr;
        }
        delete thread;
    }
    return started;
}

int32_t HttpFile::CloseAsync() {
    Lock lock(m_lock_mutex);
    if (HasIoThread()) return file_error::kBusy;
    if (!m_is_opened || !m_http_reader) return file_error::kNotOpened;
    // Collecting this leaves both m_is_opened and the reader in place, so Close is still needed
    // before the file can be opened again.
    return StartIo(new (std::nothrow) HttpCloseThread(m_http_reader));
}

// The thread writes into buf, so the buffer must stay valid until the operation has been
// collected.
int32_t HttpFile::ReadAsync(void* buf, size_t count) {
    if (!buf) return file_error::kInvalidArgument;
    Lock lock(m_lock_mutex);
    if (HasIoThread()) return file_error::kBusy;
    if (!m_is_opened || !m_http_reader) return file_error::kNotOpened;
    return StartIo(new (std::nothrow) HttpReadThread(m_http_reader, buf, count));
}

int32_t HttpFile::SeekAsync(int64_t offset, int32_t whence) {
    Lock lock(m_lock_mutex);
    if (HasIoThread()) return file_error::kBusy;
    if (!m_is_opened || !m_http_reader) return file_error::kNotOpened;
    return StartIo(new (std::nothrow) HttpSeekThread(m_http_reader, offset, whence));
}

// Callers hold m_lock_mutex and have checked that a thread exists, as the pointer is used without
// a null test.
void HttpFile::OnAsyncIoFin(Result* result) {
    HttpIoThreadBase* finished;
    {
        PointerLock lock(m_pointer_lock);
        finished = m_io_thread;
        m_io_thread = nullptr;
    }
    // The thread has left its reader call; the join only waits for its exit.
    finished->Join();
    // Outcome and type are copied out because the thread object is deleted before they are used.
    Result outcome = finished->GetResult();
    HttpIoThreadBase::Type type = finished->GetType();
    delete finished;
    // Only an open changes the file's state: a failure removes the reader just as the synchronous
    // Open does.
    if (type == HttpIoThreadBase::TYPE_OPEN) {
        if (outcome != 0)
            DeleteReader();
        else
            m_is_opened = true;
    }
    // With a null result the outcome is lost, but the state change above has still been made.
    if (result) *result = outcome;
}

// Holds m_lock_mutex during the whole wait, so other file operations block until the thread ends.
// The return value tells whether something was collected; the operation's own result goes to
// *result.
int32_t HttpFile::WaitAsync(Result* result) {
    Lock lock(m_lock_mutex);
    HttpIoThreadBase* running;
    {
        PointerLock lock_pointers(m_pointer_lock);
        running = m_io_thread;
    }
    if (!running) return file_error::kNotPending;
    // Joined without the pointer lock, so that Abort can still reach the reader.
    running->Join();
    OnAsyncIoFin(result);
    return 0;
}

int32_t HttpFile::PollAsync(Result* result) {
    Lock lock(m_lock_mutex);
    {
        PointerLock lock_pointers(m_pointer_lock);
        if (!m_io_thread) return file_error::kNotPending;
        // Returns at once and leaves the operation pending, so the caller may poll again.
        if (m_io_thread->IsAlive()) return 1;
    }
    OnAsyncIoFin(result);
    return 0;
}

int32_t HttpFile::Abort() {
    PointerLock lock(m_pointer_lock);
    // Only asynchronous operations can be aborted: a synchronous Read sets no m_io_thread, so this
    // answers kNotPending during it.
    if (!m_io_thread) return file_error::kNotPending;
    return m_http_reader ? m_http_reader->Abort() : 0;
}

// ---- Synchronous reading ----

int32_t HttpFile::Read(void* buf, size_t count) {
    if (!buf) return file_error::kInvalidArgument;
    Lock lock(m_lock_mutex);
    if (HasIoThread()) return file_error::kBusy;
    if (!m_is_opened || !m_http_reader) return file_error::kNotOpened;
    // m_lock_mutex is held until the read returns, so a slow server also delays other callers of
    // this file.
    return m_http_reader->Read(buf, count);
}

int64_t HttpFile::Seek(int64_t offset, int32_t whence) {
    Lock lock(m_lock_mutex);
    // Errors found here pass through ZeroExtended for the 64-bit return value, while the reader's
    // own result is returned unchanged.
    if (HasIoThread()) return file_error::ZeroExtended(file_error::kBusy);
    if (!m_is_opened || !m_http_reader) return file_error::ZeroExtended(file_error::kNotOpened);
    return m_http_reader->Seek(offset, whence);
}

int64_t HttpFile::GetFileSize() {
    Lock lock(m_lock_mutex);
    if (HasIoThread()) return file_error::ZeroExtended(file_error::kBusy);
    if (!m_is_opened || !m_http_reader) return file_error::ZeroExtended(file_error::kNotOpened);
    return m_http_reader->GetContentLength();
}

int32_t HttpFile::SetFlag(uint32_t flag) {
    // Other bits are dropped when a range bit comes with them: 0x5000000 is handled as 0x1000000,
    // while 0x4000000 alone is refused.
    uint32_t bits = flag & RANGE_FLAGS;
    if (!bits) return file_error::kFlagNotSupported;
    Lock lock(m_lock_mutex);
    // The reader's range state belongs to a running operation until it is collected.
    if (HasIoThread()) return file_error::kBusy;
    m_internal_flag |= bits;
    if (m_http_reader) m_http_reader->SetRangeGetFlag(bits);
    return 0;
}

int32_t HttpFile::ClearFlag(uint32_t flag) {
    uint32_t bits = flag & RANGE_FLAGS;
    if (!bits) return file_error::kFlagNotSupported;
    Lock lock(m_lock_mutex);
    if (HasIoThread()) return file_error::kBusy;
    m_internal_flag &= ~bits;
    // A RangeReader leaves range mode only when its last range bit goes, so clearing one of two
    // keeps it on.
    if (m_http_reader) m_http_reader->ClearRangeGetFlag(bits);
    return 0;
}

// ---- Response queries ----

int32_t HttpFile::CheckResponseQuery(bool check_thread) {
    // The caller holds m_lock_mutex. During an OpenAsync the file is not open yet, so queries
    // answer kNotOpened and not kBusy.
    if (!m_is_opened || !m_http_reader) return file_error::kNotOpened;
    if (check_thread && HasIoThread()) return file_error::kBusy;
    return 0;
}

int32_t HttpFile::GetResponseCode(uint16_t& code) {
    code = 0;
    Lock lock(m_lock_mutex);
    // Skips the busy check because the copy saved by StartIo can answer while a thread runs.
    int32_t checked = CheckResponseQuery(false);
    if (checked != 0) return checked;
    // A running operation may be replacing the reader's response: answer the last one.
    const HttpStatusLine& status =
        HasIoThread() ? m_status_before_io : m_http_reader->GetStatusLine();
    if (!status.IsValid()) return file_error::kNoStatusLine;
    code = status.GetResponseCode();
    return 0;
}

int32_t HttpFile::GetResponsePhrase(quv::string& phrase) {
    phrase.clear();
    Lock lock(m_lock_mutex);
    int32_t checked = CheckResponseQuery(true);
    if (checked != 0) return checked;
    const HttpStatusLine& status = m_http_reader->GetStatusLine();
    if (!status.IsValid()) return file_error::kNoStatusLine;
    phrase = status.GetReasonPhrase();
    return 0;
}

int32_t HttpFile::GetResponseVersion(uint8_t& major, uint8_t& minor) {
    // Cleared first, so a failing call leaves zeros and not old values.
    major = minor = 0;
    Lock lock(m_lock_mutex);
    int32_t checked = CheckResponseQuery(true);
    if (checked != 0) return checked;
    const HttpStatusLine& status = m_http_reader->GetStatusLine();
    if (!status.IsValid()) return file_error::kNoStatusLine;
    major = status.GetMajorVersion();
    minor = status.GetMinorVersion();
    return 0;
}

int32_t HttpFile::GetResponseHeader(const char* name, quv::string& value) {
    value.clear();
    Lock lock(m_lock_mutex);
    int32_t checked = CheckResponseQuery(true);
    if (checked != 0) return checked;
    // A missing header still returns 0 with an empty value, so callers cannot tell it from a
    // header that is present but empty.
    if (const char* found = m_http_reader->GetResponseHeader().GetValue(name, 0)) value = found;
    return 0;
}

}  // namespace quv
