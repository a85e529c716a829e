#include "misc/file/zorb/http_reader_zorb.h"

#include <kiv/http.h>

#include <algorithm>
#include <cstring>

namespace quv::http {
namespace {

class WriterSection {
public:
    explicit WriterSection(thread::RWLock& lock) : m_lock(lock) { m_lock.WriterLock(); }
    ~WriterSection() { m_lock.WriterUnlock(); }

private:
    thread::RWLock& m_lock;
};

int32_t ReadId(thread::RWLock& lock, const int32_t& id) {
    lock.ReaderLock();
    int32_t value = id;
    lock.ReaderUnlock();
    return value;
}

int MethodCode(const quv::string& method) {
    static const char* const kNames[] = {"GET", "POST",   "HEAD",  "OPTIONS",
                                         "PUT", "DELETE", "TRACE", "CONNECT"};
    for (int i = 0; i < 8; ++i) {
        if (method == kNames[i]) return i;
    }
    return KIV_HTTP_METHOD_GET;
}

struct HeaderAdd {
    int32_t request;
    int32_t failure;
};

int AddOneHeader(const char* name, const char* value, void* usrdata) {
    auto* add = static_cast<HeaderAdd*>(usrdata);
    int result = kivHttpAddRequestHeader(add->request, name, value, KIV_HTTP_HEADER_OVERWRITE);
    if (result < 0) add->failure = result;
    return result < 0 ? result : 0;
}

constexpr size_t kSkipPiece = 1024;

}  // namespace

ReaderZorb::ReaderZorb(const ReaderParam& param) : Reader(param), m_lock("ReaderLock") {}

ReaderZorb::~ReaderZorb() {
    WriterSection lock(m_lock);
    DeleteIds(true);
}

void ReaderZorb::DeleteIds(bool with_template) {
    if (req_id > 0) kivHttpDeleteRequest(req_id);
    if (con_id > 0) kivHttpDeleteConnection(con_id);
    req_id = con_id = 0;
    if (with_template) {
        if (tmp_id > 0) kivHttpDeleteTemplate(tmp_id);
        tmp_id = 0;
    }
}

int32_t ReaderZorb::Open() {
    {
        WriterSection lock(m_lock);
        DeleteIds(false);
    }
    m_content_length = kNoContentLengthMark;
    m_pos = 0;

    if (const char* agent = m_req_header.GetValue(USER_AGENT, 0)) m_agent = agent;
    m_req_header.RemoveHeader(USER_AGENT);
    m_req_header.RemoveHeader(REFERER);

    int32_t result = CreateAndSend();
    if (result < 0) {
        WriterSection lock(m_lock);
        DeleteIds(true);
        m_abort_requested = false;
        return result;
    }
    ReadResponseHead(ReadId(m_lock, req_id));
    return 0;
}

int32_t ReaderZorb::CreateAndSend() {
    {
        WriterSection lock(m_lock);
        if (m_abort_requested) {
            m_abort_requested = false;
            return file_error::kNotOpened;
        }
        // A template left from an earlier exchange is not leaked.
        if (tmp_id > 0) kivHttpDeleteTemplate(tmp_id);
        tmp_id = kivHttpCreateTemplate(m_agent.c_str(), KIV_HTTP_VERSION_1_1, !m_ignore_proxy);
        if (tmp_id <= 0) return tmp_id;
        con_id = kivHttpCreateConnection(tmp_id, m_host.c_str(), m_scheme.c_str(), m_port, 1);
        if (con_id <= 0) return con_id;
        req_id = kivHttpCreateRequest(con_id, MethodCode(m_method), m_url.c_str(),
                                      static_cast<KivUInt64>(m_content_size));
        if (req_id <= 0) return req_id;
        // The first header that cannot be added stops the adding; the request goes all the
        // same.
        HeaderAdd add{req_id, 0};
        m_req_header.EnumHeaders(&AddOneHeader, &add);
    }
    int result = kivHttpSendRequest(ReadId(m_lock, req_id), m_content, m_content_size);
    return result < 0 ? result : 0;
}

void ReaderZorb::ReadResponseHead(int32_t request) {
    m_res_header.Clear();
    m_status_line = HttpStatusLine();
    {
        // The head text belongs to the request, which an Abort from another thread deletes:
        // it is parsed under the lock that Abort takes before deleting.
        m_lock.ReaderLock();
        char* head = nullptr;
        KivSize head_size = 0;
        if (kivHttpGetAllResponseHeaders(request, &head, &head_size) >= 0 && head) {
            m_status_line.ParseRawLine(head, head_size);
            m_res_header.ParseRawData(head, head_size);
        }
        m_lock.ReaderUnlock();
    }
    m_pos = 0;
    KivUInt64 length = 0;
    int result = kivHttpGetResponseContentLength(request, &length);
    m_content_length = result < 0 ? file_error::SignExtended(result) : static_cast<int64_t>(length);
}

int32_t ReaderZorb::Close() {
    {
        WriterSection lock(m_lock);
        DeleteIds(true);
        m_abort_requested = false;
    }
    m_content_length = kNoContentLengthMark;
    m_pos = 0;
    return 0;
}

int32_t ReaderZorb::Read(void* buf, size_t count) {
    int result = kivHttpReadData(ReadId(m_lock, req_id), buf, count);
    if (result > 0) m_pos += result;
    return result;
}

int64_t ReaderZorb::SkipForward(int64_t distance) {
    // A buffer per call: concurrent readers never share scratch memory.
    char scratch[kSkipPiece];
    while (distance > 0) {
        size_t piece = static_cast<size_t>(std::min<int64_t>(distance, kSkipPiece));
        int32_t got = Read(scratch, piece);
        if (got < 0) return got;
        if (got == 0) break;
        distance -= got;
    }
    return m_pos;
}

int64_t ReaderZorb::Seek(int64_t offset, int32_t whence) {
    // Checked so that an extreme offset cannot wrap into a forward skip.
    int64_t distance;
    bool wrapped = false;
    switch (whence) {
        case 0:
            wrapped = __builtin_sub_overflow(offset, m_pos, &distance);
            break;
        case 1:
            distance = offset;
            break;
        case 2:
            if (m_content_length < 0) return m_content_length;
            wrapped = __builtin_add_overflow(offset, m_content_length - m_pos, &distance);
            break;
        default:
            return -1;
    }
    if (wrapped) return -1;
    if (distance >= 0) return SkipForward(distance);
    int64_t target = m_pos + distance;
    if (target < 0) return -1;
    Close();
    int32_t opened = Open();
    if (opened < 0) return opened;
    return SkipForward(target);
}

int32_t ReaderZorb::Abort() {
    WriterSection lock(m_lock);
    m_abort_requested = true;
    int32_t result = kivHttpAbortRequest(req_id);
    if (req_id > 0) kivHttpDeleteRequest(req_id);
    req_id = 0;
    return result;
}

int32_t ReaderZorb::GetTmpId() {
    return ReadId(m_lock, tmp_id);
}
int32_t ReaderZorb::GetConId() {
    return ReadId(m_lock, con_id);
}
int32_t ReaderZorb::GetReqId() {
    return ReadId(m_lock, req_id);
}

}  // namespace quv::http
