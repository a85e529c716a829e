// The RFC 1321 message digest over 64-byte blocks.
#include "Archive/MD5.h"

#include <cstring>

namespace NUK {
namespace Lodex {
namespace {

// Computes a 16-byte MD5 digest, either of a name in one go through the constructor or of data fed
// in pieces. init sets the starting state, update gathers bytes into 64-byte blocks and runs
// transform on each full one, and finalize pads the message and writes out the digest. The bit
// count ties them together: it gives both the fill level of the buffer and the length appended at
// the end. After finalize, further updates are ignored until init is called again.
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
// One row per round; within a round the same four shifts repeat.
constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// bits must lie in 1 to 31, since a shift by 32 is undefined; the table stays within 4 to 23.
// Rotating 0x80000001 by 4 gives 0x00000018.
inline uint32_t RotateLeft(uint32_t value, int bits) {
    return (value << bits) | (value >> (32 - bits));
}

}  // namespace

// Hashes the characters up to the terminator, folding case on the way through a 64-byte chunk so
// that no copy of the name is needed. A null name hashes like an empty one.
MD5::MD5(char const* name, bool upperCase) {
    init();
    unsigned char chunk[64];
    unsigned used = 0;
    for (char const* p = name ? name : ""; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        // Just ASCII a to z are folded, whatever the locale; bytes from 0x80 up pass unchanged.
        chunk[used++] = (upperCase && c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
        if (used == sizeof chunk) {
            update(chunk, used);
            used = 0;
        }
    }
    // May be 0 for an empty name or a length that is a multiple of 64; update ignores that.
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
    // Bytes already waiting in the buffer, taken from the count before it grows. After 70 bytes
    // the index is 6.
    unsigned index = static_cast<unsigned>((m_bitCount >> 3) & 63);
    m_bitCount += uint64_t(length) << 3;
    unsigned room = 64 - index;
    unsigned i = 0;
    // With 10 bytes waiting and 200 arriving, 54 complete the buffer, two blocks are hashed
    // straight from data, and the last 18 are kept at the start of the buffer.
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
    // The length is saved, low byte first, before padding, because the updates below advance
    // m_bitCount.
    for (int i = 0; i < 8; ++i) bits[i] = static_cast<unsigned char>(m_bitCount >> (8 * i));
    static const unsigned char kPadding[64] = {0x80};
    unsigned index = static_cast<unsigned>((m_bitCount >> 3) & 63);
    // Pads with 0x80 and zeros until 8 bytes are left in a block. With 3 bytes waiting it adds 53;
    // with 60 there is no room for the length, so it adds 60 and runs into another block. At most
    // 64 are needed, the size of kPadding.
    update(kPadding, index < 56 ? 56 - index : 120 - index);
    // These 8 bytes fill the block exactly, so this call runs the last transform and the state is
    // complete.
    update(bits, 8);
    for (int i = 0; i < 16; ++i)
        m_digest[i] = static_cast<unsigned char>(m_state[i / 4] >> (8 * (i % 4)));
    // Set last, since update does nothing once it is true.
    m_finalized = true;
}

// The four rounds unrolled: each step mixes one word with its constant and shift.
#define MD5_STEP(f, a, b, c, d, x, t, s) \
    a += f(b, c, d) + (x) + (t);         \
    a = RotateLeft(a, s) + b
// Bitwise choice: where x has a 1 the result takes y, elsewhere z. MD5_G does the same with z
// choosing between x and y.
#define MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define MD5_G(x, y, z) ((y) ^ ((z) & ((x) ^ (y))))
#define MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))

// Mixes exactly 64 bytes into the state. The words are built byte by byte, low byte first, so
// neither the alignment of block nor the host's byte order matters.
void MD5::transform(unsigned char const* block) {
    uint32_t w[16];
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(block[4 * i]) | uint32_t(block[4 * i + 1]) << 8 |
               uint32_t(block[4 * i + 2]) << 16 | uint32_t(block[4 * i + 3]) << 24;
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    // The variables trade roles from step to step instead of having their values moved, and every
    // fourth step is back at the first order. Each step uses the result of the one before, so the
    // lines cannot be reordered.
    MD5_STEP(MD5_F, a, b, c, d, w[0], kSine[0], kShift[0]);
    MD5_STEP(MD5_F, d, a, b, c, w[1], kSine[1], kShift[1]);
    MD5_STEP(MD5_F, c, d, a, b, w[2], kSine[2], kShift[2]);
    MD5_STEP(MD5_F, b, c, d, a, w[3], kSine[3], kShift[3]);
    MD5_STEP(MD5_F, a, b, c, d, w[4], kSine[4], kShift[4]);
    MD5_STEP(MD5_F, d, a, b, c, w[5], kSine[5], kShift[5]);
    MD5_STEP(MD5_F, c, d, a, b, w[6], kSine[6], kShift[6]);
    MD5_STEP(MD5_F, b, c, d, a, w[7], kSine[7], kShift[7]);
    MD5_STEP(MD5_F, a, b, c, d, w[8], kSine[8], kShift[8]);
    MD5_STEP(MD5_F, d, a, b, c, w[9], kSine[9], kShift[9]);
    MD5_STEP(MD5_F, c, d, a, b, w[10], kSine[10], kShift[10]);
    MD5_STEP(MD5_F, b, c, d, a, w[11], kSine[11], kShift[11]);
    MD5_STEP(MD5_F, a, b, c, d, w[12], kSine[12], kShift[12]);
    MD5_STEP(MD5_F, d, a, b, c, w[13], kSine[13], kShift[13]);
    MD5_STEP(MD5_F, c, d, a, b, w[14], kSine[14], kShift[14]);
    MD5_STEP(MD5_F, b, c, d, a, w[15], kSine[15], kShift[15]);
    // The second round takes word (5i + 1) mod 16 at step i: step 16 uses word 1, step 17 word 6.
    MD5_STEP(MD5_G, a, b, c, d, w[1], kSine[16], kShift[16]);
    MD5_STEP(MD5_G, d, a, b, c, w[6], kSine[17], kShift[17]);
    MD5_STEP(MD5_G, c, d, a, b, w[11], kSine[18], kShift[18]);
    MD5_STEP(MD5_G, b, c, d, a, w[0], kSine[19], kShift[19]);
    MD5_STEP(MD5_G, a, b, c, d, w[5], kSine[20], kShift[20]);
    MD5_STEP(MD5_G, d, a, b, c, w[10], kSine[21], kShift[21]);
    MD5_STEP(MD5_G, c, d, a, b, w[15], kSine[22], kShift[22]);
    MD5_STEP(MD5_G, b, c, d, a, w[4], kSine[23], kShift[23]);
    MD5_STEP(MD5_G, a, b, c, d, w[9], kSine[24], kShift[24]);
    MD5_STEP(MD5_G, d, a, b, c, w[14], kSine[25], kShift[25]);
    MD5_STEP(MD5_G, c, d, a, b, w[3], kSine[26], kShift[26]);
    MD5_STEP(MD5_G, b, c, d, a, w[8], kSine[27], kShift[27]);
    MD5_STEP(MD5_G, a, b, c, d, w[13], kSine[28], kShift[28]);
    MD5_STEP(MD5_G, d, a, b, c, w[2], kSine[29], kShift[29]);
    MD5_STEP(MD5_G, c, d, a, b, w[7], kSine[30], kShift[30]);
    MD5_STEP(MD5_G, b, c, d, a, w[12], kSine[31], kShift[31]);
    // The third round takes word (3i + 5) mod 16: step 32 uses word 5, step 33 word 8.
    MD5_STEP(MD5_H, a, b, c, d, w[5], kSine[32], kShift[32]);
    MD5_STEP(MD5_H, d, a, b, c, w[8], kSine[33], kShift[33]);
    MD5_STEP(MD5_H, c, d, a, b, w[11], kSine[34], kShift[34]);
    MD5_STEP(MD5_H, b, c, d, a, w[14], kSine[35], kShift[35]);
    MD5_STEP(MD5_H, a, b, c, d, w[1], kSine[36], kShift[36]);
    MD5_STEP(MD5_H, d, a, b, c, w[4], kSine[37], kShift[37]);
    MD5_STEP(MD5_H, c, d, a, b, w[7], kSine[38], kShift[38]);
    MD5_STEP(MD5_H, b, c, d, a, w[10], kSine[39], kShift[39]);
    MD5_STEP(MD5_H, a, b, c, d, w[13], kSine[40], kShift[40]);
    MD5_STEP(MD5_H, d, a, b, c, w[0], kSine[41], kShift[41]);
    MD5_STEP(MD5_H, c, d, a, b, w[3], kSine[42], kShift[42]);
    MD5_STEP(MD5_H, b, c, d, a, w[6], kSine[43], kShift[43]);
    MD5_STEP(MD5_H, a, b, c, d, w[9], kSine[44], kShift[44]);
    MD5_STEP(MD5_H, d, a, b, c, w[12], kSine[45], kShift[45]);
    MD5_STEP(MD5_H, c, d, a, b, w[15], kSine[46], kShift[46]);
    MD5_STEP(MD5_H, b, c, d, a, w[2], kSine[47], kShift[47]);
    // The fourth round takes word 7i mod 16: step 48 uses word 0, step 49 word 7.
    MD5_STEP(MD5_I, a, b, c, d, w[0], kSine[48], kShift[48]);
    MD5_STEP(MD5_I, d, a, b, c, w[7], kSine[49], kShift[49]);
    MD5_STEP(MD5_I, c, d, a, b, w[14], kSine[50], kShift[50]);
    MD5_STEP(MD5_I, b, c, d, a, w[5], kSine[51], kShift[51]);
    MD5_STEP(MD5_I, a, b, c, d, w[12], kSine[52], kShift[52]);
    MD5_STEP(MD5_I, d, a, b, c, w[3], kSine[53], kShift[53]);
    MD5_STEP(MD5_I, c, d, a, b, w[10], kSine[54], kShift[54]);
    MD5_STEP(MD5_I, b, c, d, a, w[1], kSine[55], kShift[55]);
    MD5_STEP(MD5_I, a, b, c, d, w[8], kSine[56], kShift[56]);
    MD5_STEP(MD5_I, d, a, b, c, w[15], kSine[57], kShift[57]);
    MD5_STEP(MD5_I, c, d, a, b, w[6], kSine[58], kShift[58]);
    MD5_STEP(MD5_I, b, c, d, a, w[13], kSine[59], kShift[59]);
    MD5_STEP(MD5_I, a, b, c, d, w[4], kSine[60], kShift[60]);
    MD5_STEP(MD5_I, d, a, b, c, w[11], kSine[61], kShift[61]);
    MD5_STEP(MD5_I, c, d, a, b, w[2], kSine[62], kShift[62]);
    MD5_STEP(MD5_I, b, c, d, a, w[9], kSine[63], kShift[63]);
    // Added to the old state rather than replacing it, which chains each block to those before it.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

#undef MD5_STEP
#undef MD5_F
#undef MD5_G
#undef MD5_H
#undef MD5_I

}  // namespace Lodex
}  // namespace NUK
