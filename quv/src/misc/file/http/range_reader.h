// Serves reads and seeks at any position of an HTTP resource with byte-range requests, one
// platform request per contiguous stretch. It falls back to one plain request when the
// server does not take ranges (a HEAD probe that is not a 200 HTTP/1.1 answer, or a ranged
// request answered with 200).
#pragma once

#include "misc/file/http/http_reader.h"
#include "thread/mutex.h"

namespace quv::http {

class ReaderZorb;

class RangeReader : public Reader {
public:
    explicit RangeReader(const ReaderParam& param);
    // Deletes the inner reader without closing it: the owner closes first.
    ~RangeReader() override;

    int32_t Open() override;
    int32_t Close() override;
    int32_t Read(void* buf, size_t count) override;
    int64_t Seek(int64_t offset, int32_t whence) override;
    // May come from another thread while a read runs: the inner reader is aborted and no new
    // one is opened until the next Open or Close.
    int32_t Abort() override;
    int64_t GetContentLength() override;
    const HttpStatusLine& GetStatusLine() const override;
    const HttpHeaderList& GetRequestHeader() const override;
    const HttpHeaderList& GetResponseHeader() const override;
    void SetRangeGetFlag(uint32_t flag) override;
    void ClearRangeGetFlag(uint32_t flag) override;

    // The Range value for `count` bytes from the current position; false when no range bit
    // is set or the buffer holds fewer than 64 bytes.
    virtual bool MakeRangeHeaderValue(char* buf, size_t bufsize, size_t count) const;

private:
    // Creates and opens an inner reader for `method` with `header`; on failure none is left.
    int32_t OpenInner(const char* method, const HttpHeaderList& header);
    // Closes and deletes the inner reader; the inner Close result, 0 without one.
    int32_t DropInner();
    int32_t ReadInStretch(void* buf, size_t count);
    int32_t ReadNewStretch(void* buf, size_t count);
    int32_t ReadRangeAnswer(void* buf, size_t count);
    int32_t ReadPlain(void* buf, size_t count);
    // A copy of the request headers without "Range".
    HttpHeaderList HeadersWithoutRange() const;
    void ResetStretch();

    bool m_try_range = true;
    uint32_t m_range_get_flag = 0;
    ReaderZorb* m_http_reader = nullptr;
    int64_t m_current_pos = 0;
    int64_t m_first_pos = -1;
    int64_t m_last_pos = -1;
    int64_t m_content_length = kNoContentLengthMark;
    // Guards the inner reader pointer against an Abort from another thread.
    thread::Mutex m_inner_lock;
    bool m_aborted = false;
};

// Reads "bytes <first>-<last>/" after leading white space into first and last + 1; false for
// any other form or numbers that do not fit.
bool ParseContentRange(const char* value, int64_t& first, int64_t& end);

}  // namespace quv::http
