// CRC class of the reader's UI code: 16-bit and 32-bit checksums of byte ranges and texts.
#pragma once

#include <cstdint>

class CRC {
public:
    // Non-augmenting polynomial-0x1021 CRC: from 0 over a byte range, from 0xFFFF over a text.
    static uint16_t Compute16(void const* data, unsigned int length);
    static uint16_t Compute16(char const* text);
    // The standard CRC-32; 0 for no bytes.
    static uint32_t Compute32(void const* data, unsigned int length);
    static uint32_t Compute32(char const* text);
};
