// Reads the build's secure file identifier (32 hexadecimal digits) once.
#include "App/SecureFileId.h"

#ifndef VESQUITH_SECURE_FILE_ID
#define VESQUITH_SECURE_FILE_ID "5665737175697468536176654b657900"
#endif

namespace {

int Digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;  // a malformed setting reads as zero digits
}

struct Identifier {
    uint8_t bytes[16] = {};
    Identifier() {
        const char* text = VESQUITH_SECURE_FILE_ID;
        for (int i = 0; i < 16 && text[2 * i] && text[2 * i + 1]; ++i)
            bytes[i] = uint8_t(Digit(text[2 * i]) << 4 | Digit(text[2 * i + 1]));
    }
};

}  // namespace

const uint8_t* GetSecureFileId() {
    static const Identifier identifier;
    return identifier.bytes;
}
