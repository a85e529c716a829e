// Name keys: the bitwise NOT of a text's CRC-32, 0xFFFFFFFF for a null or empty text.
#pragma once

#include <cstdint>

#include "Fp/CRC.h"

namespace UiSystem {

class HashedString {
public:
    HashedString() = default;
    explicit HashedString(const char* text) : m_key(KeyOf(text)) {}
    static HashedString FromKey(uint32_t key) {
        HashedString h;
        h.m_key = key;
        return h;
    }
    static uint32_t KeyOf(const char* text) { return ~CRC::Compute32(text); }
    uint32_t GetKey() const { return m_key; }
    bool operator==(const HashedString& other) const { return m_key == other.m_key; }
    bool operator!=(const HashedString& other) const { return m_key != other.m_key; }

private:
    uint32_t m_key = 0xFFFFFFFFu;
};

}  // namespace UiSystem
