/*
 * Computes SHA-1 digests of messages that may arrive in pieces. A caller runs SHA1Reset, then
 * SHA1Input as often as needed, then SHA1Result; the context carries the running hash, the bit
 * length and an unfinished block between the calls. Input goes through process_blocks, which hands
 * whole 64-byte blocks to the portable or the SHA-instruction compression, both giving the same
 * hash. SHA1Result pads the message once, after which further input is refused until the next
 * reset.
 */
#include "misc/hash/sha1.h"

#include "misc/hash/sha1_blocks.h"

#include <cstring>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace sha1_detail {

namespace {
constexpr uint32_t kInitialHash[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

inline uint32_t rotl(uint32_t value, int bits) {
    // bits must lie in 1 to 31, since 0 would shift right by 32, which is undefined. The callers
    // pass 1, 5 and 30.
    return (value << bits) | (value >> (32 - bits));
}

inline uint32_t load_be32(const uint8_t* p) {
    // Each of the high bytes is widened before its shift: a plain uint8_t promotes to int, and
    // 0x80 << 24 would not fit there.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

}  // namespace

void process_blocks_portable(uint32_t hash[5], const uint8_t* data, size_t count) {
    for (; count > 0; --count, data += 64) {
        // A ring of the last 16 schedule words takes the place of the full 80.
        uint32_t w[16];
        for (int t = 0; t < 16; ++t) w[t] = load_be32(data + 4 * t);
        uint32_t a = hash[0], b = hash[1], c = hash[2], d = hash[3], e = hash[4];
        for (int t = 0; t < 80; ++t) {
            uint32_t word;
            if (t < 16) {
                word = w[t];
            } else {
                // Modulo 16, t + 13, t + 8 and t + 2 are t - 3, t - 8 and t - 14, and t itself is
                // the slot of t - 16. For t = 16 the slots read are 13, 8, 2 and 0, and slot 0 is
                // then overwritten because no later round needs W[0].
                word = rotl(w[(t + 13) & 15] ^ w[(t + 8) & 15] ^ w[(t + 2) & 15] ^ w[t & 15], 1);
                w[t & 15] = word;
            }
            // The mixing function changes every 20 rounds: b chooses between c and d, then parity,
            // then majority, then parity again.
            uint32_t f, k;
            if (t < 20) {
                f = (b & c) | (~b & d);
                k = 0x5A827999;
            } else if (t < 40) {
                f = b ^ c ^ d;
                k = 0x6ED9EBA1;
            } else if (t < 60) {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8F1BBCDC;
            } else {
                f = b ^ c ^ d;
                k = 0xCA62C1D6;
            }
            uint32_t temp = rotl(a, 5) + f + e + word + k;
            // The shift runs from e upwards so that each variable is read before it is
            // overwritten.
            e = d;
            d = c;
            c = rotl(b, 30);
            b = a;
            a = temp;
        }
        hash[0] += a;
        hash[1] += b;
        hash[2] += c;
        hash[3] += d;
        hash[4] += e;
    }
}

#if defined(__x86_64__)
// The same compression with the processor's SHA instructions, four rounds a step.
__attribute__((target("sha,sse4.1"))) void process_blocks_sha_ni(uint32_t hash[5],
                                                                 const uint8_t* data,
                                                                 size_t count) {
    // Reverses all 16 bytes. That makes each word big-endian and also puts the first word in the
    // top lane, where the SHA instructions expect it.
    const __m128i byte_swap = _mm_set_epi64x(0x0001020304050607ULL, 0x08090a0b0c0d0e0fULL);
    // 0x1B reverses the four lanes, so A sits in the top one. The same shuffle undoes this before
    // the store at the end.
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(hash)), 0x1B);
    // E occupies the top lane and the other three must be 0, because the first step adds all four
    // lanes to the message words.
    __m128i e0 = _mm_set_epi32(static_cast<int>(hash[4]), 0, 0, 0);
    for (; count > 0; --count, data += 64) {
        const __m128i abcd_saved = abcd, e_saved = e0;
        __m128i msg[4];
        for (int i = 0; i < 4; ++i)
            msg[i] = _mm_shuffle_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), byte_swap);
        __m128i e1;
        // Rounds 0-3 take E from the state; later steps derive it from the previous A.
        e0 = _mm_add_epi32(e0, msg[0]);
        // The state before these rounds is kept, since its A, rotated by 30, is the E that step 1
        // needs.
        e1 = abcd;
        abcd = _mm_sha1rnds4_epu32(abcd, e0, 0);
#pragma GCC unroll 20
        for (int step = 1; step < 20; ++step) {
            // From step 4 on, this slot holds the words of four steps ago, W[t-16] to W[t-13], and
            // is replaced by the new ones.
            __m128i& current = msg[step & 3];
            if (step >= 4) {
                // Schedule: W[t] from W[t-16..t-3], finished with msg2.
                current = _mm_sha1msg2_epu32(
                    _mm_xor_si128(_mm_sha1msg1_epu32(current, msg[(step + 1) & 3]),
                                  msg[(step + 2) & 3]),
                    msg[(step + 3) & 3]);
            }
            // Must be taken before the rounds change abcd. e0 and e1 alternate: one feeds this
            // step while the other receives the saved state for the next.
            __m128i next_e = abcd;
            __m128i& e_in = (step & 1) ? e1 : e0;
            e_in = _mm_sha1nexte_epu32(e_in, current);
            // The round group is an immediate operand of the instruction, so each value needs its
            // own call. Five steps of four rounds make a group of 20: step 7 gives 7 / 5 = 1,
            // rounds 28 to 31.
            switch (step / 5) {
                case 0:
                    abcd = _mm_sha1rnds4_epu32(abcd, e_in, 0);
                    break;
                case 1:
                    abcd = _mm_sha1rnds4_epu32(abcd, e_in, 1);
                    break;
                case 2:
                    abcd = _mm_sha1rnds4_epu32(abcd, e_in, 2);
                    break;
                default:
                    abcd = _mm_sha1rnds4_epu32(abcd, e_in, 3);
                    break;
            }
            ((step & 1) ? e0 : e1) = next_e;
        }
        // The last step, 19, is odd and left its saved state in e0. This rotates that A into the
        // final E and adds the block's starting E, while the lower lanes come from e_saved and
        // stay 0.
        e0 = _mm_sha1nexte_epu32(e0, e_saved);
        abcd = _mm_add_epi32(abcd, abcd_saved);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(hash), _mm_shuffle_epi32(abcd, 0x1B));
    hash[4] = static_cast<uint32_t>(_mm_extract_epi32(e0, 3));
}
#endif

BlockFunction fastest_block_function() {
#if defined(__x86_64__)
    // Asked of the processor itself: the selection may run before the compiler's runtime has
    // read the processor model, and not every compiler's feature test knows the SHA extensions.
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // Leaf 1 reports SSE4.1 and leaf 7 the SHA extensions. Both are required because the
    // accelerated function is compiled for both; a leaf the processor does not have makes the call
    // return 0 and so counts as absent.
    const bool sse41 = __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_SSE4_1) != 0;
    const bool sha = __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ebx & bit_SHA) != 0;
    if (sse41 && sha) return process_blocks_sha_ni;
#endif
    return process_blocks_portable;
}

}  // namespace sha1_detail

namespace {

using sha1_detail::kInitialHash;
// Chosen on first use, so that identifiers hashed by static initialisers find it ready.
void process_blocks(uint32_t hash[5], const uint8_t* data, size_t count) {
    // Initialisation of a local static runs once, even when several threads arrive together.
    static const sha1_detail::BlockFunction function = sha1_detail::fastest_block_function();
    function(hash, data, count);
}

// Pads the message (0x80, zeros, the 64-bit bit length), processes the final block or two.
void pad_message(SHA1Context* context) {
    uint8_t* block = context->Message_Block;
    // SHA1Input leaves the index in 0 to 63, so there is always room for the 0x80 byte.
    int index = context->Message_Block_Index;
    block[index++] = 0x80;
    // The length needs bytes 56 to 63. A 55-byte message gives index 56 and fits in one block; a
    // 56-byte message gives 57, so this block is closed with zeros and the length goes into a
    // second.
    if (index > 56) {
        std::memset(block + index, 0, 64 - index);
        process_blocks(context->Intermediate_Hash, block, 1);
        index = 0;
    }
    std::memset(block + index, 0, 56 - index);
    for (int i = 0; i < 4; ++i) {
        block[56 + i] = static_cast<uint8_t>(context->Length_High >> (24 - 8 * i));
        block[60 + i] = static_cast<uint8_t>(context->Length_Low >> (24 - 8 * i));
    }
    process_blocks(context->Intermediate_Hash, block, 1);
    context->Message_Block_Index = 0;
}

// Adds `bytes` bytes to the bit length; false when the length passes 2^64 - 1 bits.
bool add_length(SHA1Context* context, unsigned int bytes) {
    // Widened before the multiplication, as a large byte count times 8 exceeds 32 bits. 2^29 bytes
    // are 2^32 bits, which add 1 to the high word and 0 to the low one.
    uint64_t bits = uint64_t(bytes) * 8;
    uint64_t low = uint64_t(context->Length_Low) + (bits & 0xFFFFFFFFu);
    uint64_t high = uint64_t(context->Length_High) + (bits >> 32) + (low >> 32);
    context->Length_Low = static_cast<uint32_t>(low);
    context->Length_High = static_cast<uint32_t>(high);
    return (high >> 32) == 0;
}

}  // namespace

// Has to run before the first input, because the other calls read the state fields it sets. It
// also makes a finished or failed context usable again.
int SHA1Reset(SHA1Context* context) {
    if (!context) return shaNull;
    context->Length_Low = 0;
    context->Length_High = 0;
    context->Message_Block_Index = 0;
    std::memcpy(context->Intermediate_Hash, kInitialHash, sizeof kInitialHash);
    context->Computed = 0;
    context->Corrupted = 0;
    return shaSuccess;
}

int SHA1Input(SHA1Context* context, const uint8_t* bytes, unsigned int length) {
    // Empty input succeeds before any other check, even with null pointers or after the digest was
    // computed.
    if (length == 0) return shaSuccess;
    if (!context || !bytes) return shaNull;
    if (context->Computed) {
        // The error sticks: a later SHA1Result returns it too, although the digest had been
        // computed.
        context->Corrupted = shaStateError;
        return shaStateError;
    }
    if (context->Corrupted) return context->Corrupted;
    // Counted before any byte is hashed. On overflow the stored length has already wrapped, so the
    // context is marked and stays unusable until reset.
    if (!add_length(context, length)) {
        context->Corrupted = shaNull;
        return shaNull;
    }
    int index = context->Message_Block_Index;
    if (index > 0) {
        // Tops up a block left over from an earlier call. With 60 bytes held and 100 given, 4
        // complete it, the next 64 are hashed directly and the last 32 are kept.
        unsigned int room = 64u - static_cast<unsigned int>(index);
        unsigned int take = room < length ? room : length;
        std::memcpy(context->Message_Block + index, bytes, take);
        index += static_cast<int>(take);
        bytes += take;
        length -= take;
        if (index < 64) {
            context->Message_Block_Index = static_cast<int16_t>(index);
            return shaSuccess;
        }
        process_blocks(context->Intermediate_Hash, context->Message_Block, 1);
        index = 0;
    }
    // Whole blocks straight from the caller's bytes.
    size_t whole = length / 64;
    if (whole) process_blocks(context->Intermediate_Hash, bytes, whole);
    std::memcpy(context->Message_Block, bytes + whole * 64, length % 64);
    context->Message_Block_Index = static_cast<int16_t>(length % 64);
    return shaSuccess;
}

int SHA1Result(SHA1Context* context, uint8_t digest[SHA1HashSize]) {
    if (!context || !digest) return shaNull;
    if (context->Corrupted) return context->Corrupted;
    // Padding changes the hash, so it may happen once only. A repeated call skips it and writes
    // the same digest.
    if (!context->Computed) {
        pad_message(context);
        // The message bytes are wiped once padding has used them; the lengths too are cleared only
        // now, as pad_message reads them.
        std::memset(context->Message_Block, 0, sizeof context->Message_Block);
        context->Length_Low = 0;
        context->Length_High = 0;
        context->Computed = 1;
    }
    // Writes each word high byte first: byte 5 comes from word 1, shifted right by 16.
    for (int i = 0; i < SHA1HashSize; ++i)
        digest[i] = static_cast<uint8_t>(context->Intermediate_Hash[i >> 2] >> (8 * (3 - (i & 3))));
    return shaSuccess;
}
