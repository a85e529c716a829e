/*
 * Turns identifier text into the 32-bit value that comparisons use: the constructor keeps the text
 * and hashes it, so a digest starting 12 34 56 78 gives 0x12345678, while null text leaves 0.
 */
#include "toplevel/idparam.h"

#include <cstring>

#include "misc/hash/sha1.h"

namespace quv {

IDParam::IDParam(const char* text) : m_idhash(0) {
    if (!text) return;
    m_id = text;
    m_idhash = ID2IDHash(m_id);
}

uint32_t IDParam::ID2IDHash(const quv::string& text) {
    SHA1Context context;
    uint8_t digest[SHA1HashSize];
    SHA1Reset(&context);
    SHA1Input(&context, reinterpret_cast<const uint8_t*>(text.c_str()),
              static_cast<unsigned int>(std::strlen(text.c_str())));
    SHA1Result(&context, digest);
    return (uint32_t(digest[0]) << 24) | (uint32_t(digest[1]) << 16) | (uint32_t(digest[2]) << 8) |
           digest[3];
}

}  // namespace quv
