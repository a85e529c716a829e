// The identifier of every named thing of the framework: the text as written and its 32-bit
// value, the first four bytes of the text's SHA-1 digest. Identifiers compare by value alone.
#pragma once

#include <cstdint>

#include "common/string_types.h"

namespace quv {

class IDParam {
public:
    IDParam() : m_idhash(0) {}
    // A null text gives no identifier (value 0); any other text, the empty one included, is
    // hashed.
    IDParam(const char* text);
    // An identifier known by its value only.
    explicit IDParam(uint32_t value) : m_idhash(value) {}

    // The big-endian first word of the SHA-1 digest of the text up to its first NUL byte.
    static uint32_t ID2IDHash(const quv::string& text);

    const quv::string& GetID() const { return m_id; }
    uint32_t GetIDHash() const { return m_idhash; }

    bool operator==(const IDParam& other) const { return m_idhash == other.m_idhash; }
    bool operator!=(const IDParam& other) const { return m_idhash != other.m_idhash; }
    bool operator<(const IDParam& other) const { return m_idhash < other.m_idhash; }

    quv::string m_id;
    uint32_t m_idhash;
};

}  // namespace quv
