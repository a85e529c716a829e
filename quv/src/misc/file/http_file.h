// A read-only file over an HTTP or HTTPS resource. A plain platform reader or, when the open
// flags ask for ranges, a byte-range reader makes the requests; each asynchronous operation
// runs its reader call on a one-shot "HttpIoThread", joined when the outcome is collected.
#pragma once

#include <cstdint>
#include <vector>

#include "common/string_types.h"
#include "misc/file/file.h"
#include "misc/file/http/http_status_line.h"
#include "thread/mutex.h"

namespace quv {

class Url;
class HttpIoThreadBase;
namespace http {
class Reader;
}

class HttpFile : public File {
public:
    enum { FILE_TYPE = 3 };
    static constexpr uint32_t CAPABILITY = 0x7BF7;

    enum HttpFileOpenFlag : uint32_t {
        ENABLE_RANGE_GET = 0x1000000,
        ENABLE_HALF_RANGE_GET = 0x2000000,
        DISABLE_HTTPS_CHECK = 0x4000000,
        IGNORE_PROXY_SETTING = 0x8000000,
        SUPPRESS_WIFI_ACCESS = 0x20000000,  // defined for callers; no effect
        SUPPRESS_3G_ACCESS = 0x40000000,    // defined for callers; no effect
    };
    static constexpr uint32_t RANGE_FLAGS = ENABLE_RANGE_GET | ENABLE_HALF_RANGE_GET;

    enum HttpsFlag : uint32_t {
        HTTPS_FLAG_SERVER_VERIFY = 1,
        HTTPS_FLAG_CLIENT_VERIFY = 2,
        HTTPS_FLAG_CN_CHECK = 4,
        HTTPS_FLAG_NOT_AFTER_CHECK = 8,
        HTTPS_FLAG_NOT_BEFORE_CHECK = 16,
        HTTPS_FLAG_KNOWN_CA_CHECK = 32,
        HTTPS_FLAG_MASK = 63,
        HTTPS_FLAG_DEFAULT = 63,
    };

    struct OpenArg : File::OpenArg {
        OpenArg() : File::OpenArg(FILE_TYPE) {}

        // Scheme, host, port, user and password from the URL; the request target is its
        // path followed by its query and anchor texts.
        int32_t ParseUrl(Url* url);
        int32_t ParseUrl(const char* url);
        int32_t ParseUrl(const char16_t* url);
        // Appends "name: value"; a name or value with a line break or another control
        // character is refused, so that it cannot add header lines of its own.
        int32_t AddRequestHeader(const char* name, const char* value);

        quv::string scheme = "HTTP";
        quv::string host;
        uint16_t port = 80;
        quv::string method = "GET";
        quv::string uri;
        quv::string version = "HTTP/1.1";  // carried, not used
        quv::string user_agent;            // carried, not used: give a "UserAgent" header
        quv::string referer;               // carried, not used
        quv::string user;
        quv::string passwd;
        std::vector<quv::string> header;  // "Name: value" lines
        const void* msg_body = nullptr;
        size_t msg_body_len = 0;
        uint32_t open_flag = 0;
    };

    HttpFile();
    // Aborts and joins a running operation, then closes.
    ~HttpFile() override;

    static FilePtr Open(Url* url, int32_t* result, uint32_t flag, uint32_t https_flag);
    static FilePtr Open(const char* url, int32_t* result, uint32_t flag, uint32_t https_flag);
    static FilePtr Open(const char16_t* url, int32_t* result, uint32_t flag, uint32_t https_flag);
    // `mode` is not used.
    static FilePtr Open(const char* path, uint32_t flag, uint32_t mode, int32_t* result);
    static FilePtr OpenUrl(const char* url, uint32_t flag, uint32_t mode, int32_t* result,
                           bool* ignored);

    int32_t GetFileType() override { return FILE_TYPE; }
    uint32_t GetCapability() override { return CAPABILITY; }
    int64_t GetFileSize() override;
    int32_t Open(const File::OpenArg* arg) override;
    int32_t OpenAsync(const File::OpenArg* arg) override;
    int32_t Close() override;
    // The file keeps reporting itself open until Close or destruction.
    int32_t CloseAsync() override;
    bool IsOpened() override;
    bool IsEof() override { return false; }
    // Takes no file lock, so that it can end an operation another thread waits for.
    int32_t Abort() override;
    int32_t Read(void* buf, size_t count) override;
    int32_t ReadAsync(void* buf, size_t count) override;
    int32_t Write(const void*, size_t) override { return file_error::kNotSupported; }
    int32_t WriteAsync(const void*, size_t) override { return file_error::kNotSupported; }
    int64_t Seek(int64_t offset, int32_t whence) override;
    int32_t SeekAsync(int64_t offset, int32_t whence) override;
    int32_t Flush() override { return file_error::kNotSupported; }
    int32_t FlushSync() override { return file_error::kNotSupported; }
    int32_t WaitAsync(Result* result) override;
    // 1 while the operation still runs.
    int32_t PollAsync(Result* result) override;
    int32_t SetFlag(uint32_t flag) override;
    int32_t ClearFlag(uint32_t flag) override;

    // While an asynchronous operation runs, the code is the one from before it started.
    int32_t GetResponseCode(uint16_t& code);
    int32_t GetResponsePhrase(quv::string& phrase);
    int32_t GetResponseVersion(uint8_t& major, uint8_t& minor);
    int32_t GetResponseHeader(const char* name, quv::string& value);

private:
    int32_t CreateHttpReader(const OpenArg* arg, http::Reader** reader);
    // The checks and reader set-up shared by Open and OpenAsync.
    int32_t PrepareOpen(const File::OpenArg* arg);
    // Starts `thread` (which may be null when it could not be allocated) for the reader.
    int32_t StartIo(HttpIoThreadBase* thread);
    // Collects the finished thread's outcome.
    void OnAsyncIoFin(Result* result);
    // Deletes the reader (under the pointer lock, so that Abort never sees it half gone).
    void DeleteReader();
    bool HasIoThread();
    int32_t CheckResponseQuery(bool check_thread);

    bool m_is_opened = false;
    uint32_t m_internal_flag = HTTPS_FLAG_DEFAULT & ~HTTPS_FLAG_CLIENT_VERIFY;
    thread::RMutex m_lock_mutex;
    // Guards the two pointers for Abort; never held across a join or a reader call that
    // waits on the network.
    thread::Mutex m_pointer_lock;
    HttpIoThreadBase* m_io_thread = nullptr;
    http::Reader* m_http_reader = nullptr;
    HttpStatusLine m_status_before_io;
};

}  // namespace quv
