// SHA-1 (FIPS 180-1) with the context, reset, input and result calls of the reference
// interface. The framework hashes identifier texts with it.
#pragma once

#include <cstdint>

enum {
    shaSuccess = 0,
    shaNull = 1,        // a null argument, or a message longer than 2^64 - 1 bits
    shaStateError = 3,  // input after the result was computed
};

enum { SHA1HashSize = 20 };

struct SHA1Context {
    uint32_t Intermediate_Hash[SHA1HashSize / 4];
    uint32_t Length_Low;   // message length in bits, low word
    uint32_t Length_High;  // message length in bits, high word
    int16_t Message_Block_Index;
    uint8_t Message_Block[64];
    int Computed;   // the digest is final
    int Corrupted;  // the error state
};

int SHA1Reset(SHA1Context* context);
int SHA1Input(SHA1Context* context, const uint8_t* bytes, unsigned int length);
int SHA1Result(SHA1Context* context, uint8_t digest[SHA1HashSize]);
