// The RFC 1321 message digest over 64-byte blocks.
#include "Archive/MD5.h"

#include <cstring>

namespace NUK {
namespace Lodex {
namespace {

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

inline uint32_t RotateLeft(uint32_t value, int bits) {
    return (value << bits) | (value >> (32 - bits));
}

}  // namespace

MD5::MD5(char const* name, bool upperCase) {
    init();
    unsigned char chunk[64];
    unsigned used = 0;
    for (char const* p = name ? name : ""; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        chunk[used++] = (upperCase && c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
        if (used == sizeof chunk) {
            update(chunk, used);
            used = 0;
        }
    }
    update(chunk, used);
    finalize();
}

void MD5::init() {
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
    m_bitCount = 0;
    std::memset(m_digest, 0, sizeof m_digest);
    m_finalized = false;
}

void MD5::update(unsigned char const* data, unsigned int length) {
    if (m_finalized || length == 0) return;
    unsigned index = static_cast<unsigned>((m_bitCount >> 3) & 63);
    m_bitCount += uint64_t(length) << 3;
    unsigned room = 64 - index;
    unsigned i = 0;
    if (length >= room) {
        std::memcpy(m_buffer + index, data, room);
        transform(m_buffer);
        for (i = room; i + 63 < length; i += 64) transform(data + i);
        index = 0;
    }
    std::memcpy(m_buffer + index, data + i, length - i);
}

void MD5::finalize() {
    if (m_finalized) return;
    unsigned char bits[8];
    for (int i = 0; i < 8; ++i) bits[i] = static_cast<unsigned char>(m_bitCount >> (8 * i));
    static const unsigned char kPadding[64] = {0x80};
    unsigned index = static_cast<unsigned>((m_bitCount >> 3) & 63);
    update(kPadding, index < 56 ? 56 - index : 120 - index);
    update(bits, 8);
    for (int i = 0; i < 16; ++i)
        m_digest[i] = static_cast<unsigned char>(m_state[i / 4] >> (8 * (i % 4)));
    m_finalized = true;
}

void MD5::transform(unsigned char const* block) {
    uint32_t word[16];
    for (int i = 0; i < 16; ++i)
        word[i] = uint32_t(block[4 * i]) | uint32_t(block[4 * i + 1]) << 8 |
                  uint32_t(block[4 * i + 2]) << 16 | uint32_t(block[4 * i + 3]) << 24;
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) & 15;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) & 15;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) & 15;
        }
        uint32_t next = d;
        d = c;
        c = b;
        b = b + RotateLeft(a + f + kSine[i] + word[g], kShift[i]);
        a = next;
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

}  // namespace Lodex
}  // namespace NUK
