// An HTTP reader on the platform's HTTP client: one template, connection and request per
// exchange. The three ids are guarded by a reader-writer lock so that Abort may come from
// another thread while Open or Read runs.
#pragma once

#include <atomic>

#include "misc/file/http/http_reader.h"
#include "thread/rwlock.h"

namespace quv::http {

class ReaderZorb : public Reader {
public:
    explicit ReaderZorb(const ReaderParam& param);
    // Releases what the reader still holds.
    ~ReaderZorb() override;

    int32_t Open() override;
    int32_t Close() override;
    int32_t Read(void* buf, size_t count) override;
    // Forward seeks consume the body; backward ones send the request again.
    int64_t Seek(int64_t offset, int32_t whence) override;
    int32_t Abort() override;
    int64_t GetContentLength() override { return m_content_length; }

    int32_t GetTmpId();
    int32_t GetConId();
    int32_t GetReqId();

private:
    // Deletes the platform objects whose ids are set (with the template when asked) and
    // clears those ids; the caller holds the writer lock.
    void DeleteIds(bool with_template);
    int32_t CreateAndSend();
    void ReadResponseHead(int32_t request);
    int64_t SkipForward(int64_t distance);

    int32_t tmp_id = 0;
    int32_t con_id = 0;
    int32_t req_id = 0;
    int64_t m_pos = 0;
    int64_t m_content_length = kNoContentLengthMark;
    thread::RWLock m_lock;
    bool m_abort_requested = false;
};

}  // namespace quv::http
