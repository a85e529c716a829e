// The record of an HTTP request line. Request lines are never parsed: the record stays
// empty and not valid.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/string_types.h"

namespace quv {

class HttpRequestLine {
public:
    HttpRequestLine() = default;
    HttpRequestLine(const char*, size_t) {}

    bool ParseRawLine(const char*, size_t) {
        m_is_valid = false;
        return false;
    }

    const quv::string& GetMethod() const { return m_method; }
    const quv::string& GetUri() const { return m_uri; }
    uint8_t GetMajorVersion() const { return m_major_version; }
    uint8_t GetMinorVersion() const { return m_minor_version; }
    bool IsValid() const { return m_is_valid; }

private:
    quv::string m_method;
    quv::string m_uri;
    uint8_t m_major_version = 0;
    uint8_t m_minor_version = 0;
    bool m_is_valid = false;
};

}  // namespace quv
