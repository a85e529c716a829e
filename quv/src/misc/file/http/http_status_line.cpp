#include "misc/file/http/http_status_line.h"

#include <cstring>

namespace quv {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// One or more digits from `pos`, accumulated in 8 bits.
bool ReadVersion(const char* buf, size_t len, size_t& pos, uint8_t& value) {
    size_t start = pos;
    value = 0;
    while (pos < len && IsDigit(buf[pos])) {
        value = static_cast<uint8_t>(value * 10 + (buf[pos] - '0'));
        ++pos;
    }
    return pos > start;
}

}  // namespace

bool HttpStatusLine::ParseRawLine(const char* buf, size_t len) {
    *this = HttpStatusLine();
    if (!buf || len <= 8 || std::memcmp(buf, "HTTP/", 5) != 0) return false;
    size_t pos = 5;
    uint8_t major = 0, minor = 0;
    if (!ReadVersion(buf, len, pos, major)) return false;
    if (pos >= len || buf[pos] != '.') return false;
    ++pos;
    if (!ReadVersion(buf, len, pos, minor)) return false;
    if (pos >= len || buf[pos] != ' ') return false;
    ++pos;
    if (len - pos < 4) return false;
    if (!IsDigit(buf[pos]) || !IsDigit(buf[pos + 1]) || !IsDigit(buf[pos + 2])) return false;
    uint16_t code = static_cast<uint16_t>((buf[pos] - '0') * 100 + (buf[pos + 1] - '0') * 10 +
                                          (buf[pos + 2] - '0'));
    pos += 3;
    const void* lf = std::memchr(buf + pos, '\n', len - pos);
    if (!lf) return false;
    size_t end = static_cast<size_t>(static_cast<const char*>(lf) - buf);
    if (pos < end && buf[pos] == ' ') ++pos;
    size_t phrase_end = end;
    if (phrase_end > pos && buf[phrase_end - 1] == '\r') --phrase_end;
    m_reason_phrase.assign(buf + pos, phrase_end - pos);
    m_response_code = code;
    m_major_version = major;
    m_minor_version = minor;
    m_is_valid = true;
    return true;
}

}  // namespace quv
