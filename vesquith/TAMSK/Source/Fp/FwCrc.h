// Framework-base CRCs and FwHashedString, the 32-bit name key written into save data.
#pragma once

#include <array>
#include <cstdint>

uint16_t FwCrc16(const void* data, unsigned size);
uint32_t FwCrc32(const void* data, unsigned size);
uint32_t FwCrc32String(const char* text);

// The byte tables: polynomial 0x1021 most significant bit first, reflected 0xEDB88320.
extern const std::array<uint16_t, 256> crctab;
extern const std::array<uint32_t, 256> crctab32;

// The key of a name is the CRC-32 register without its final inversion: ~FwCrc32String.
class FwHashedString {
public:
    FwHashedString() : m_key(0xFFFFFFFFu) {}
    explicit FwHashedString(const char* text) : m_key(~FwCrc32String(text)) {}
    static FwHashedString FromKey(uint32_t key) {
        FwHashedString hashed;
        hashed.m_key = key;
        return hashed;
    }

    uint32_t GetHash() const { return m_key; }
    bool operator==(const FwHashedString& other) const { return m_key == other.m_key; }
    bool operator!=(const FwHashedString& other) const { return m_key != other.m_key; }
    bool operator<(const FwHashedString& other) const { return m_key < other.m_key; }

private:
    uint32_t m_key;
};
