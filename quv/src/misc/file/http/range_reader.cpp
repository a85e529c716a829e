/*
 * Keeps one inner ReaderZorb at a time and maps reads onto it. In range mode Open leaves the HEAD
 * probe as the inner reader, Read continues the current stretch or has ReadNewStretch replace the
 * reader with a new ranged request, and Seek moves only the position when the target lies outside
 * the stretch. In plain mode, once m_try_range is false, reads and seeks go straight to the inner
 * reader, which then holds the position. OpenInner and DropInner are where the inner pointer is
 * replaced, under m_inner_lock, so that Abort can reach it from another thread.
 */
#include "misc/file/http/range_reader.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string_view>

#include "misc/file/zorb/http_reader_zorb.h"
#include "std/stdc/kiv_quv_stdio.h"

namespace quv::http {
namespace {

using Lock = thread::ScopedLock<thread::Mutex>;
constexpr int32_t kUnusable = -1;
// The longest value is "bytes=" with two 19-digit numbers and a dash, 45 characters, so 64 leaves
// room for the terminator.
constexpr size_t kRangeValueSize = 64;

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Decimal digits into `value`, refusing an empty run and anything beyond 63 bits.
const char* ReadNumber(const char* p, int64_t& value) {
    const char* start = p;
    value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        int digit = *p - '0';
        // Tests before multiplying, so the sum cannot overflow: after 922337203685477580 a digit 7
        // gives exactly the 63-bit maximum and is taken, while an 8 is refused.
        if (value > (std::numeric_limits<int64_t>::max() - digit) / 10) return nullptr;
        value = value * 10 + digit;
    }
    return p == start ? nullptr : p;
}

}  // namespace

bool ParseContentRange(const char* value, int64_t& first, int64_t& end) {
    if (!value) return false;
    while (IsWhite(*value)) ++value;
    // A text shorter than six characters compares unequal here, which keeps value + 6 below inside
    // the string.
    if (std::string_view(value).substr(0, 6) != "bytes ") return false;
    int64_t low = 0, high = 0;
    const char* p = ReadNumber(value + 6, low);
    if (!p || *p != '-') return false;
    p = ReadNumber(p + 1, high);
    // The last byte is inclusive and end is exclusive, so "bytes 0-99/1234" gives 0 and 100. The
    // maximum is refused because adding 1 would overflow. The total after the slash is not read,
    // and first and end stay untouched on failure.
    if (!p || *p != '/' || high == std::numeric_limits<int64_t>::max()) return false;
    first = low;
    end = high + 1;
    return true;
}

RangeReader::RangeReader(const ReaderParam& param) : Reader(param), m_inner_lock("RangeReader") {}

RangeReader::~RangeReader() {
    delete m_http_reader;
}

// The probe and the plain request must cover the whole resource, because positions and length here
// count from its start; a Range header given by the caller would shift both.
HttpHeaderList RangeReader::HeadersWithoutRange() const {
    HttpHeaderList header = m_req_header;
    header.RemoveHeader("Range");
    return header;
}

void RangeReader::ResetStretch() {
    // With -1 as the end, the stretch test in Read fails for every position, since Seek never lets
    // the position go negative.
    m_first_pos = -1;
    m_last_pos = -1;
}

int32_t RangeReader::OpenInner(const char* method, const HttpHeaderList& header) {
    auto* inner = new (std::nothrow) ReaderZorb(Describe(method, header));
    if (!inner) return file_error::kNoMemory;
    inner->SetHttpsFlag(m_https_flag);
    {
        Lock lock(m_inner_lock);
        // An Abort that arrived while no inner reader existed, such as between two stretches, is
        // noticed here; the new reader is deleted before it has been opened.
        if (m_aborted) {
            delete inner;
            return file_error::kNotOpened;
        }
        m_http_reader = inner;
    }
    // Opened after the pointer is published and the lock released, so Abort can interrupt a
    // connection that is still being made.
    int32_t result = inner->Open();
    if (result < 0) DropInner();
    return result;
}

int32_t RangeReader::DropInner() {
    ReaderZorb* inner;
    {
        Lock lock(m_inner_lock);
        // The pointer is detached under the lock and closed outside it. Abort calls the reader
        // while holding the same lock, so it cannot be using one that is being deleted.
        inner = m_http_reader;
        m_http_reader = nullptr;
    }
    if (!inner) return 0;
    int32_t result = inner->Close();
    delete inner;
    return result;
}

int32_t RangeReader::Open() {
    DropInner();
    // An abort that came before the open started ends it, as it would have ended it a moment
    // later; it is forgotten once the open has failed.
    auto failed = [this](int32_t result) {
        Lock lock(m_inner_lock);
        m_aborted = false;
        return result;
    };
    m_current_pos = 0;
    ResetStretch();
    m_content_length = kNoContentLengthMark;
    if (m_try_range) {
        int32_t probed = OpenInner("HEAD", HeadersWithoutRange());
        if (probed < 0) return failed(probed);
        // Kept apart from the inner reader, because Read and GetContentLength need it after the
        // probe has been replaced by ranged requests.
        m_content_length = m_http_reader->GetContentLength();
        const HttpStatusLine& status = m_http_reader->GetStatusLine();
        // On success the probe stays as the inner reader and answers header queries. No stretch is
        // set, so the first Read opens a request of its own.
        if (status.GetResponseCode() == 200 && status.GetMajorVersion() == 1 &&
            status.GetMinorVersion() == 1)
            return 0;
        // Close does not restore this, so a later Open skips the probe unless SetRangeGetFlag
        // turns range mode on again.
        m_try_range = false;
        DropInner();
    }
    int32_t opened = OpenInner(m_method.c_str(), HeadersWithoutRange());
    return opened < 0 ? failed(opened) : 0;
}

int32_t RangeReader::Close() {
    int32_t result = DropInner();
    {
        Lock lock(m_inner_lock);
        m_aborted = false;
    }
    m_current_pos = 0;
    ResetStretch();
    m_content_length = kNoContentLengthMark;
    return result;
}

int32_t RangeReader::Read(void* buf, size_t count) {
    if (count == 0 || m_current_pos == m_content_length) return 0;
    if (!m_try_range) return ReadPlain(buf, count);
    // The end is exclusive: at m_last_pos the stretch is used up and the next bytes need a new
    // request.
    if (m_http_reader && m_first_pos <= m_current_pos && m_current_pos < m_last_pos)
        return ReadInStretch(buf, count);
    return ReadNewStretch(buf, count);
}

int32_t RangeReader::ReadPlain(void* buf, size_t count) {
    return m_http_reader ? m_http_reader->Read(buf, count) : kUnusable;
}

int32_t RangeReader::ReadInStretch(void* buf, size_t count) {
    // Limited by the int32_t return value and by the stretch: at position 90 of a stretch ending
    // at 100, a count of 50 reads 10 bytes.
    size_t wanted = static_cast<size_t>(std::min<int64_t>(
        static_cast<int64_t>(std::min<size_t>(count, 0x7FFFFFFF)), m_last_pos - m_current_pos));
    char* out = static_cast<char*>(buf);
    size_t done = 0;
    while (done < wanted) {
        int32_t got = m_http_reader->Read(out + done, wanted - done);
        if (got < 0) return got;
        if (got == 0) break;
        done += static_cast<size_t>(got);
        m_current_pos += got;
    }
    return static_cast<int32_t>(done);
}

int32_t RangeReader::ReadNewStretch(void* buf, size_t count) {
    DropInner();
    ResetStretch();
    HttpHeaderList header = m_req_header;
    char range[kRangeValueSize];
    // When no range value can be made, the request goes out with the caller's headers as they are.
    if (MakeRangeHeaderValue(range, sizeof range, count)) header.AddHeader("Range", range, true);
    int32_t opened = OpenInner(m_method.c_str(), header);
    if (opened < 0) return opened;
    int32_t result = ReadRangeAnswer(buf, count);
    // Dropping the reader also disables any stretch bounds already set by ReadRangeAnswer, because
    // Read and Seek test the pointer first.
    if (result < 0) DropInner();
    return result;
}

int32_t RangeReader::ReadRangeAnswer(void* buf, size_t count) {
    switch (m_http_reader->GetStatusLine().GetResponseCode()) {
        case 206: {
            int64_t first = 0, end = 0;
            const char* value = m_http_reader->GetResponseHeader().GetValue("Content-Range", 0);
            if (!ParseContentRange(value, first, end)) return kUnusable;
            // The answer must contain the current position. This also refuses a reversed range,
            // whose end cannot lie above a position that its first byte does not exceed.
            if (first > m_current_pos || m_current_pos >= end) return kUnusable;
            m_first_pos = first;
            m_last_pos = end;
            // A server may start earlier than asked: at position 500 an answer of 400-999 makes
            // the inner reader skip 100 bytes.
            if (first < m_current_pos) {
                int64_t skipped = m_http_reader->Seek(m_current_pos - first, 1);
                if (skipped < 0) return static_cast<int32_t>(skipped);
            }
            size_t wanted = static_cast<size_t>(std::min<int64_t>(
                static_cast<int64_t>(std::min<size_t>(count, 0x7FFFFFFF)), end - m_current_pos));
            // A single read; if it comes back short, ReadInStretch carries on within the same
            // response.
            int32_t got = m_http_reader->Read(buf, wanted);
            if (got > 0) m_current_pos += got;
            return got;
        }
        case 200: {
            // The server ignored the range: one plain response from here on.
            m_try_range = false;
            // The body starts at byte 0, so the inner reader is moved to the wanted position. From
            // then on m_current_pos no longer advances.
            int64_t skipped = m_http_reader->Seek(m_current_pos, 0);
            if (skipped < 0) return static_cast<int32_t>(skipped);
            return ReadPlain(buf, count);
        }
        // The position lies past the end of the resource, which counts as end of data and not as
        // an error.
        case 416:
            return 0;
        default:
            return kUnusable;
    }
}

int64_t RangeReader::Seek(int64_t offset, int32_t whence) {
    if (!m_try_range) return m_http_reader ? m_http_reader->Seek(offset, whence) : kUnusable;
    int64_t target;
    if (whence == 0) {
        target = offset;
    } else if (whence == 1) {
        if (__builtin_add_overflow(offset, m_current_pos, &target)) return kUnusable;
    } else {
        return kUnusable;
    }
    if (target < 0) return kUnusable;
    // Only forward moves reuse the response. At 200 in a stretch of 0 to 1000, a seek to 500 skips
    // 300 bytes, while a seek to 100 drops the reader and the next Read sends a new request.
    bool in_stretch = m_http_reader && m_first_pos >= 0 && m_last_pos > m_first_pos &&
                      m_current_pos <= target && target < m_last_pos;
    if (in_stretch && m_http_reader->Seek(target - m_current_pos, 1) >= 0) {
        m_current_pos = target;
        return target;
    }
    DropInner();
    m_current_pos = target;
    ResetStretch();
    return target;
}

int32_t RangeReader::Abort() {
    Lock lock(m_inner_lock);
    // Set even without an inner reader, so that OpenInner refuses the next one.
    m_aborted = true;
    return m_http_reader ? m_http_reader->Abort() : 0;
}

int64_t RangeReader::GetContentLength() {
    if (m_try_range) return m_content_length;
    return m_http_reader ? m_http_reader->GetContentLength() : kUnusable;
}

// A reference taken from the inner reader must not be kept across a call that can drop it, such as
// Read or Seek.
const HttpStatusLine& RangeReader::GetStatusLine() const {
    return m_http_reader ? m_http_reader->GetStatusLine() : Reader::GetStatusLine();
}
const HttpHeaderList& RangeReader::GetRequestHeader() const {
    return m_http_reader ? m_http_reader->GetRequestHeader() : Reader::GetRequestHeader();
}
const HttpHeaderList& RangeReader::GetResponseHeader() const {
    return m_http_reader ? m_http_reader->GetResponseHeader() : Reader::GetResponseHeader();
}

void RangeReader::SetRangeGetFlag(uint32_t flag) {
    m_range_get_flag |= flag;
    // Also turns range mode back on after a fallback to plain mode.
    if (m_range_get_flag != 0) m_try_range = true;
}

void RangeReader::ClearRangeGetFlag(uint32_t flag) {
    m_range_get_flag &= ~flag;
    // Range mode ends only when neither range bit is left.
    if (m_range_get_flag == 0) m_try_range = false;
}

bool RangeReader::MakeRangeHeaderValue(char* buf, size_t bufsize, size_t count) const {
    if (!buf || bufsize < kRangeValueSize) return false;
    long long first = m_current_pos;
    if (m_range_get_flag & ENABLE_RANGE_GET) {
        // The last byte saturates instead of wrapping for huge counts.
        long long last;
        // Position 500 with count 100 asks for "bytes=500-599". The cap is one below the maximum
        // because ParseContentRange refuses the maximum itself. ENABLE_RANGE_GET wins when both
        // bits are set.
        if (count == 0 || count > static_cast<size_t>(std::numeric_limits<long long>::max()) ||
            __builtin_add_overflow(first, static_cast<long long>(count) - 1, &last))
            last = std::numeric_limits<long long>::max() - 1;
        kiv_quv_snprintf(buf, bufsize, "bytes=%lld-%lld", first, last);
        return true;
    }
    // The open-ended form lets one response serve all following sequential reads.
    if (m_range_get_flag & ENABLE_HALF_RANGE_GET) {
        kiv_quv_snprintf(buf, bufsize, "bytes=%lld-", first);
        return true;
    }
    return false;
}

}  // namespace quv::http
