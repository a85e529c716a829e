// An HTTP reader performs one request and streams the response body; the platform reader
// talks to the platform's HTTP client, the range reader serves any position with byte-range
// requests made through platform readers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/string_types.h"
#include "misc/file/file_error.h"
#include "misc/file/http/http_header_list.h"
#include "misc/file/http/http_status_line.h"

namespace quv::http {

// The content length before a response brought one. It is the no-length code sign-extended,
// so that it reads as a failure, never as a size or a position.
inline constexpr int64_t kNoContentLengthMark =
    file_error::SignExtended(file_error::kNoContentLength);

// Range mode bits, shared with the HTTP file's open flags.
inline constexpr uint32_t ENABLE_RANGE_GET = 0x1000000;
inline constexpr uint32_t ENABLE_HALF_RANGE_GET = 0x2000000;

class Reader {
public:
    struct ReaderParam {
        const char* m_scheme;
        const char* m_host;
        uint16_t m_port;
        const char* m_method;
        const char* m_url;
        const char* m_user;
        const char* m_passwd;
        const HttpHeaderList& m_header;
        const void* m_content;  // the request body, kept valid by the caller until sent
        size_t m_content_size;
        bool m_ignore_proxy;
    };

    static const char* const USER_AGENT;  // "UserAgent": becomes the client's user agent
    static const char* const REFERER;     // "Referer": never sent

    explicit Reader(const ReaderParam& param);
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    virtual ~Reader() = default;

    virtual int32_t Open() = 0;
    virtual int32_t Close() = 0;
    // Bytes read or a negative code.
    virtual int32_t Read(void* buf, size_t count) = 0;
    virtual int64_t Seek(int64_t offset, int32_t whence) = 0;
    virtual int32_t Abort() = 0;
    virtual int64_t GetContentLength() = 0;
    virtual const HttpStatusLine& GetStatusLine() const { return m_status_line; }
    virtual const HttpHeaderList& GetRequestHeader() const { return m_req_header; }
    virtual const HttpHeaderList& GetResponseHeader() const { return m_res_header; }
    virtual void SetRangeGetFlag(uint32_t) {}
    virtual void ClearRangeGetFlag(uint32_t) {}

    // Carried for the owner; the platform client always verifies TLS peers.
    void SetHttpsFlag(uint32_t flag) { m_https_flag = flag; }
    uint32_t GetHttpsFlag() const { return m_https_flag; }

protected:
    // This reader's description with another method and header list and no body.
    ReaderParam Describe(const char* method, const HttpHeaderList& header) const;

    quv::string m_scheme;
    quv::string m_host;
    uint16_t m_port;
    quv::string m_method;
    quv::string m_url;
    quv::string m_user;
    quv::string m_passwd;
    quv::string m_agent;
    HttpHeaderList m_req_header;
    HttpHeaderList m_res_header;
    const void* m_content;
    size_t m_content_size;
    bool m_ignore_proxy;
    uint32_t m_https_flag = 0;
    HttpStatusLine m_status_line;
};

}  // namespace quv::http
