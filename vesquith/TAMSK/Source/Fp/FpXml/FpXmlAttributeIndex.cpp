// FpXmlAttributeIndex: names are kept as offsets from the first name and as short lengths, so
// that an index stays small inside every context.
#include "Fp/FpXml/FpXmlAttributeIndex.h"

#include "Fp/FpXml/FpXmlBytes.h"

#include <bit>
#include <cstring>
#include <limits>

namespace {
// Names and values are short: a scan of whole words in place beats a library call.
char* FirstZero(char* from, char* dataEnd) {
    return FpXmlBytes::FirstLowByte(from, dataEnd, 1, false);
}
}  // namespace

char* FpXmlAttributeIndex::Next(char* attribute, char* dataEnd) {
    char* value = static_cast<char*>(std::memchr(attribute, 0, size_t(dataEnd - attribute)));
    if (!value || ++value >= dataEnd) return nullptr;
    return NextAfterValue(value, dataEnd);
}

inline char* FpXmlAttributeIndex::NextAfterValue(char* value, char* dataEnd) {
    char* next = FirstZero(value, dataEnd);
    if (!next || ++next >= dataEnd || (*next >= 0x01 && *next <= 0x03)) return nullptr;
    return next;
}

// With the name's length known, its key is one read of the list's bytes, masked behind the
// name (the zero that ends it and what follows is not part of the key).
inline uint64_t FpXmlAttributeIndex::KeyOf(const char* name, size_t length, const char* dataEnd) {
    if (std::endian::native != std::endian::little || dataEnd - name < 8) return KeyOf(name);
    uint64_t bytes;
    std::memcpy(&bytes, name, 8);
    return length >= 8 ? bytes : bytes & ((uint64_t(1) << (8 * length)) - 1);
}

bool FpXmlAttributeIndex::GatherList(char* first, char* dataEnd) {
    m_state = kTooLarge;
    m_first = first;
    m_size = 0;
    m_found = 0;
    constexpr auto kFar = size_t(std::numeric_limits<uint16_t>::max());
    for (char* name = first; name;) {
        // A value starts after the first zero behind its name, as a search that finds the name
        // reads it.
        char* value = FirstZero(name, dataEnd);
        if (!value || m_size == kCapacity || size_t(++value - first) > kFar) return false;
        m_keys[m_size] = KeyOf(name, size_t(value - 1 - name), dataEnd);
        m_offsets[m_size] = uint16_t(name - first);
        m_valueOffsets[m_size] = uint16_t(value - first);
        ++m_size;
        name = value < dataEnd ? NextAfterValue(value, dataEnd) : nullptr;
    }
    m_state = kGathered;
    return true;
}

int FpXmlAttributeIndex::Find(const char* name, const char* current) {
    int start = 0;
    if (current) {
        if (m_found < m_size && Name(m_found) == current) {
            start = m_found + 1;
        } else {
            for (int i = 0; i < m_size; ++i)
                if (Name(i) == current) {
                    start = i + 1;
                    break;
                }
        }
        if (start == m_size) start = 0;
    }
    const uint64_t key = KeyOf(name);
    const bool longName = key >> 56 != 0;
    for (int step = 0, i = start; step < m_size; ++step, i = i + 1 < m_size ? i + 1 : 0) {
        if (m_keys[i] == key && (!longName || std::strcmp(Name(i) + 8, name + 8) == 0))
            return m_found = i;
    }
    return -1;
}
