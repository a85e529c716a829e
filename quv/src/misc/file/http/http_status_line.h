// The first line of an HTTP response: version, code and reason phrase.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/string_types.h"

namespace quv {

class HttpStatusLine {
public:
    HttpStatusLine() = default;
    HttpStatusLine(const char* buf, size_t len) { ParseRawLine(buf, len); }

    // "HTTP/<major>.<minor> <3 digits>[ phrase]" up to a LF (a CR before it is dropped);
    // a line without a LF is refused. Resets the line first.
    bool ParseRawLine(const char* buf, size_t len);

    uint16_t GetResponseCode() const { return m_response_code; }
    const quv::string& GetReasonPhrase() const { return m_reason_phrase; }
    uint8_t GetMajorVersion() const { return m_major_version; }
    uint8_t GetMinorVersion() const { return m_minor_version; }
    bool IsValid() const { return m_is_valid; }

private:
    uint16_t m_response_code = 0;
    quv::string m_reason_phrase;
    uint8_t m_major_version = 0;
    uint8_t m_minor_version = 0;
    bool m_is_valid = false;
};

}  // namespace quv
