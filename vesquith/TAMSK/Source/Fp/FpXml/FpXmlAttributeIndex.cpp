// FpXmlAttributeIndex: names are kept as offsets from the first name and as short lengths, so
// that an index stays small inside every context.
#include "Fp/FpXml/FpXmlAttributeIndex.h"

#include <cstring>
#include <limits>

char* FpXmlAttributeIndex::Next(char* attribute, char* dataEnd) {
    char* value = static_cast<char*>(std::memchr(attribute, 0, size_t(dataEnd - attribute)));
    if (!value || ++value >= dataEnd) return nullptr;
    char* next = static_cast<char*>(std::memchr(value, 0, size_t(dataEnd - value)));
    if (!next || ++next >= dataEnd || (*next >= 0x01 && *next <= 0x03)) return nullptr;
    return next;
}

uint64_t FpXmlAttributeIndex::KeyOf(const char* name) {
    uint64_t key = 0;
    for (int i = 0; i < 8 && name[i]; ++i)
        key |= uint64_t(static_cast<unsigned char>(name[i])) << (8 * i);
    return key;
}

bool FpXmlAttributeIndex::Gather(char* first, char* dataEnd) {
    if (m_state != kUnread) return m_state == kGathered;
    m_state = kTooLarge;
    m_first = first;
    m_size = 0;
    for (char* name = first; name; name = Next(name, dataEnd)) {
        const auto offset = size_t(name - first);
        if (m_size == kCapacity || offset > std::numeric_limits<uint16_t>::max()) return false;
        m_keys[m_size] = KeyOf(name);
        m_offsets[m_size] = uint16_t(offset);
        ++m_size;
    }
    m_state = kGathered;
    return true;
}

char* FpXmlAttributeIndex::Find(const char* name, const char* current) const {
    int start = 0;
    for (int i = 0; current && i < m_size; ++i) {
        if (m_first + m_offsets[i] == current) {
            start = i + 1 < m_size ? i + 1 : 0;
            break;
        }
    }
    const uint64_t key = KeyOf(name);
    const bool longName = key >> 56 != 0;
    for (int step = 0, i = start; step < m_size; ++step, i = i + 1 < m_size ? i + 1 : 0) {
        char* candidate = m_first + m_offsets[i];
        if (m_keys[i] == key && (!longName || std::strcmp(candidate + 8, name + 8) == 0))
            return candidate;
    }
    return nullptr;
}
